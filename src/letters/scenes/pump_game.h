#pragma once

#include "coach/sfx_player.h"
#include "letters/scenes/draw_pict.h"
#include "letters/scenes/letter_shapes.h"

namespace blorvy::letters {

/// A pump game on the alphabet scene's drawing plane: each press of the handle blows a balloon letter up a step, until
/// it bursts. With lowercase letters the capital comes first. The scene's own course uses the overlay's pump instead.
class PumpGame {
public:
    /// `origin` is the drawing plane's place in the world.
    PumpGame(Vec3 origin, bool lowerCase, SfxPlayer& sounds);

    void InitPump(const std::string& aLetter);
    void StartPump();
    /// One step, with the touch in canvas pixels. True once it is over, and then the painting has been announced.
    bool DoPump(std::optional<Vec2> touch);

private:
    enum class Lever { Up, GoingDown, GoingUp };
    struct Balloon {
        std::unique_ptr<MorphLetter> letter;
        DrawPict shadow, hoseCover;
        bool needsHoseCover = false;
    };

    void ParseMorphLetter(Balloon& balloon, bool capital);
    void moveHandle(std::optional<Vec2> touch);
    void inflate();
    void draw();
    void sayLetterSound();
    bool allBurst() const { return mCurrent >= mBalloons.size(); }

    Vec3 mOrigin;
    bool mLowerCase;
    SfxPlayer& mSfxPlayer;
    std::string mLetter;
    DrawPict mPumpA, mPumpB, mPumpC, mPumpFlash, mPumpBG;
    std::vector<Balloon> mBalloons;
    size_t mCurrent = 0;

    Lever mPumpState = Lever::Up;
    float mPumpPosY = 0, mPumpTime = 0, mPumpTimeTarget = 0, mPumpStep = 0;
    float mPumpCnt = 0, mArrowCnt = 0, mFlashScale = 0;
    bool mNeedArrow = true;
    std::optional<int> mPrompt; ///< the voice of the opening prompt, until the letter's sound has followed it
};

} // namespace blorvy::letters
