/*
 * Runs the common part of a pool round as named states, registered in the constructor. A question
 * goes from "announce", which shows the target and performs the flow's own prompt row, through
 * "coachDelay" and "coachDelay2" to "waitingforpux". Answers come back through RightAnswer() and
 * WrongAnswer(), and the latter raises Scaffolding, by which the next help is chosen. Waits for a
 * welding end in endWelding(), which pops back to the state below. The question itself lives in
 * `pool`, shared with the pux and the set.
 */
#include "games/pool/practice_flow.h"

#include "buckets/bucket_data.h"
#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/text.h"
#include "letters/overlay/overlay.h"
#include "profile/answer_count.h"
#include "profile/pux_main.h"
#include "profile/qz_event.h"
#include "server/session.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr float kListeningSeconds = 2;
constexpr int kLastRung = 7;
/// Longer parts of words would be too small to read on a round float.
constexpr size_t kLettersOnRing = 3;

} // namespace

PracticeFlow::PracticeFlow(Pool& owner, std::string promptTable)
    : PoolFlow(owner), mPromptTable(std::move(promptTable)) {
    // Dereferences the main camera, so the PoolSet, which creates it, has to be built before the
    // flow.
    Camera::main()->node().add<IA>();

    on("init", [this] { State.goTo("restart"); });
    on("coachintrospeechend", [this] {
        if (coach().IsTalking()) return;
        pool.Pux->State.goTo("poolClimbupInit");
        State.goTo("divinglevel");
    });
    on("afterintroduction", [this] {
        board().CountDownControl = 0;
        board().Countdown();
        State.goTo("generatetarget");
    });
    on("announce", [this] { announce(); });
    on("coachDelay", [this] {
        // announce() sets the mark after the last line of its row, so this waits for the whole
        // prompt.
        if (!coach().IsMarkPassed()) return;
        mDelayTime = kListeningSeconds;
        State.goTo("coachDelay2");
    });
    on("coachDelay2", [this] {
        mDelayTime -= Time::delta();
        // The listening time is cut short as soon as another state is queued.
        if (mDelayTime <= 0 || State.hasQueued()) return State.goTo("waitingforpux");
        // The state that follows starts in the next step.
        Time::dueIn(mDelayTime + Time::delta());
    });
    on("waitforwelding", [this] { waitForWelding(); });
    on("waitforweldingdone", [this] {
        if (!IAFlags::IsWorking()) endWelding();
    });
    on("wonaletterdelay", [this] {
        // The bucket's game waits until the pool is empty; boards that are still sinking or flying
        // count as well.
        if (Pool::IsBucket && !pool.set->FloatingLetters().empty()) return;
        if (!Pool::IsVocabExam) board().StartWonALetter(pool.Target);
        State.goTo("wonaletter");
    });
    on("wonaletter", [this] {
        if (!board().IsWonALetter()) State.pop();
    });
    on("completedbonus", [this] {
        if (coach().IsTalking()) return;
        coach().Say("times_up_clockbeat");
        Coach::Coin(1);
        State.goTo("theendwait");
    });
}

bool PracticeFlow::isLetterMode() {
    return mode() == "capital" || mode() == "lowercase" || mode() == "phoneme";
}

bool PracticeFlow::isWordMode() {
    return mode() == "wordrecognition" || mode() == "vocabulary" || mode() == "vocabularyexam";
}

bool PracticeFlow::isPossessiveBucket() {
    const BucketData* bucket = BucketData::getBucketByIndex();
    return bucket && bucket->bucket == "19";
}

bool PracticeFlow::isQuiet() {
    return !coach().IsTalking() && !board().MoneyAnim;
}

// The boards are destroyed at once, not sunk, so none is left over in the new game. RoundScore is
// shown as it stands: a caller that wants zero must reset it first.
void PracticeFlow::clearGame() {
    pool.pastTargets.clear();
    pool.set->removeBoards();
    pool.set->SwimmingOut();
    coach().ClearRecordingBuffer();
    board().ClearProgress();
    board().SetScore(RoundScore);
}

void PracticeFlow::introduce() {
    perform("intro");
    coach().Say("tap_board");
    State.goTo("postcoachspeechwait");
}

void PracticeFlow::floatChoices(const std::vector<std::string>& choices) {
    // One long part decides for the whole set: with "sh" and "ight", four letters being more than
    // three, both get word pictures. The face keeps the part's own name as its text, so boardOf()
    // still finds it. Word modes make no use of this.
    const bool needsRoom =
        std::ranges::any_of(choices, [](const std::string& part) { return spellingOf(part).size() > kLettersOnRing; });
    std::vector<BoardFace> faces;
    for (const std::string& choice : choices) {
        if (isWordMode())
            faces.push_back(BoardFace::ofWord(choice));
        else if (needsRoom)
            faces.push_back({choice, BoardFace::ofWord(spellingOf(choice)).picture});
        else
            faces.push_back(BoardFace::ofSound(choice, mode() == "capital"));
    }
    // The pux may still hold the board of the last question. Left in place, finishSound() or
    // collectBoard() would act on that old board.
    pool.Pux->PoolTargetObject = nullptr;
    pool.set->Bouncing();
    pool.set->floatBoards(faces);
}

void PracticeFlow::announce() {
    // Once the time is up no question starts: the game ends, as the pux's next bounce would have ended it.
    if (pool.IsOver()) {
        pool.Pux->State.goTo("poolTrampolineStop");
        return State.reset("completed");
    }
    // Only the first asking is recorded, before there is any wrong answer to this target.
    if (Scaffolding == 0) coach().RecordStart();
    coach().FadeOut();
    showTarget();
    perform(mPromptTable);
    coach().RecordStop();
    coach().Mark();
    State.goTo("coachDelay");
}

void PracticeFlow::showTarget() const {
    const std::string& target = pool.Target;
    if (isLetterMode()) return setCloud(target, "");

    const bool isBuilding = mode() == "wordbuilding";
    // Word modes and practised word building show the whole word in the cloud; otherwise it shows
    // just the sound that is asked for.
    setCloud(isWordMode() || (isBuilding && isPractised()) ? target : pool.rightChoice(), target);
    // The picture and the text go up with the first sound of the word. Later sounds, and askings
    // after a wrong answer, leave the score board as it is.
    if (isBuilding && (pool.WordIndex > 0 || Scaffolding > 0)) return;
    board().SetImage(target, 1, -1, 1);
    if (!isWordMode()) board().SetText(target, 1, -1, 1);
}

void PracticeFlow::waitForWelding() {
    if (IAFlags::IsWorking()) return State.goTo("waitforweldingdone");
    // A welding starts from the coach's queue or from a board's arrival. With neither left, it was refused.
    if (!coach().IsTalking() && std::ranges::none_of(pool.set->FloatingLetters(), &FloatingLetter::Welder))
        endWelding();
}

// needRepeat is cleared even when the time is up, so it cannot carry over to a later welding.
void PracticeFlow::endWelding() {
    pool.set->ShowLetters();
    // A hint that the time ran out on does not ask its question again.
    if (std::exchange(board().needRepeat, false) && !pool.IsOver()) coach().Repeat();
    State.pop();
}

void PracticeFlow::RightAnswer() {
    perform("right");
}

// Scaffolding is raised first, since both the record and the choice of the ladder's row read it.
// Failed is tested last, because performing the row may set it.
void PracticeFlow::WrongAnswer() {
    InARow = 0;
    ++Scaffolding;
    // Word building has no rung 6: the wrong answer after rung 5 goes straight to 7.
    if (mode() == "wordbuilding" && Scaffolding == kLastRung - 1) Scaffolding = kLastRung;
    recordWrongAnswer();
    perform("ladder");

    if (!Failed) return pool.set->sinkBoards(pool.Pux->PoolTargetObject.get());
    pool.set->sinkBoards(pool.set->boardOf(pool.rightChoice()));
}

// The exam records nothing. Word building marks the one sound that was asked as not mastered and
// counts a wrong answer for the lesson; the other modes lower the target as a whole.
void PracticeFlow::recordWrongAnswer() const {
    if (mode() == "vocabularyexam") return;
    if (mode() != "wordbuilding") return Curriculum::The->Decrease(pool.Target);
    Curriculum::SetMastered(pool.rightChoice(), pool.Target, Scaffolding, false);
    const int lesson = PuxMain::GetLesson();
    AnswerCount::GetInstance().AddAnswer(lesson, PuxMain::GetActualLessonModeInt(lesson), false);
}

void PracticeFlow::clearAfterWrongAnswer() {
    setCloud("", "");
    pool.set->sinkBoards(Failed ? pool.set->boardOf(pool.rightChoice()) : nullptr);
}

void PracticeFlow::giveSoundAway() {
    Failed = false;
    // finishSound() and collectBoard() work on the pux's target, so the right board is put there
    // as if the child had dived at it. It may be null, which both allow for.
    pool.Pux->PoolTargetObject = pool.set->boardOf(pool.rightChoice());
    State.goTo("rightAnswer2");
}

bool PracticeFlow::finishSound() {
    // The index is raised before the test: with three parts, going from 1 to 2 is not the end,
    // going from 2 to 3 is. After the last sound WordIndex is therefore one past the parts.
    const bool isLast = ++pool.WordIndex >= std::ssize(pool.partsOfTarget());
    FloatingLetter* dived = pool.Pux->PoolTargetObject.get();
    // With a board, the new text index and the welding are left to it, for when it arrives.
    // waitForWelding() looks for its Welder flag to know that a welding is still to come. Without
    // a board both are done here at once.
    if (dived) {
        dived->TextIndexToSet = pool.WordIndex;
        dived->Welder = isLast;
    } else {
        board().SetTextIndex(pool.WordIndex);
        if (isLast) board().StartWelding();
    }
    if (isLast) State.queue("waitforwelding");
    return isLast;
}

void PracticeFlow::collectBoard() {
    if (FloatingLetter* dived = pool.Pux->PoolTargetObject.get()) dived->flyUp();
    pool.set->sinkBoards();
}

void PracticeFlow::reportSound(const std::string& result) const {
    const std::string sound = pool.rightChoice();
    Duvazuz::SendReport(QZevent::EVENT_GOTWBCONTENT, pool.Target, result, sound,
                        Curriculum::IsMastered(sound) ? "MASTERED" : "");
}

// Case is ignored, so a board "A" counts for the target "a". In word building a board "sh" is not
// the whole of "ship" and earns no praise here.
void PracticeFlow::praiseWholeAnswer() const {
    const FloatingLetter* dived = pool.Pux->PoolTargetObject.get();
    if (dived && text::lower(dived->LetterSet) == text::lower(pool.Target)) coach().Praise();
}

} // namespace blorvy
