// Which buckets a learner is given.
#include "buckets/catalogue.h"
#include "curriculum/dataset.h"
#include "curriculum/tables.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

using Ids = std::vector<int>;

constexpr int kLongestList = 10;
constexpr int kHitsNeeded = 5;
constexpr int kLessonsPerLevel = 4;

/// The lessons whose first fixed bucket is caught up on after a transition, most important first.
constexpr int bucketprio[] = {77, 81, 85, 89, 97, 73};

// Lessons are taken in fours, each four sharing a row of fixedslots. The result is empty for other
// lessons, and prependCatchUp takes its front() unchecked, so an entry of bucketprio must satisfy
// isLessonSGC.
Ids fixedBucketsOf(int lesson) {
    if (!DataSet::isLessonSGC(lesson)) return {};
    const auto& row = BucketData::fixedslots[(lesson - DataSet::firstLessonLevel2ndgrd) / kLessonsPerLevel];
    return {row.begin(), row.end()};
}

bool needsSightWords() {
    return std::any_of(BucketData::Hits.begin(), BucketData::Hits.end(), [](const HitData& tally) {
        return text::toInt(tally.key) == BucketData::SB_SIGHTWORDS && tally.hit > 0 && tally.words;
    });
}

void appendOftenMet(Ids& list, int limit) {
    for (const auto& tally : BucketData::Hits) {
        const BucketData* bucket = buckets::registered(text::toInt(tally.key).value_or(-1));
        if (!bucket || bucket->id == BucketData::SB_SIGHTWORDS || listHolds(list, bucket->id)) continue;
        // Hits stand in order of first meeting, so the earliest buckets win the places. With a
        // lastpage of 7803, a last hit on page 2 of lesson 79 (7902) counts and one at 7803 does
        // not.
        if (tally.hit >= kHitsNeeded && tally.lastpage > bucket->lastpage && std::ssize(list) < limit)
            list.push_back(bucket->id);
    }
}

void prependCatchUp(Ids& list, int limit) {
    if (std::ssize(list) >= limit) return;
    // Keeps the order of bucketprio at the front. At transition level 85, lessons 77, 81 and 73
    // qualify and their buckets go to 0, 1 and 2, room permitting. Repeats are not looked for
    // here.
    int position = 0;
    for (const int lesson : bucketprio)
        if (lesson < PuxMain::GetBucketTransitionLevel() && std::ssize(list) <= limit)
            list.insert(list.begin() + position++, fixedBucketsOf(lesson).front());
}

} // namespace

void BucketData::getHitBuckets(int lesson) {
    if (lesson == -1) lesson = PuxMain::GetLesson();
    const bool withSightWords = needsSightWords();
    // Sight words join after the limit is applied, so one of the ten places is held back for them.
    const int limit = withSightWords ? kLongestList - 1 : kLongestList;

    Ids list = DataSet::isLessonSGC(PuxMain::GetLesson()) ? fixedBucketsOf(lesson) : Ids{};
    appendOftenMet(list, limit);
    if (withSightWords) list.push_back(SB_SIGHTWORDS);
    prependCatchUp(list, limit);
    if (list.empty()) return clearBucketMode();

    // The list goes in first because setLevel looks at its length.
    PuxMain::SetBucketList(list);
    resetDatasetProgress();
    setLevel(0);
}

bool BucketData::checkBucketList() {
    const Ids stored = PuxMain::GetBucketList();
    const int storedLevel = PuxMain::GetBucketLevel();
    if (storedLevel < 0 || stored.empty()) return false;

    Ids list;
    int level = storedLevel;
    // Keeps the first of equal ids and shifts the level with it. From 20, 55, 20, 56 at level 3
    // come 20, 55, 56 and level 2, still bucket 56. At level 2 the repeat itself was current, so
    // 56 starts at its first game.
    for (int i = 0; i < std::ssize(stored); ++i) {
        if (!listHolds(list, stored[i]))
            list.push_back(stored[i]);
        else if (i < storedLevel)
            --level;
        else if (i == storedLevel)
            setGame(0); // The next bucket moves into this place.
    }
    PuxMain::SetBucketList(list);
    PuxMain::SetBucketLevel(level);
    if (level < std::ssize(list)) return false;

    clearBucketMode();
    PlayerData::clearBTSProps();
    return true;
}

int BucketData::subbucketpriorityIndexOf(int id) {
    static constexpr int subbucketpriority[] = {
        1,  2,  3,  4,  5,  10, 11, 12, 15, 19, 14, 16, 13, 20, 21, 17, 18, 25, 26, 27, 28, 29, 30,
        31, 32, 33, 38, 36, 37, 34, 35, 39, 44, 42, 43, 40, 41, 45, 46, 47, 48, 49, 50, 53, 22, 23,
        24, 51, 52, 56, 59, 60, 61, 62, 64, 63, 57, 58, 65, 90, 91, 92, 68, 73, 74, 75, 66, 67, 76,
        69, 70, 71, 72, 77, 81, 82, 84, 85, 86, 54, 55, 78, 79, 80, 83, 87, 88, 7,  8,  6,  9,  89};
    // The rank is the position in the table: id 1 gives 0, id 10 gives 5. The letter buckets 93 to
    // 95 are not in it.
    return Common::indexOfi(subbucketpriority, id);
}

} // namespace blorvy
