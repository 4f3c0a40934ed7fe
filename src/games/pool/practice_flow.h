#pragma once

#include "games/pool/pool.h"
#include "games/pool/prompts.h"

namespace blorvy {

/// What the lesson's game and the bucket's game share: the introduction, asking for a target, the ladder of hints that
/// follows wrong answers, and the waits around a round.
class PracticeFlow : public PoolFlow {
public:
    void RightAnswer() override;
    /// Climbs one rung of the ladder.
    void WrongAnswer() override;

protected:
    /// `promptTable` names the rows of the prompt table by which this flow asks.
    PracticeFlow(Pool& owner, std::string promptTable);

    /// The child has had the target right before, so it is asked with less help.
    virtual bool isPractised() const = 0;
    /// The first of the words to come, which tells what the introduction speaks of; "" when none is known yet.
    virtual std::string upcomingWord() const = 0;

    /// Clears the pool and puts the pux back.
    void clearGame();
    void introduce();
    void floatChoices(const std::vector<std::string>& choices);
    /// Sends the dived-at board into the score board, and sinks the others.
    void collectBoard();
    /// Word building: moves on to the next sound. True when that was the last, and the word's welding is queued.
    bool finishSound();
    /// Word building: the ladder has given up, so the right board counts as dived at.
    void giveSoundAway();
    /// A board that the ladder has given away stays for as long as the coach talks about it.
    void clearAfterWrongAnswer();
    void reportSound(const std::string& result) const;
    void praiseWholeAnswer() const;

    static bool isLetterMode();
    static bool isWordMode();
    /// The skill bucket that sets possessives against plurals.
    static bool isPossessiveBucket();
    /// The coach has finished and the coin has stopped pulsing.
    static bool isQuiet();

    int Scaffolding = 0; ///< wrong answers to this target
    bool Failed = false; ///< the ladder has given the target away
    int InARow = 0, MaxInARow = 0, RoundScore = 0;

private:
    void announce();
    void showTarget() const;
    void waitForWelding();
    void endWelding();
    void recordWrongAnswer() const;

    PoolPrompts::Traits traits() const;
    void perform(std::string_view table);
    /// `sound` is the one that the row says: its lines speak of the sounds of a blend.
    void performCue(const std::string& cue, const std::string& sound);
    void act(std::string_view action);
    void say(std::string_view form, const std::string& item) const;
    void startOverlay(const std::string& letters, int paintPumpMode) const;
    void weld();
    void teachSound();

    PoolPrompts mPrompts;
    std::string mPromptTable;
    float mDelayTime = 0;
};

} // namespace blorvy
