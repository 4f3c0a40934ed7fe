#pragma once

#include "rounds/puzzle.h"

namespace blorvy {

struct CurriculumData;

/// Clip names, in any letter case, mixed with commands of the form "@task:data". `QuestManager` plays them.
using PromptList = std::vector<std::string>;

/// The script writer of a round set: says what the coach is to say and do, and plays nothing itself. A list that is
/// about the current target is empty when the puzzle has none.
class GameFlow {
public:
    using Puzzle = const PuzzleObject&;

    static constexpr int gsIntro = 0, gsWarmup = 1, gsDifficulty = 2, gsIintroduction = 3, gsInstruction = 4,
                         gsGame = 5, gsEndGame = 6, gsScore = 7, gsAward = 8, gsEndMovie = 9;
    static constexpr int eFreePlay = 0, eEasy = 1, eMedium = 2, eHard = 3;
    /// The first lesson in which a sound may be spelled with several letters.
    static constexpr int MULTILETTERLEVEL = 21;
    /// The `scaffoldingLevel` after a hint that gave the answer away.
    static constexpr int kGaveUp = 100;

    /// `gameName` is one of `QZ_Consts`; it chooses the wording.
    GameFlow(const std::string& gameName, int lesson, int mode);

    const std::string game;
    const int player_lesson, player_mode;
    /// How many hints the current item has needed.
    int scaffoldingLevel = 0;

    void setDifficulty(int difficulty) { mDifficulty = difficulty; }
    int getDifficulty() const { return mDifficulty; }
    int setState(int state) { return mainstate = state; }
    int getState() const { return mainstate; }
    /// In the game's loop the score leads back to the instruction; outside it the last state leads to -1.
    int setNextState(bool isgameloop);
    int getMaxScore() const;

    // Before the rounds (opening_prompts.cpp)

    PromptList getIntroMovie();
    PromptList getIntroduction(Puzzle puzzle);
    PromptList getWarmUpIntroduction(Puzzle puzzle);

    // Asking (instruction_prompts.cpp)

    PromptList getInstruction(Puzzle puzzle) const;
    PromptList getTimeOut(Puzzle puzzle) const;
    PromptList getWarmUpTimeOut(Puzzle puzzle) const;
    /// Adds a bubble for a word that the child has not met and cannot yet sound out, and tells whether it did.
    bool checkTroubleWord(PromptList& list, const Word& word, const CurriculumData& record) const;

    // Praise and the end (praise_prompts.cpp)

    PromptList getCorrectAnswer(Puzzle puzzle);
    PromptList getWinSound(Puzzle puzzle) const;
    /// In the vocabulary exam this also moves the learner on when the exam is finished.
    PromptList getGameEnd(bool addcoin = false);
    PromptList getWarmUpEnd() const;
    PromptList getScore(int point, bool allinrow, bool fiveinrow) const;

    /// The next, stronger hint, between "@pause:1" and "@pause:0" (hint_prompts.cpp, word_part_hints.cpp).
    PromptList getWrongAnswer(Puzzle puzzle);

    /// Replaces the clip names that are aliases.
    static PromptList generalize(PromptList list);
    /// What an "@swf:" command shows, such as "03_Consonants/Interactive^m^scafflvl=3".
    static std::string getnssparams(int mode, const std::string& data, Puzzle puzzle, int scafflevel = 0);
    static bool isPumpData(const std::string& data);

private:
    bool isWarmingUp() const { return mainstate == gsWarmup; }
    bool hasWarmUps() const;

    int mainstate = gsIntro;
    int mDifficulty = eMedium;
    bool mIsLastRoundWarmup = false;
};

} // namespace blorvy
