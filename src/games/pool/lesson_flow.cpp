/*
 * Plays one lesson as a set of handlers that are run again at each step while their state lasts,
 * so a handler that has to wait simply returns. After the restart and an optional teaching, the
 * game circles: a target is drawn, boards are floated, and the pux's "rightAnswer" or
 * "wrongAnswer" leads to the next target or the same one again. The targets are the curriculum's
 * own list, changed in place, and a target that is won leaves it. When the list is empty or the
 * mode is learned, "completed" leads through the closing states to the award, the way out or
 * another game.
 */
#include "games/pool/lesson_flow.h"

#include "coach/coach.h"
#include "coach/pause_menu.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "games/words/vocab_mode.h"
#include "letters/overlay/overlay.h"
#include "profile/answer_count.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "profile/qz_event.h"
#include "server/session.h"

#include <fmt/format.h>

#include <algorithm>

namespace blorvy {
namespace {

// One right board and two wrong ones.
constexpr size_t kBoards = 3;
// Both draws are random and may repeat themselves, so they need a limit to end when nothing
// suitable is left.
constexpr int kMostTargetDraws = 50, kMostChoiceDraws = 30;
constexpr int kWarmUpAfterMisses = 6, kWarmUpRounds = 3;
constexpr size_t kExamWordsPreviewed = 3;
constexpr size_t kEarnedForAward = 3;

Curriculum& course() {
    return *Curriculum::The;
}

bool isVocabulary() {
    return course().Mode == "vocabulary" || course().Mode == "vocabularyexam";
}

/// The modes in which a child who keeps missing gets a few rounds that cannot be missed.
bool isInWarmupMode() {
    return listHolds(std::array{"capital", "lowercase", "phoneme", "rhyme"}, course().Mode);
}

} // namespace

LessonFlow::LessonFlow(Pool& owner) : PracticeFlow(owner, "lesson") {
    if (isVocabulary()) scene::spawn<VocabMode>();

    on("restart", [this] { restart(); });
    on("divinglevel", [this] {
        coach().FadeOut();
        // A replay skips the introduction and goes straight to the choice of teaching.
        Restarted ? State.goTo("preteachingmovies") : introduce();
    });
    on("preteachingmovies", [this] { chooseTeaching(); });
    on("teachingmovies", [this] { teach(); });
    on("generatetarget", [this] { generateTarget(); });
    on("generate", [this] { generate(); });
    on("rightAnswer", [this] { rightAnswer(); });
    on("rightAnswer2", [this] { rightAnswer(); });
    on("wrongAnswer", [this] { wrongAnswer(); });
    on("completed", [this] { complete(); });
    on("theendwait", [this] {
        if (isQuiet()) State.goTo("end");
    });
    on("end", [this] { end(); });
}

// A reference into the curriculum's current data set: erasing here shortens the list that the
// curriculum holds.
LessonFlow::Words& LessonFlow::targets() {
    return course().CurrentDataSet.Right;
}

std::string LessonFlow::upcomingWord() const {
    return targets().empty() ? "" : targets().front();
}

bool LessonFlow::isPractised() const {
    return course().GetProgressCount(pool.Target) != 0;
}

void LessonFlow::onGui() {
    if (State.is("postcoachspeechwait") && PauseMenu::gamePlayButton()) {
        coach().ClearRecordingBuffer();
        State.goTo("preteachingmovies");
    } else if (State.is("theend") && !IAFlags::mWorking) {
        PauseMenu::gameQuitButton();
        if (PauseMenu::gamePlayButton()) replay();
    }
}

// Nothing in this class clears the flag again, so chooseTeaching skips the teaching in later
// replays too.
void LessonFlow::ResetTargets() {
    vocabularyExamRestart = true;
    replay();
}

void LessonFlow::replay() {
    Restarted = true;
    State.reset("restart");
}

void LessonFlow::restart() {
    course().SetCurrentDataSet();
    course().CheckFreePlay();
    // This must follow SetCurrentDataSet, because the exam's total is first taken from the size of
    // the fresh list.
    if (Pool::IsVocabExam) resumeVocabExam();
    TargetRnd.Init(static_cast<int>(targets().size()));
    InARow = MaxInARow = RoundScore = Scaffolding = 0;
    Pool::isWarmupMode = false;
    pool.Target.clear();
    clearGame();
    pool.Pux->returnToStart();
    State.goTo("coachintrospeechend");
}

// The save reads "right:wrong:total:lesson". "4:1:12:7" resumes with 4 right and 1 wrong out of
// 12, but only in lesson 7. A field that is not a number becomes -1 and spoils the whole save; the
// exam then starts from zero with the current list as its total.
void LessonFlow::resumeVocabExam() {
    RightAnswers = WrongAnswers = 0;
    vocabExamTargetCount = static_cast<int>(targets().size());
    std::vector<int> saved;
    for (const std::string& field : text::split(Prefs::GetString("vocabexamsave"), ':'))
        saved.push_back(text::toInt(field).value_or(-1));
    // The size is tested first, since the minimum of an empty range is undefined.
    if (saved.size() == 4 && std::ranges::min(saved) >= 0 && saved[3] == PuxMain::GetLesson()) {
        RightAnswers = saved[0];
        WrongAnswers = saved[1];
        vocabExamTargetCount = saved[2];
    }
    board().ResetAssessmentProgress();
    board().SetAssessmentScore(RightAnswers, WrongAnswers, vocabExamTargetCount);
}

void LessonFlow::recordExamAnswer(bool right) {
    ++(right ? RightAnswers : WrongAnswers);
    // Saved after each answer, so that leaving between two words loses nothing.
    saveVocabExam();
    board().SetAssessmentScore(RightAnswers, WrongAnswers, vocabExamTargetCount);
    Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, pool.Target, right ? "1" : "0", pool.ChosenOne);
    // A wrong answer also marks the word as done, because the exam asks each word once.
    course().SetDone(pool.Target, "vocabularyexam");
}

void LessonFlow::saveVocabExam() const {
    Prefs::SetString("vocabexamsave", fmt::format("{}:{}:{}:{}", RightAnswers, WrongAnswers, vocabExamTargetCount,
                                                  PuxMain::GetLesson()));
}

// The targets worth teaching first: those without any progress and, in vocabulary, only words that
// are not yet decodable. The exam's list is cut to three before this filter, so fewer than three
// may remain even when later words are new.
LessonFlow::Words LessonFlow::newTargets() const {
    if (!isLetterMode() && !isVocabulary()) return {};
    Words fresh = targets();
    if (Pool::IsVocabExam && fresh.size() > kExamWordsPreviewed) fresh.resize(kExamWordsPreviewed);
    std::erase_if(fresh, [](const std::string& target) {
        return course().GetProgressCount(target) != 0 || (isVocabulary() && !course().IsNotYetDecodable(target));
    });
    return fresh;
}

void LessonFlow::chooseTeaching() {
    board().CancelFlashCountDown();
    // Returning the void call leaves the handler at once, so the preview is not announced when
    // there is nothing to teach.
    if (Curriculum::FreePlay || vocabularyExamRestart || newTargets().empty()) return State.goTo("afterintroduction");
    coach().Say("warmup_sneak_preview");
    mHasTaught = false;
    State.goTo("teachingmovies");
}

// Runs in two passes. The first one after the coach falls silent sets mHasTaught and starts the
// teaching; the state stays the same, and the checks above hold the handler back while the
// teaching plays. The next pass finds the flag set and moves on. The exam moves on in its first
// pass.
void LessonFlow::teach() {
    if (coach().IsTalking() || IAFlags::IsWorking() || VocabModeFlags::isPlaying) return;
    if (std::exchange(mHasTaught, true) || Pool::IsVocabExam) return State.goTo("afterintroduction");
    if (isVocabulary()) {
        VocabMode::StartWarmup(targets());
    } else {
        // Pool::repeatAfterInterruption uses up this flag when the letter activity stops working,
        // and has the coach repeat.
        board().needRepeat = true;
        IA::The->StartWithLetters(text::join(newTargets(), " "), mode(),
                                  mode() == "phoneme" ? IA::kPumpOnly : IA::kPaintOnly);
    }
}

void LessonFlow::generateTarget() {
    if (targets().empty()) return State.reset("completed");
    Failed = false;
    pool.WordIndex = 0;
    // The exam goes through its list in order. It relies on dropTarget after each answer, or the
    // same word would come again.
    if (Pool::IsVocabExam) {
        Scaffolding = 0;
        pool.Target = targets().front();
    } else if (!Pool::isWarmupMode) {
        // During a warm-up neither branch runs, so the target that was missed stays, and
        // Scaffolding with it.
        Scaffolding = 0;
        int draws = 0;
        // Looks for a target that is not done yet. If all of them are done, the draw ends after 51
        // tries and keeps the last one.
        do pool.Target = targets()[TargetRnd.Get()];
        while (course().IsDone(pool.Target) && ++draws <= kMostTargetDraws);
    }
    const Words& names = DataSet::ofLesson(PuxMain::GetLesson()).StoryProperNames;
    if (mode() == "wordbuilding" && pool.Target.size() == 1 && listHolds(names, pool.Target))
        pool.Target = text::upper(pool.Target);
    pool.pastTargets.push_back(pool.Target);
    State.goTo("waitingforcoach");
}

void LessonFlow::generate() {
    if (!pool.Pux->State.is("poolTrampoline") || coach().IsTalking()) return;
    // Cleared before the choices are drawn: after three warm-up answers the same target comes a
    // fourth time, now with real wrong answers beside it.
    if (mWarmupRound >= kWarmUpRounds) Pool::isWarmupMode = false;
    // Kept in a member because rightAnswer and scoreAnswer, which run in a later state, must know
    // that the child did not answer.
    masteredPhoneme = fillInMasteredSound();
    floatChoices(masteredPhoneme ? Words{} : drawChoices());
    State.goTo(masteredPhoneme ? "rightAnswer2" : "announce");
}

// True when the sound asked for is already mastered in the second half of the book. The coach then
// says it, no boards are floated, and the game goes on as if it had been answered.
bool LessonFlow::fillInMasteredSound() {
    if (mode() != "wordbuilding" || Curriculum::bookHalf != 2 || !DataSet::Words.contains(pool.Target) ||
        !Curriculum::IsMastered(pool.rightChoice()))
        return false;
    coach().Say("lettersounds/m_" + soundNameOf(pool.rightChoice()), false);
    // This path skips "announce", so the picture and text of a new word are put up here, at its
    // first sound only.
    if (pool.WordIndex == 0 && Scaffolding == 0) {
        board().SetImage(pool.Target, 1, -1, 1);
        board().SetText(pool.Target, 1, -1, 1);
    }
    return true;
}

// Returns the right answer among up to two wrong ones, in random order. It draws from the
// curriculum's distractors first and fills up from the spares; if those run out too, there are
// fewer boards.
LessonFlow::Words LessonFlow::drawChoices() const {
    const std::string right = pool.rightChoice(), target = text::lower(pool.Target);
    // In a warm-up all three boards are right, so no tap can miss.
    if (Pool::isWarmupMode) return Words(kBoards, right);

    const DataSet& lesson = DataSet::ofLesson(PuxMain::GetLesson());
    Words candidates = course().GetValidDistractors(pool.Target, pool.WordIndex);
    if (mode() == "wordrecognition" && candidates.size() < kBoards)
        candidates.insert(candidates.end(), lesson.WordsWordRecognitionBase.begin(),
                          lesson.WordsWordRecognitionBase.end());

    Words choices;
    // Choices are compared as they are written, not by sound name: two sounds with one spelling
    // would give two boards that look alike. Case is ignored as well.
    const auto looksOf = [](const std::string& item) { return text::lower(isWordMode() ? item : spellingOf(item)); };
    const auto isNew = [&](const std::string& item) {
        return !item.empty() && looksOf(item) != looksOf(right) &&
               std::ranges::none_of(choices, [&](const std::string& other) { return looksOf(other) == looksOf(item); });
    };
    // Only the first wrong answer may begin like the target.
    for (int draw = 0; draw < kMostChoiceDraws && !candidates.empty() && choices.size() < kBoards - 1; ++draw) {
        const std::string candidate = Random::pick(candidates);
        // With the target "cat", "cup" is taken only while no wrong answer has been chosen. After
        // that "cot" is refused, but "dog" passes.
        const bool isTooClose = candidate == target || (target.size() > 1 && candidate.starts_with(target.front()));
        if (isNew(candidate) && (choices.empty() || !isTooClose)) choices.push_back(candidate);
    }
    // A copy, since the additions below must not reach the curriculum's list. The spares are tried
    // in order and without the rule about the first letter.
    Words spares = course().CurrentDataSet.Distractors;
    const Words& others = isWordMode() ? lesson.WordsWordRecognitionBase : lesson.Wrong;
    spares.insert(spares.end(), others.begin(), others.end());
    for (const std::string& spare : spares)
        if (choices.size() < kBoards - 1 && isNew(spare) && (isWordMode() || !Curriculum::IsSimilar(right, spare)))
            choices.push_back(spare);

    // There is one more gap than there are wrong answers: with two of them the right board can
    // come first, second or last.
    choices.insert(choices.begin() + Random::range(0, static_cast<int>(choices.size()) + 1), right);
    return choices;
}

// Scores once the coach is silent, then queues what follows in the order in which it must happen.
// The final pop leaves this state, so the answer is not scored twice.
void LessonFlow::rightAnswer() {
    if (coach().IsTalking()) return;
    setCloud("", "");
    MaxInARow = std::max(MaxInARow, ++InARow);

    bool soundsRemain = false;
    const bool won = scoreAnswer(soundsRemain);
    // Only after scoreAnswer, which passes the number on to SetMastered.
    if (!Pool::isWarmupMode) Scaffolding = 0;
    collectBoard();
    if (won) {
        State.queue("wonaletterdelay");
        dropTarget();
    }

    // Asked after dropTarget, because winning the last target ends the game by leaving the list
    // empty.
    if (!soundsRemain && isGameOver(won)) {
        board().CountDownControl = -1;
        State.queue("completed");
    } else {
        praiseWholeAnswer();
        if (!soundsRemain) State.queue("generatetarget");
        // A sound that was filled in took no dive, so the pux will not ask for the next boards.
        State.queue(masteredPhoneme ? "generate" : "waitingforcoach");
    }
    State.pop();
}

/// True when the answer has won the target.
bool LessonFlow::scoreAnswer(bool& soundsRemain) {
    const std::string& target = pool.Target;
    if (mode() == "wordbuilding") {
        // "2" reports a sound that was filled in, "1" one that the child found; wrongAnswer
        // reports "0".
        reportSound(masteredPhoneme ? "2" : "1");
        if (!masteredPhoneme) Curriculum::SetMastered(pool.rightChoice(), target, Scaffolding, true);
        board().SetTextIndex(pool.WordIndex + 1);
        soundsRemain = !finishSound();
    } else if (mode() == "rhyme") {
        board().SetTextIndex(pool.WordIndex + 1);
    } else {
        board().SetText(mode() == "phoneme" ? spellingOf(target) : target, 1, 3, 1);
    }
    // This also counts outside a warm-up, which does no harm: wrongAnswer sets it to zero when a
    // warm-up begins.
    if (isInWarmupMode()) ++mWarmupRound;

    // A sound in the middle of a word counts as an answer but cannot win the word.
    if (soundsRemain) {
        const int lesson = PuxMain::GetLesson();
        AnswerCount::GetInstance().AddAnswer(lesson, PuxMain::GetActualLessonModeInt(lesson), true);
        return false;
    }
    if (Pool::IsVocabExam) {
        recordExamAnswer(true);
        return true;
    }
    // The warm-up is tested first so that its answers, which cannot be wrong, do not raise the
    // target's progress.
    if (Pool::isWarmupMode || !course().Increase(target)) return false;
    ++RoundScore;
    return true;
}

bool LessonFlow::isGameOver(bool targetWon) const {
    if ((targetWon && targets().empty()) || (!Curriculum::FreePlay && course().IsModeLearned())) return true;
    // The first two lessons also end when each remaining target is done, even if it is still in
    // the list.
    return PuxMain::GetLesson() <= 2 &&
           std::ranges::all_of(targets(), [](const std::string& target) { return course().IsDone(target); });
}

void LessonFlow::dropTarget() {
    std::erase(targets(), pool.Target);
    // The random index must fit the shorter list, or generateTarget could read past its end.
    TargetRnd.Init(static_cast<int>(targets().size()));
}

void LessonFlow::wrongAnswer() {
    clearAfterWrongAnswer();
    if (mode() == "wordbuilding") {
        reportSound("0");
        if (Failed) return giveSoundAway();
    }
    // An exact match, so that a count already beyond six does not start the warm-up again.
    if (isInWarmupMode() && Scaffolding == kWarmUpAfterMisses) {
        Pool::isWarmupMode = true;
        mWarmupRound = 0;
        coach().Say("CLOUDS-COACH-1");
    }
    if (Pool::IsVocabExam) {
        recordExamAnswer(false);
        dropTarget();
    }
    // The exam goes on to its next word after a miss; the other modes ask the same target again
    // until Failed is set.
    State.goTo(Failed || Pool::IsVocabExam ? "generatetarget" : "waitingforcoach");
}

void LessonFlow::complete() {
    if (pool.Pux->isClimbing()) return;
    setCloud("", "");
    pool.set->sinkBoards();
    if (Pool::IsVocabExam) {
        // Without this the finished exam would be resumed at the next visit. Each word asked then
        // gains progress, whether it was answered rightly or not.
        Pool::ResetVocabExam();
        for (const std::string& target : pool.pastTargets) course().Increase(target);
    }
    coach().Say("cwtr_pickups_09_21_09 48");
    State.goTo(board().CountdownTimer > 0 && !Pool::IsVocabExam ? "completedbonus" : "theendwait");
}

void LessonFlow::end() {
    board().ResetCountdown();
    const bool learned = course().IsModeLearned();
    const bool isDone =
        course().GetEarned().size() >= kEarnedForAward || (learned && !Curriculum::FreePlay) || targets().empty();
    // The exam also needs its mode to be learned; an empty list alone takes it to "theend".
    if (!isDone || (Pool::IsVocabExam && !learned)) return State.goTo("theend");
    // Leaves "end" first, so that another step does not ask to leave the scene again.
    State.goTo("none");
    Pool::IsVocabExam ? Common::QuitButtonExit(true) : Common::ChangeScene("movie_award");
}

} // namespace blorvy
