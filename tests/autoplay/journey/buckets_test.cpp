/*
 * Plays the buckets that test questions lead to and expects each of their games to have come up.
 * The ids are read from the test_sections table and dealt out to kSlices cases; a case plays its
 * share until the level becomes -1, noting the games on the way.
 */
#include "autoplay/journey/journey.h"
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/text.h"

namespace blorvy::autoplay {
namespace {

constexpr int kSlices = 4;

/// Those that some question of a test leads to.
std::set<int> reachableBuckets() {
    std::set<int> ids;
    // A cell such as "3+4" yields the ids 3 and 4.
    for (const TableRow& row : readTable("test_sections"))
        if (row[0] == "buckets")
            for (const std::string& id : text::words(text::replace(row.at(1), "+", " "))) ids.insert(std::stoi(id));
    ids.erase(0);
    return ids;
}

class EveryBucket : public Journey, public testing::WithParamInterface<int> {};

TEST_P(EveryBucket, IsPlayedThrough) {
    std::vector<int> ids;
    // Ids are dealt out in turn: with four slices, slice 1 takes places 1, 5, 9 and so on.
    begin({.lesson = 66, .mode = Curriculum::eLevelTest, .accuracy = 0.8f, .prepare = [&] {
               for (int place = 0; const int id : reachableBuckets())
                   if (place++ % kSlices == GetParam()) ids.push_back(id);
               PuxMain::SetBucketList(ids);
               BucketData::setLevel(0);
           }});
    ASSERT_TRUE(playUntilBoard());
    // With a nearly empty slice the loops below would pass without proving much.
    ASSERT_GE(ids.size(), 10u);

    std::set<std::pair<int, int>> played;
    ASSERT_TRUE(run->playUntil([&] {
        if (BucketData::getLevel() == -1) return true;
        // On the board and in the loader no game is on, so a pair read there would not show that
        // the game was played.
        if (!isOnBoard() && scene::name() != "LoaderScene")
            played.emplace(BucketData::getLevel(), BucketData::getGame());
        return false;
    }));
    // A level is a place in ids, not the id of a bucket.
    for (int level = 0; level < std::ssize(ids); ++level)
        for (int game = 0; game < std::ssize(BucketData::getBucketById(ids[level])->games); ++game)
            EXPECT_TRUE(played.contains({level, game})) << "bucket " << ids[level] << ", game " << game;
}

INSTANTIATE_TEST_SUITE_P(Slice, EveryBucket, testing::Range(0, kSlices));

TEST_F(Journey, TheBucketsWordsAndEveryPieceOfAWordAreVoiced) {
    begin({.lesson = 3});
    ASSERT_TRUE(playUntilBoard());
    EXPECT_THAT(BucketData::testbuckets(), testing::IsEmpty());
    EXPECT_THAT(DataSet::getMissingPhonemes(), testing::IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
