#pragma once

#include "coach/sfx_player.h"
#include "letters/scenes/draw_pict.h"
#include "letters/scenes/letter_shapes.h"

namespace blorvy {

class GreenButton;

/// The scene "draw_letter". Each letter is painted and pumped, its pictures are brushed into colour and its song plays;
/// the lesson's alphabet video ends the visit. It sits on the drawing plane's origin, beside an `IA` and an `IA2`.
class letterMan final : public Component {
public:
    /// Glides the main camera to the easel, or with mode 0 back to the whole room.
    static void SetCamera(int aMode, float aTime);
    /// Draws the current letter at its full size for this step, if asked with its centre line.
    void RenderLetter(bool aDispCenter);

    void start() override;
    void onDestroy() override;
    void update() override;
    void onMessage(const Message& message) override;

private:
    enum class Mode { Overlay, Instruction, Painting, Interactive, NextLetter, Movie, Leave, Done };

    void chooseLetters();
    void StartLetter();
    Vec2 fullLetterPos() const { return {0, mLowerCase ? 0 : -0.6f}; }
    std::optional<Vec2> touchOnCanvas() const;
    void DoLetterDraw();
    void instruct();
    void DoPaintGame();
    void DoBrush();
    void drawPictures();
    void SkipLetterPaint();
    void startInteractive();
    void GoNextLetter();
    void startMovie();
    void leave();

    Mode mMode = Mode::Overlay;
    bool mLowerCase = true;
    std::vector<std::string> mLetters; ///< in lower case
    size_t mActLetter = 0, rewardCount = 0;
    float mFCnt = 0;
    bool mOverlayStarted = false;

    FullLetter mFullLetter;
    Vec2 mLetterPosition{0};
    float mScalePaintLetter = 1;
    std::vector<TargetPicture> mTargetPictures;
    DrawPict mBrush;
    bool mBrushFliesHome = false;
    std::optional<float> DoPaintGameCnt; ///< seconds since the last picture was painted
    bool mSongStarted = false;

    SfxPlayer mSfxPlayer{"sfx/"};
    Handle<GreenButton> green_button;
};

} // namespace blorvy
