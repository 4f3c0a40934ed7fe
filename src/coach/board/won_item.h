#pragma once

#include "engine/math.h"

#include <string>

namespace blorvy::board {

/// The show for a letter, sound or word that has been won: it flies to the middle, is announced, bursts and earns a
/// coin.
class WonItem {
public:
    WonItem(std::string item, Vec2 from);

    bool isOver() const { return mState == State::Over; }
    /// Once in each GUI pass.
    void advance();
    void draw() const;

private:
    enum class State { Flying, WaitingForCoach, FadeOut, TheEnd, Over };

    void enter(State state);
    void announce() const;
    void drawStars(float progress) const;

    std::string mItem, mMode;
    Vec2 mFrom;
    State mState = State::Flying;
    float mSince;
};

} // namespace blorvy::board
