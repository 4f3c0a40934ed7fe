/*
 * Runs a practice round as a chain of named states, each bound in the constructor to the step that
 * handles it. A puzzle supplies the target, its choices are floated on boards, and a tap is handed
 * to the `BucketManager` as a bet. The answer states then update the score board and either ask
 * for the same target again, fetch a new one or finish. Finishing offers another set when the
 * manager has one; otherwise it leads to the bonus or the end of the game.
 */
#include "games/pool/bucket_flow.h"

#include "buckets/bucket_data.h"
#include "buckets/bucket_manager.h"
#include "coach/coach.h"
#include "coach/pause_menu.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "profile/pux_main.h"

namespace blorvy {

BucketFlow::BucketFlow(Pool& owner) : PracticeFlow(owner, "bucket") {
    on("restart", [this] { restart(); });
    on("divinglevel", [this] {
        coach().FadeOut();
        introduce();
    });
    on("generatetarget", [this] { generateTarget(); });
    on("generate", [this] { generate(); });
    on("rightAnswer", [this] {
        if (mode() == "wordbuilding") reportSound("1");
        rightAnswer();
    });
    on("rightAnswer2", [this] { rightAnswer(); });
    on("wrongAnswer", [this] { wrongAnswer(); });
    on("completed", [this] { complete(); });
    on("theendwait", [this] {
        if (!isQuiet()) return;
        board().ResetCountdown();
        // Left before the game is ended, so that this handler does not end it a second time.
        State.goTo("none");
        PuxMain::EndGame();
    });
}

std::string BucketFlow::toType(int type) {
    // The range is checked first, so `GetMode` is not asked about numbers outside it; sentence
    // building lies within the range but counts as having no items.
    const bool hasItems = type >= Curriculum::eCapital && type <= Curriculum::eL2Exam;
    return hasItems && type != Curriculum::eSentenceBuilding ? PuxMain::GetMode(type) : "";
}

bool BucketFlow::isPractised() const {
    return BucketData::getDatasetProgress(pool.Target) != 0;
}

std::string BucketFlow::upcomingWord() const {
    const auto& targets = BucketManager::Puzzle.target;
    return targets.empty() || !targets.front() ? "" : targets.front()->name();
}

void BucketFlow::onGui() {
    if (State.is("postcoachspeechwait") && PauseMenu::gamePlayButton()) {
        coach().ClearRecordingBuffer();
        State.goTo("afterintroduction");
    } else if (State.is("wantplayagain")) {
        PauseMenu::gameQuitButton();
        if (PauseMenu::gamePlayButton()) replay();
    }
}

void BucketFlow::restart() {
    BucketManager::prepareBucketManager(BucketData::POOL);
    mode() = toType(BucketManager::Puzzle.type);
    clearGame();
    State.goTo("coachintrospeechend");
}

void BucketFlow::replay() {
    coach().ClearRecordingBuffer();
    board().ClearProgress();
    // The answer of a jump that came after the time-out must not count for the first new target.
    State.reset("afterintroduction");
    pool.Pux->State.reset("poolClimbupInit");
}

void BucketFlow::generateTarget() {
    Scaffolding = pool.WordIndex = 0;
    Failed = false;
    BucketManager::prepareBucketManager(BucketData::POOL);
    BucketManager::sayStart();
    mCurrentTarget = BucketManager::Puzzle.currentTarget;
    // An empty puzzle or a null target ends the set here, because the lines below read through the
    // target.
    if (BucketManager::Puzzle.target.empty() || !mCurrentTarget) return State.reset("completed");
    pool.Target = mCurrentTarget->name();
    pool.pastTargets.push_back(pool.Target);
    State.goTo("waitingforcoach");
}

void BucketFlow::generate() {
    // Possessives in word recognition get two choices, everything else three.
    const int count = isPossessiveBucket() && mode() == "wordrecognition" ? 2 : 3;
    std::vector<std::string> choices;
    for (const BucketGameTarget& choice : BucketManager::addGameTargetPack(count, true)) {
        // The right choice is kept for `answerTapped`, which needs the whole object for its bet.
        // Its caption comes from the pool, while the wrong ones show their plain names.
        if (choice.RightSolution) CurrenTargetObject = choice;
        choices.push_back(choice.RightSolution ? pool.rightChoice() : choice.Data->name());
    }
    if (choices.empty()) return State.reset("completed");
    floatChoices(choices);
    State.goTo("announce");
}

void BucketFlow::answerTapped(bool right) {
    // A wrong tap is a bet on null: the wrong choice itself is not passed on.
    BucketManager::betGameTarget(right ? &CurrenTargetObject : nullptr, false, true);
}

void BucketFlow::rightAnswer() {
    const std::string& target = pool.Target;
    board().SetProgress(target, mode());
    setCloud("", "");

    // Only word building goes sound by sound. `finishSound` is not called in the other modes,
    // because the test stops at the mode.
    const bool soundsRemain = mode() == "wordbuilding" && !finishSound();
    if (mode() != "wordbuilding")
        board().SetText(mode() == "capital" ? text::upper(target)
                        : isWordMode()      ? target
                                            : spellingOf(target),
                        1, 3, 1);
    Scaffolding = 0;
    collectBoard();

    // The reward needs a finished word and a progress that has reached the target's maximum. It is
    // queued before the follow-up state, so that it is shown ahead of the next target or the end.
    if (!soundsRemain && BucketData::getDatasetProgress(target) >= mCurrentTarget->maxprogress) {
        ++RoundScore;
        State.queue("wonaletterdelay");
    }
    // A word with sounds left keeps its target and goes back to the coach; otherwise the set is
    // either complete or moves on to a new target.
    if (soundsRemain) {
        State.queue("waitingforcoach");
    } else if (BucketData::getAllWordProgressed()) {
        board().CountDownControl = -1;
        State.queue("completed");
    } else {
        praiseWholeAnswer();
        State.queue("generatetarget");
    }
    // Starts what was queued above; without it the flow would stay in the answer state.
    State.pop();
}

void BucketFlow::wrongAnswer() {
    clearAfterWrongAnswer();
    if (mode() == "wordbuilding") {
        reportSound("0");
        // After a failure in word building the sound is bet as right and given away, and the score
        // and state changes below are skipped.
        if (Failed) {
            answerTapped(true);
            return giveSoundAway();
        }
    }
    board().SetProgress(pool.Target, mode());
    // "waitingforcoach" asks the same target again. A failed target, or any target in a vocabulary
    // exam, gets no further try and is replaced.
    State.goTo(Failed || Pool::IsVocabExam ? "generatetarget" : "waitingforcoach");
}

void BucketFlow::complete() {
    // The state is left unchanged, so this is tried again on later steps until the climb is over.
    if (pool.Pux->isClimbing()) return;
    setCloud("", "");
    pool.set->sinkBoards();
    const bool hasMore = BucketManager::newRoundAvilable();
    board().ClearProgress();
    if (hasMore) {
        board().CountDownControl = 0;
        board().ResetCountdown();
        coach().Say("replay_1st_words");
        return State.goTo("wantplayagain");
    }
    coach().Say("cwtr_pickups_09_21_09 48");
    // Time left on the countdown earns the bonus; with none left the game waits for quiet and
    // ends.
    State.goTo(board().CountdownTimer > 0 ? "completedbonus" : "theendwait");
}

} // namespace blorvy
