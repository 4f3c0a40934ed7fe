#pragma once

#include "engine/component.h"
#include "flow/flags.h"
#include "rounds/game_flow.h"
#include "rounds/quest_events.h"

#include <deque>

namespace blorvy {

/// The round engine of the games in which the coach names a target and the child picks it among three. It owns the
/// rounds; the game only moves things, and hears what happens through `QuestEvents`. All its state ends with the scene.
///
/// A scene needs a curriculum, the coach, the score board and one of these. The game calls `prepareQuestManager` and
/// `sayStart`, deals a `TargetPack` when it is told to, waits while `isBusy`, and reports each choice.
class QuestManager final : public Component, public QuestManagerFlags, public QuestEvents {
public:
    using Text = const std::string&;

    static inline std::shared_ptr<PuzzleObject> Puzzle;
    static inline std::optional<GameFlow> GameFlowInst;
    /// What the child is to find now: the target itself, or a part of it.
    static inline RoundItem ActiveTargetPhoneme;
    static inline int RigthSolusions = 0, RigthSolusionsInRow = 0;
    static inline bool FiveInRow = false, AllInRow = false;
    static inline bool NextButtonEnable = false;

    // The round set (quest_manager.cpp)

    /// Builds a new puzzle. `fristStart` also silences the coach and resets the queue, the board and the pause menu.
    static void prepareQuestManager(Text gameType, bool fristStart);
    static void restartQuestManager();
    /// Queues the introduction and the first target, or the end at once when there is nothing to ask.
    static void sayStart();
    static void reset();
    static void destroy();
    /// Every target is won, or the time is out and no word is half built. Unless `justTest`, that ends the set.
    static bool testGameEnd(bool justTest = false);
    /// Does nothing the second time.
    static void closeGame(bool timeOver = false);
    /// `ROUND_OVER` has been sent; answers no longer count.
    static bool isClosed() { return mClosed; }
    /// Repeats the instruction, unless anything is being said.
    static void CoachHelp();

    static void setupNextBtn(Text handler = "");
    static void NextBtnClick();
    /// `firststart` starts the clock.
    static void setScoreBoardRoundBegin(Text target, bool firststart = false);
    static void setScoreBoardRoundEnd(Text target);
    static void throwEvt(Text eventname);

    /// The activity type and the name of a mode that has rounds; "" for any other.
    static std::string getType(int lesson, int mode);
    static std::string toType(int type);
    static bool newRoundAvilable();

    // Targets and answers (answers.cpp)

    /// The active item and wrong ones, all of different looks; in a warm-up, the active item every time. Empty when
    /// nothing is being asked.
    static std::vector<QuestManagerGameTarget> addGameTargetPack(int count, bool mixed);
    /// Whether the choice is right. Unless `justTest` it is scored and answered, and after a right one, with
    /// `autoRefreshTargets`, the next item is presented.
    static bool betGameTarget(const QuestManagerGameTarget& choice, bool justTest, bool autoRefreshTargets);
    /// False in the middle of building a word.
    static bool isNextTargetNew();
    static int getPhonemeListIndex() { return PhonemeListIndex; }

    // The prompt queue (prompt_queue.cpp)

    static bool IsToDo() { return !tODoList.empty(); }
    /// The coach talks, or has more to say or do.
    static bool isBusy();
    static void voiceSay(Text entry) { tODoList.push_back(entry); }
    static void voiceSayList(const PromptList& list);
    static void voiceStop();
    /// Drops what stands before that marker, if it is queued; with `finishingSentence`, not the entries that end the
    /// sentence under way.
    static void gotoFlag(Text flag, bool finishingSentence = false);
    static int getFlagNum(Text flag);
    /// Runs a command, given without its "@".
    static void wormEventHandler(Text command);

    void update() override;
    void onDestroy() override;
    int order() const override { return -5; }

private:
    static bool isMode(int mode) { return Puzzle && Puzzle->type == mode; }
    static bool isTargetFinished() { return PhonemeListIndex >= std::ssize(PhonemeList); }

    static int pickNextTarget(bool selectNew);
    static void selectNewRightTarget(bool selectNew);
    static void sayGameTarget(bool firstForThisTarget);
    static QuestManagerGameTarget buildGameTarget(RoundItem item);
    static void score(const QuestManagerGameTarget& choice, bool right, bool autoRefreshTargets);
    static void stepProgress(bool solution);
    static void countWordPart(bool right);
    static void startScaffoldingWarmup();
    static void stopWarmUp();

    static void playNextEntry();
    /// True when it started something that clears `mManagerEventPlay` at its own end.
    static bool runCommand(Text task, Text data);
    static void runScoringCommand(Text task, Text data);
    static void reachFlag(Text flag);
    static bool showBubble(Text item);
    /// Once the time is up: drops the question or hint that is queued, or the rest of the one under way.
    static void dropQuestion();

    static inline int ActiveTargetIndex = 0;
    static inline std::vector<RoundItem> PhonemeList; ///< the items of the active target
    static inline int PhonemeListIndex = 0;
    static inline int mWarmupRoundsLeft = 0; ///< after the one being played
    static inline std::string Target;        ///< as last shown on the board
    static inline std::deque<std::string> tODoList;
    static inline std::string NextButtonHandler;
    static inline bool timOutEvent = false; ///< the clock may end the set
    static inline bool mClosed = false;
    /// A question or a hint has begun to be said, and no answer has come since.
    static inline bool mAsking = false;
};

/// Connects the calls that the coach and the score board make to the round engine.
void connectRounds();

} // namespace blorvy
