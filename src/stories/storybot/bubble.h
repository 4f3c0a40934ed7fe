#pragma once

#include "foundation/my_icon.h"

namespace blorvy::storybot {

/// A soap bubble that carries one word of the page. All places are in the page's text space.
class VIruBubble {
public:
    static constexpr int MAXBUBBLEINITPOS = 4;
    enum class State {
        Resting,
        Halt, ///< not yet released
        Flying,
        Done
    };

    VIruBubble(std::string word, int wordIndex, int slot);

    std::string mWord;
    int mWordNdx;
    int mInitPosNdx; ///< its place over the picture
    State mState = State::Halt;
    bool mInLine = false;  ///< it flies to a blank line or rests there
    int mHoming = 0;       ///< how many bubbles are to be judged before it
    float mFlash = 0;      ///< seconds of flashing left
    bool mSpecial = false; ///< its word cannot be sounded out yet

    bool isOut() const { return mState == State::Resting || mState == State::Flying; }
    bool contains(Vec2 point) const;
    /// To its place over the picture, with its lower edge no lower than `floor`, so that it leaves the print below
    /// in view.
    void flyToSlot(float floor);
    void flyToLine(Vec2 centre);
    /// A word that names a colour is from now on printed in it.
    void Colorize();
    void Execute(float dt);
    /// From the origin of `MyIcon`.
    void Render(int sortOrder);

private:
    MyIcon mBubble;
    Color mInk;
    Vec2 mPos, mTarget{0}, mOffset{0};
    Vec2 mFrequency; ///< of the wobble
    float mAlpha, mSwirl, mStartDelay;
    float mWind = 0.9f; ///< a push downwards that dies away
    float mLowest = -1; ///< of its middle on the way to its place: the print below stays in view
};

} // namespace blorvy::storybot
