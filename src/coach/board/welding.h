#pragma once

#include "coach/board/board_text.h"
#include "curriculum/word.h"

namespace blorvy::board {

/// A word's visit to the bubble: its letters fly in, the coach tells what kind of word it is, sounds it out, says it
/// slowly and then normally, and the bubble fades. Each step waits for the coach.
class Welding {
public:
    /// With `fromBoard` the board's own text flies and there is no fade at the end; otherwise a copy appears.
    Welding(BoardText text, bool fromBoard, bool enableSkip);

    /// Whether the scene has allowed the next step; asked only with `ScoreBoard::onlyWelding`.
    bool canGoFurther = true;

    const BoardText& text() const { return mText; }
    bool hasLeftBoard() const { return mFromBoard && mState != State::Init; }
    bool isOver() const { return mState == State::Over; }

    /// Once in each GUI pass. `timesAllowed` counts the scene's calls of `GoFurther`.
    void advance(int timesAllowed);
    void draw(const Layout& layout);

private:
    enum class State { Init, FlyIn, Slow, Long, Normal, FadeOut, Over };

    void begin();
    void enter(State state);
    void introduceWord() const;
    void nextStep(int timesAllowed);
    void sayPossessiveStep() const;
    void saySound();
    bool spellingRuleRuns() const;

    int stepCount() const;
    std::string soundOf(int piece) const;
    int placeOfEnding() const;
    bool wriggles(size_t letter) const;
    char shownLetter(size_t letter) const;
    float opacity() const;
    void drawBubble(Rect bubble, float alpha) const;
    void drawSkipButton(const Layout& layout);

    BoardText mText;
    Word mWord;
    bool mFromBoard, mEnableSkip;
    State mState = State::Init;
    float mSince = 0; ///< when the state began
    int weldIndex = -1;
    float weldAnim = 0;
    mutable int mBubbleShown = -1; ///< the bubble's frame drawn last

    int droppedEPos = -1; ///< the letter before which the root's "e" stands
    int mDoubledPos = -1; ///< the consonant that slides in
    float mRuleTime = -1; ///< seconds since the drop, the doubling or the word about the "y" began
};

} // namespace blorvy::board
