// The round engine's targets: their order, the packs of choices, judging, progress and the warm-up.

#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/random.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/answer_count.h"
#include "profile/learner_hooks.h"
#include "profile/pux_main.h"
#include "rounds/quest_manager.h"

#include <array>

namespace blorvy {
namespace {

// Lists what the child must answer in turn for one target: every part of a word in word building,
// the first part alone for a rhyme, and otherwise the target as a single item. A rhyme without
// parts falls through to the single item.
std::vector<RoundItem> itemsOf(const RoundTarget& target, int mode) {
    using C = Curriculum;
    if (mode == C::eWordBuilding) return target->phonemes;
    if (mode == C::eRhyme && !target->phonemes.empty()) return {target->phonemes[0]};
    constexpr std::array kWholeTargets{C::eCapital,         C::eLowerCase,    C::ePhoneme, C::eRhyme,
                                       C::eWordRecognition, C::eL2Vocabulary, C::eL2Exam};
    if (!listHolds(kWholeTargets, mode)) Common::LogWarning("QuestManager.targetObjectToPhonemes: no target data!");
    // Asking for the target itself keeps such a round playable.
    return {target};
}

// Items are compared by `gfx` because `betGameTarget` judges by it too: a distractor that looked
// like the right answer would be scored as right.
std::vector<RoundItem> withoutLooks(std::vector<RoundItem> items, const std::vector<std::string>& looks) {
    std::erase_if(items, [&](const RoundItem& item) { return listHolds(looks, item->gfx); });
    return items;
}

/// Null only when the whole lesson has nothing else to show.
RoundItem pickDistractor(const PuzzleObject& puzzle, const PhonemeObject& right,
                         const std::vector<std::string>& looks) {
    // The item's own distractors replace the puzzle's rather than add to them. The spare ones are
    // fetched only when the filter has left nothing.
    auto pool = withoutLooks(right.distractors.empty() ? puzzle.distractors : right.distractors, looks);
    if (pool.empty()) {
        pool = withoutLooks(puzzle.spareDistractors(right), looks);
        // The first are the lesson's own.
        if (pool.size() > 6) pool.resize(6);
    }
    return pool.empty() ? nullptr : Random::pick(pool);
}

/// A word is said back in English. A wrong letter or sound is not, since the hint that follows names it.
std::string echoOf(const QuestManagerGameTarget& choice, bool right) {
    if (text::contains(text::lower(choice.SfxUrl), "mwords_")) return "eeengl" + choice.SfxUrl;
    return right ? choice.SfxUrl : "";
}

// Whether a sound was mastered before this answer and after it. Both stay false for a sound that
// is not among the taught ones, and nothing is stored for it.
struct Mastery {
    bool before = false, now = false;
};

/// Three right answers in a row master a sound for good.
Mastery stepMastery(const std::string& sound, bool right) {
    if (!listHolds(DataSet::taughtPhonemes, sound)) return {};
    CurriculumData record = Curriculum::storedRecord("phoneme", sound);
    const bool before = record.mastered;
    // Each flag is worked out from the older ones before those are overwritten, so the order
    // matters. From a blank record the first right answer sets `masteredonce`, the second
    // `masteredtwice` and the third `mastered`. A wrong answer clears the first two and leaves
    // `mastered` alone.
    record.mastered |= right && record.masteredtwice;
    record.masteredtwice = right && (record.masteredtwice || record.masteredonce);
    record.masteredonce = right;
    record.Save("phoneme");
    // The loaded table gets the new record as well, so that it agrees with the saved one; a sound
    // that is not loaded is not added.
    if (auto& loaded = Curriculum::The->hCurriculumPhonemes; loaded.contains(sound)) loaded[sound] = record;
    if (record.mastered && !before) LearnerHooks::SendReport(QZevent::EVENT_INFO, "MASTEREDPHONEME_" + sound);
    return {before, record.mastered};
}

} // namespace

// Gives the index of the target to ask next. In a warm-up the same target is repeated, and each
// call uses up one of the rounds left.
int QuestManager::pickNextTarget(bool selectNew) {
    if (WarmupMode && mWarmupRoundsLeft > 0) {
        --mWarmupRoundsLeft;
        return ActiveTargetIndex;
    }
    const int count = static_cast<int>(Puzzle->target.size());
    std::vector<int> open;
    for (int index = 0; index < count; ++index)
        if (!Puzzle->target[index]->finished()) open.push_back(index);
    // An unfinished word is kept even when `selectNew` is set, since in word building one word
    // spans several rounds.
    if (isMode(Curriculum::eWordBuilding) && listHolds(open, ActiveTargetIndex)) return ActiveTargetIndex;
    if (selectNew) std::erase(open, ActiveTargetIndex);
    // When nothing is open, the draw is from all targets, finished ones included. With `selectNew`
    // that also happens if the current target was the last unfinished one, so it can come up
    // again.
    return open.empty() ? Random::range(0, count) : Random::pick(open);
}

// Moves to another target only when the items of the current one are used up; otherwise it just
// points at the item that `PhonemeListIndex` has reached. It can therefore be called repeatedly
// without skipping a question.
void QuestManager::selectNewRightTarget(bool selectNew) {
    if (!Puzzle || Puzzle->target.empty()) return;
    if (isTargetFinished()) {
        PhonemeListIndex = 0;
        Puzzle->currentTargetIdx = ActiveTargetIndex = pickNextTarget(selectNew);
        Puzzle->currentTarget = Puzzle->target[ActiveTargetIndex];
        PhonemeList = itemsOf(Puzzle->currentTarget, Puzzle->type);
    }
    // Stays null when the chosen target brought no items, which is why callers test it again after
    // this call.
    ActiveTargetPhoneme = isTargetFinished() ? nullptr : PhonemeList[PhonemeListIndex];
    Puzzle->currentPhonemeIdx = PhonemeListIndex;
}

bool QuestManager::isNextTargetNew() {
    return !isMode(Curriculum::eWordBuilding) || isTargetFinished();
}

void QuestManager::sayGameTarget(bool firstForThisTarget) {
    if (!Puzzle->currentTarget || !ActiveTargetPhoneme) return;
    // A sound already mastered gets no spoken instruction in the second half of the book: an
    // "@autoinsert:" command with the target's index takes its place. Free play is excepted.
    const bool known = GameFlowInst->getDifficulty() != GameFlow::eFreePlay && isMode(Curriculum::eWordBuilding) &&
                       Curriculum::bookHalf == 2 && Curriculum::IsMastered(ActiveTargetPhoneme->data);
    voiceSay(std::string("@flag:") + FLAG_QuestionBegins);
    if (firstForThisTarget) voiceSay(std::string("@flag:") + FLAG_startPresentNewTarget + "#");
    if (known) {
        voiceSay("@autoinsert:" + std::to_string(Puzzle->currentTargetIdx));
    } else {
        voiceSayList(GameFlowInst->getInstruction(*Puzzle));
        voiceSay("@flag:sayGameTarget");
    }
    if (firstForThisTarget) voiceSay(std::string("@flag:") + FLAG_newTargetPresented + "#");
}

// Right or wrong is decided here by identity with the active item, and `TargetData` is the current
// target even for a distractor.
QuestManagerGameTarget QuestManager::buildGameTarget(RoundItem item) {
    QuestManagerGameTarget choice(item, item == ActiveTargetPhoneme);
    choice.TargetData = Puzzle->currentTarget;
    return choice;
}

std::vector<QuestManagerGameTarget> QuestManager::addGameTargetPack(int count, bool mixed) {
    if (!Puzzle || Puzzle->target.empty()) return {};
    // From hint level 6 on the current target is left as it is, unless no item is active yet.
    if (!ActiveTargetPhoneme || GameFlowInst->scaffoldingLevel <= 5) selectNewRightTarget(false);
    if (!ActiveTargetPhoneme) return {};

    const int rightPlace = mixed ? Random::range(0, count) : 0;
    // Grows with each distractor dealt, so no two in a pack look alike and none looks like the
    // right answer.
    std::vector<std::string> looks{ActiveTargetPhoneme->gfx};
    std::vector<QuestManagerGameTarget> pack;
    for (int place = 0; place < count; ++place) {
        RoundItem item;
        if (!WarmupMode && place != rightPlace) item = pickDistractor(*Puzzle, *ActiveTargetPhoneme, looks);
        if (item) looks.push_back(item->gfx);
        // A place without a distractor is filled with the right item, so the pack has `count`
        // choices even when the pool runs dry. In a warm-up that makes every choice right.
        pack.push_back(buildGameTarget(item ? item : ActiveTargetPhoneme));
    }
    return pack;
}

bool QuestManager::betGameTarget(const QuestManagerGameTarget& choice, bool justTest, bool autoRefreshTargets) {
    if (!ActiveTargetPhoneme) selectNewRightTarget(false);
    if (!Puzzle || !ActiveTargetPhoneme || !choice.Data) return false;
    // Two different items with the same `gfx` both count as right.
    const bool right = choice.Data->gfx == ActiveTargetPhoneme->gfx;
    // A copy, since the game may deal a new pack in answer to an event.
    if (!justTest && !mClosed) score(QuestManagerGameTarget(choice), right, autoRefreshTargets);
    return right;
}

// Applies one judged answer: counters first, then the voice, then progress, and last the next
// question. `ActiveTargetPhoneme` stays on the answered item until that last step, and
// `countWordPart` relies on this.
void QuestManager::score(const QuestManagerGameTarget& choice, bool right, bool autoRefreshTargets) {
    if (right) {
        ++PhonemeListIndex;
        // The streak going from 4 to 5 sets `FiveInRow`, and a later mistake resets the streak but
        // not the flag.
        FiveInRow |= ++RigthSolusionsInRow >= 5;
    } else {
        Puzzle->wrongAnswer = choice.Data;
        RigthSolusionsInRow = 0;
        AllInRow = false;
        stepProgress(false);
    }
    // Stopping the voice has to come before the echo is queued, or the stop would cut off the
    // reply as well as the old question.
    voiceStop();
    mAsking = false;
    voiceSay(echoOf(choice, right));
    // A hint asks again, and so is dropped as a question is when the time runs out.
    if (!right) voiceSay(std::string("@flag:") + FLAG_QuestionBegins);
    voiceSayList(right ? GameFlowInst->getCorrectAnswer(*Puzzle) : GameFlowInst->getWrongAnswer(*Puzzle));

    if (!WarmupMode) {
        // In a word of three parts, the first two right answers only advance the index; the third
        // also steps the progress and may end the game.
        if (isTargetFinished()) {
            stepProgress(right);
            ++RigthSolusions;
            testGameEnd();
        }
        if (isMode(Curriculum::eWordBuilding)) countWordPart(right);
    }

    // The caller has already tested `mClosed`; this second test covers a game that closed while
    // the answer was being scored.
    if (!autoRefreshTargets || mClosed || !(right || isMode(Curriculum::eL2Exam))) return;
    // With two warm-up rounds set, the first right answer leaves one, the second leaves none and
    // the third ends the warm-up.
    if (WarmupMode && mWarmupRoundsLeft == 0 && isNextTargetNew()) return stopWarmUp();
    selectNewRightTarget(false);
    sayGameTarget(true);
}

// Carries an answer into the target and the stored curriculum. A finished target is no longer
// changed. A wrong answer costs nothing in word building, and in a rhyme it clears `realprogress`
// but keeps `progress`.
void QuestManager::stepProgress(bool solution) {
    TargetObject* target = Puzzle->currentTarget.get();
    if (!target || target->finished()) return;
    Curriculum& curriculum = *Curriculum::The;
    const std::string key = plainWord(target->name());
    if (solution) {
        curriculum.Increase(key);
        target->progress = curriculum.GetProgressCount(key);
    } else if (!isMode(Curriculum::eWordBuilding) && !isMode(Curriculum::eSgcWarmUp)) {
        // The exam gives one try for each word.
        if (!isMode(Curriculum::eRhyme)) target->progress = isMode(Curriculum::eL2Exam) ? 1 : 0;
        target->realprogress = 0;
        curriculum.Decrease(key);
    }
    // Finished targets have returned above, so this is reached only by the step that finishes one,
    // and the win sound is asked for once.
    if (target->finished()) voiceSayList(GameFlowInst->getWinSound(*Puzzle));
}

void QuestManager::countWordPart(bool right) {
    // The curriculum has counted the answer that finished the word.
    const int lesson = PuxMain::GetLesson();
    if (!isTargetFinished())
        AnswerCount::GetInstance().AddAnswer(lesson, PuxMain::GetActualLessonModeInt(lesson), right);

    // Still the part that was just answered, because `score` selects the next one after this call.
    const std::string& sound = ActiveTargetPhoneme->data;
    const Mastery mastery = stepMastery(sound, right);
    // "0" is a wrong answer, "1" a right one, and "2" a right one for a sound that was mastered
    // beforehand.
    const char* result = !right ? "0" : mastery.before ? "2" : "1";
    LearnerHooks::SendReport(QZevent::EVENT_GOTWBCONTENT, Puzzle->currentTarget->name(), result, sound,
                             mastery.now ? "MASTERED" : "");
}

void QuestManager::startScaffoldingWarmup() {
    if (isMode(Curriculum::eWordBuilding) || isMode(Curriculum::eL2Exam)) return;
    throwEvt(CLEAR_TARGETS);
    // Set before START_WARMUP is thrown, so that a pack dealt in answer to that event holds right
    // choices only.
    WarmupMode = true;
    mWarmupRoundsLeft = 2;
    GameFlowInst->setState(GameFlow::gsWarmup);
    throwEvt(START_WARMUP);
}

void QuestManager::stopWarmUp() {
    WarmupMode = false;
    // Back at the first item the target counts as unfinished, so the selection below keeps it, and
    // the child is asked for real what was just practised.
    PhonemeListIndex = 0;
    throwEvt(CLEAR_TARGETS);
    selectNewRightTarget(false);
    sayGameTarget(isMode(Curriculum::eRhyme));
    GameFlowInst->setState(GameFlow::gsGame);
    throwEvt(RESUME_GAME_TARGETS);
    throwEvt(STOP_WARMUP);
}

} // namespace blorvy
