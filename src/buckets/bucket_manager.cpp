/*
 * Runs the question and answer cycle of a bucket game on one shared puzzle. A target is broken
 * into a list of items to ask, and an index walks through that list; when it reaches the end, the
 * next selection picks another target. Packs of choices are built around the item being asked, and
 * a pick is judged by its picture and passed on to BucketData, which keeps the progress. The
 * puzzle, the item list and the no-mistake flag are static, so they are reset when the learner
 * changes.
 */
#include "buckets/bucket_manager.h"

#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/random.h"
#include "flow/lifetime.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

#include <array>

namespace blorvy {
namespace {

using Manager = BucketManager;
using Place = std::array<int, 3>;

// For this puzzle type a mistake leaves the word's progress alone, and the same word returns until
// it is mastered.
constexpr int kWordBuilding = 4;

/// What is asked of the current target, in order.
std::vector<RoundItem> gPhonemeList;
// Position of the item being asked. Equal to the list's size means answered, so an empty list
// counts as answered too and lets a new target be chosen.
int gPhonemeListIndex = 0;
/// The dataset that `AllInRow` speaks of.
std::optional<Place> gJudgedPlace;

const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              Manager::reset();
                              Manager::Puzzle = {};
                              Manager::ActiveTargetIndex = 0;
                              Manager::AllInRow = true;
                              // Without this, a next learner at the same place would be taken for
                              // the one already judged.
                              gJudgedPlace.reset();
                          }};

Place currentPlace() {
    return {BucketData::getLevel(), BucketData::getGame(), BucketData::getDataset()};
}

bool isTargetAnswered() {
    return gPhonemeListIndex >= std::ssize(gPhonemeList);
}

/// A word is built again until it is mastered; otherwise any unmastered target, or any at all, is next.
int nextTargetIndex() {
    const auto& targets = Manager::Puzzle.target;
    std::vector<int> open;
    for (int i = 0; i < std::ssize(targets); ++i)
        if (!targets[i]->finished()) open.push_back(i);
    // ActiveTargetIndex outlives a rebuilt puzzle, which is how the same word is found again.
    if (Manager::Puzzle.type == kWordBuilding && listHolds(open, Manager::ActiveTargetIndex))
        return Manager::ActiveTargetIndex;
    return open.empty() ? Random::range(0, static_cast<int>(targets.size())) : Random::pick(open);
}

/// What is asked of a target, by the kind of puzzle.
std::vector<RoundItem> targetObjectToPhonemes(const RoundTarget& target) {
    using C = Curriculum;
    switch (Manager::Puzzle.type) {
    case C::eWordBuilding: return target->phonemes;
    // Adding the negated empty() moves the end by 1 or 0, giving the first piece or nothing.
    case C::eRhyme: return {target->phonemes.begin(), target->phonemes.begin() + !target->phonemes.empty()};
    case C::eCapital:
    case C::eLowerCase:
    case C::ePhoneme:
    case C::eWordRecognition:
    case C::eL2Vocabulary:
    case C::eL2Exam: return {target};
    default: log::warning("BucketManager.targetObjectToPhonemes: no target data!"); return {};
    }
}

/// False when there is nothing to ask.
bool selectNewRightTarget() {
    auto& puzzle = Manager::Puzzle;
    // While pieces remain, the target stays and only the asked item is refreshed, so repeated
    // calls do no harm. With three pieces, indexes 0 to 2 keep the target and 3 brings a new one.
    if (isTargetAnswered() && !puzzle.target.empty()) {
        puzzle.currentTargetIdx = Manager::ActiveTargetIndex = nextTargetIndex();
        puzzle.currentTarget = puzzle.target[puzzle.currentTargetIdx];
        gPhonemeList = targetObjectToPhonemes(puzzle.currentTarget);
        gPhonemeListIndex = 0;
    }
    // Still true when the puzzle has no targets or the new target yields nothing to ask.
    if (isTargetAnswered()) return false;
    Manager::ActiveTargetPhoneme = gPhonemeList[gPhonemeListIndex];
    puzzle.currentPhonemeIdx = gPhonemeListIndex;
    return true;
}

/// Looks unlike everything `shown` where the pool allows, and never like the right answer. Null when there is none.
RoundItem drawDistractor(const std::vector<RoundItem>& shown) {
    // An item must already be selected. Its own distractors go before the puzzle's, and the pool
    // is a copy, so erasing from it leaves both intact.
    const RoundItem& asked = Manager::ActiveTargetPhoneme;
    auto pool = asked->distractors.empty() ? Manager::Puzzle.distractors : asked->distractors;
    // Compared by picture because betGameTarget judges by picture: a lookalike offered as wrong
    // would be accepted as right.
    std::erase_if(pool, [&](const RoundItem& item) { return item->gfx == asked->gfx; });
    if (pool.empty()) return nullptr;
    auto fresh = pool;
    for (const auto& earlier : shown)
        std::erase_if(fresh, [&](const RoundItem& item) { return item->gfx == earlier->gfx; });
    return Random::pick(fresh.empty() ? pool : fresh);
}

// A mastered target is neither recorded nor reported again. Otherwise a mistake sets the progress
// back to 0, except in word building.
void stepProgress(TargetObject& target, bool right) {
    if (target.finished()) return;
    if (right)
        target.progress = BucketData::increaseDatasetProgress(target.name(), 1, "");
    else if (Manager::Puzzle.type != kWordBuilding)
        target.progress = BucketData::decreaseDatasetProgress(target.name(), "");
}

} // namespace

void BucketManager::prepareBucketManager(const std::string& gameType, bool) {
    // A puzzle rebuilt at the same level, game and dataset keeps an earlier mistake; a new place
    // starts without one.
    if (gJudgedPlace != currentPlace()) AllInRow = true;
    gJudgedPlace = currentPlace();
    // The old items belong to the puzzle about to be replaced; emptying the list makes the next
    // selection take a target from the new one.
    gPhonemeList.clear();
    Puzzle = PlayerData::getBucketPuzzle();
    Puzzle.lessonLevel = PuxMain::GetLesson();
    Puzzle.gameType = gameType;
}

void BucketManager::sayStart() {
    selectNewRightTarget();
}

std::vector<BucketGameTarget> BucketManager::addGameTargetPack(int count, bool mixed) {
    if (count < 1 || !selectNewRightTarget()) return {};
    std::vector<RoundItem> items;
    for (int i = 1; i < count; ++i)
        if (RoundItem wrong = drawDistractor(items)) items.push_back(std::move(wrong));
    // With three wrong items the right one can land at 0 to 3, the last being the end of the list.
    const int rightPosition = mixed ? Random::range(0, static_cast<int>(items.size()) + 1) : 0;
    items.insert(items.begin() + rightPosition, ActiveTargetPhoneme);

    std::vector<BucketGameTarget> pack;
    for (const auto& item : items) pack.push_back({item, item == ActiveTargetPhoneme, Puzzle.currentTarget});
    return pack;
}

bool BucketManager::betGameTarget(const BucketGameTarget* choice, bool justTest, bool autoRefreshTargets) {
    if ((!ActiveTargetPhoneme || !Puzzle.currentTarget) && !selectNewRightTarget()) return false;
    const bool right = choice && choice->Data && choice->Data->gfx == ActiveTargetPhoneme->gfx;
    // A test ends here, before the index, the flag or the progress is touched.
    if (justTest) return right;

    if (right)
        ++gPhonemeListIndex;
    else
        AllInRow = false;
    // A mistake counts at any piece, success only after the last: a word of three pieces gains one
    // step at the third right pick. This precedes the selection below, which may replace
    // currentTarget.
    if (!right || isTargetAnswered()) stepProgress(*Puzzle.currentTarget, right);
    if (right && autoRefreshTargets) selectNewRightTarget();
    return right;
}

bool BucketManager::newRoundAvilable() {
    const Place played = currentPlace();
    const bool isOver = BucketData::advanceDataset(AllInRow);
    // Forgetting the place lets a later return to the same numbers, as in a replay, begin without
    // a mistake.
    if (currentPlace() != played) gJudgedPlace.reset();
    return !isOver;
}

void BucketManager::reset() {
    ActiveTargetPhoneme = nullptr;
    gPhonemeList.clear();
    gPhonemeListIndex = 0;
}

void BucketManager::restartBucketManager() {
    reset();
    // The name is passed as a copy because Puzzle, which owns it, is replaced before the name is
    // read for the last time.
    prepareBucketManager(std::string(Puzzle.gameType));
    sayStart();
}

bool BucketManager::testGameEnd() {
    // Also true for a puzzle without targets.
    return std::all_of(Puzzle.target.begin(), Puzzle.target.end(),
                       [](const RoundTarget& target) { return target->finished(); });
}

int BucketManager::getPhonemeListIndex() {
    return gPhonemeListIndex;
}

std::string BucketManager::getType(int lesson, int mode) {
    // These two lessons ignore the mode and use their own number in its place.
    if (lesson == 1 || lesson == 2) return QZ_Consts::getType(lesson, lesson);
    return (mode >= 3 && mode <= 9) || mode == 12 ? QZ_Consts::getType(lesson, mode) : "";
}

} // namespace blorvy
