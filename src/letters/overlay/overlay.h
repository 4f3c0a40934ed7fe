#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "flow/flags.h"

#include <memory>
#include <optional>

namespace blorvy {

class GreenButton;
namespace letters {
class Painter;
class Pump;
} // namespace letters

/// The letter overlay: over any game, the child paints a letter along its strokes, pumps it until it bursts, or both.
/// A scene adds one to any node, beside a `Coach`, and holds its own logic while `IsWorking()`.
class IA final : public Component, public IAFlags {
public:
    using Text = const std::string&;
    static constexpr int kPaintAndPump = 0, kPaintOnly = 1, kPumpOnly = 2;
    static constexpr int kGuiDepth = 2;

    // All of these return to their first values when the scene ends.
    static inline Handle<IA> The;
    /// Stored before a start; runs once at the end, one step before `mWorking` falls.
    static inline std::function<void()> endFunc;
    static inline bool mBGScreen = true; ///< dims the screen behind the overlay
    static inline float mScaleW = 0.78f, mScaleH = 0.78f;
    /// The alphabet scene is running, where nothing may be skipped.
    static inline bool alphabetBotActive = false;

    static void SetScale(float scale) { mScaleW = mScaleH = scale; }
    /// Whether that mode can pump the letter or sound.
    static bool CanPumpLetter(Text mode, Text letter);
    /// The square on the screen that stands for the stroke tables' square.
    static Rect area();
    /// Where the letter being painted stands, with room for the brush; empty while none is.
    static Rect paintedLetter();

    IA();
    ~IA() override;

    /// `aLetters` are letters or sounds between single blanks. "capital" and "lowercase" follow `paintPumpMode`;
    /// "phoneme", "wordbuilding" and "rhyme" always pump; in any other mode the overlay ends at once.
    void StartWithLetters(Text aLetters, Text aMode, int paintPumpMode = kPaintAndPump, bool enableSkip = true);
    void GreenButtonClicked();

    void onCreate() override;
    void onGui() override;
    void onDestroy() override;

private:
    enum class State {
        PaintIntro,
        Paint,
        LetterPaintOver,
        SayPumpIntro,
        StartPump,
        Pump,
        PumpOutro,
        PumpWaitForCoach,
        Over,
        AfterOver
    };

    void advance();
    void StartPaint();
    bool startNextLetter();
    void introducePainting();
    void paint();
    void finishPainting();
    void introducePump();
    void StartPumpLetter();
    void finishPumping();
    void Over();
    void hideSkipButton();
    void restoreMusic();
    /// The letter as it is painted and pumped; its name is asked for so, so that its caption writes it so.
    std::string shownLetter() const;

    State mIAMode = State::AfterOver;
    bool mEnding = false; ///< `mWorking` is still to fall; the page player raises it too
    std::string mCurriculumMode;
    int PaintPumpMode = kPaintAndPump;
    std::vector<std::string> mLetterArray;
    size_t mTaskIndex = 0;
    std::string mLetter, mLetter_sfx;
    bool isCapital = false;
    std::optional<float> musicVolume; ///< as it was before the run
    std::unique_ptr<letters::Painter> mPainter;
    std::unique_ptr<letters::Pump> mPump;
    std::vector<TexturePtr> mPumpPictures; ///< looked up as a task with a pump starts, so that they are ready for it
    /// A third of a second at most.
    static constexpr int kMostStepsWaitingForPictures = 20;
    int mStepsWaitedForPictures = 0;
    Handle<GreenButton> green_button;
};

} // namespace blorvy
