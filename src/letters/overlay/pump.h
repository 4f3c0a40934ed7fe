#pragma once

#include "engine/texture.h"
#include "letters/strokes/letter_info.h"

namespace blorvy {

/// A piece of a burst letter.
struct Fragile {
    Vec2 mPos{0}, mDir{0}; ///< `mDir` is its way in one frame
    float mSize = 1, mAlpha = 1;
};

namespace letters {

/// The pumping of one letter or sound: each touch says its sound and blows it up a little, and the eighth bursts it.
class Pump {
public:
    /// `shown` is the spelling, and `sound` the name of its clip among the letter sounds.
    Pump(std::string shown, std::string sound, const LetterSetup& setup);

    /// Its pictures, for looking up ahead of its first drawing, so that they are ready for it.
    static std::vector<TexturePtr> pictures();

    /// Once a step while the game runs.
    void PumpLetter();
    bool isFinished() const { return mPumpState == State::AfterBoom && mStateTime > 1; }
    void draw() const;

private:
    enum class State { Wait, Pumping, Boom, AfterBoom };

    void enter(State state);
    void beginStroke();
    void inflate();
    void drawLetter(float baseline) const;
    void drawBurst() const;

    std::string mShown, mSound;
    Vec2 mPipeOffset, mPipeOffset2;
    State mPumpState = State::Wait;
    float mAge = 0, mStateTime = 0, mSinceStroke = 1e3f;
    float mPumpScale;
    std::vector<Fragile> mFragiles;
};

} // namespace letters
} // namespace blorvy
