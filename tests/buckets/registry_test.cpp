/*
 * Feeds hits, missed letters and sight words into the bucket registry and compares the games,
 * bucket lists and encoded hits that come out. BucketData and PuxMain hold shared static state, so
 * the order of calls within a test matters: an assertion often rests on what earlier calls stored.
 * Stored hits separate entries with '^' and fields with ':', and the tests compare them as whole
 * strings. Ending the learner's lifetime brings the registry back to its starting content.
 */
#include "buckets/catalogue.h"
#include "buckets/song_list.h"
#include "learner_fixture.h"

namespace blorvy::test {
namespace {

using Registry = NewLearner;

/// Per game its id and its words or movie.
List gamesOf(int bucket) {
    List games;
    for (const auto& game : BucketData::getBucketById(bucket)->games)
        games.push_back(game.id + " " +
                        (game.wordsAt(0) ? text::join(game.wordsAt(0)->words, ",") : game.task->l2e_teaching));
    return games;
}

TEST_F(Registry, EveryGameIsPlayable) {
    ASSERT_EQ(BucketData::Bucketlist.size(), 102u);
    int games = 0;
    for (const auto& [id, bucket] : BucketData::Buckets) {
        for (const auto& game : bucket.games) {
            SCOPED_TRACE(fmt::format("bucket {}, game {}", id, game.id));
            ++games;
            EXPECT_TRUE(game.task);
            // A null from wordsAt ends the loop, so a game without word sets is checked for its
            // task alone.
            for (int i = 0; const BucketGameDataset* dataset = game.wordsAt(i); ++i) {
                const List& words = dataset->words;
                EXPECT_EQ(std::set(words.begin(), words.end()).size(), words.size());
                EXPECT_EQ(dataset->skipifperfect, id <= 5 && dataset->type == "hard");
                EXPECT_TRUE(game.id != "510" || words.size() == 9);
                // The id stands in the loop condition so that games other than 503 skip this
                // check. at() throws if there are fewer distractor entries than words.
                for (std::size_t w = 0; game.id == "503" && w < words.size(); ++w)
                    EXPECT_THAT(buckets::distractorsIn(dataset->distractors.at(w)),
                                testing::AllOf(testing::SizeIs(4), testing::Not(testing::Contains(words[w]))));
            }
        }
    }
    EXPECT_EQ(games, 336);
    EXPECT_EQ(gamesOf(16)[0], "504 12_ed/teaching^tch");
    EXPECT_EQ(BucketData::getBucketById(77)->games[0].task->bucketlevel, 86);
    EXPECT_EQ(BucketData::getBucketById(94)->games[3].task->bucketmode, 2);
}

TEST_F(Registry, MissedLettersBecomeGamesAndAnythingElseIsRefused) {
    // Uppercase letters stand before "::", lowercase after it; "../x" is no letter and yields no
    // game. B, D and F fill a group of three, closed by a 513 game with the newest first; K opens
    // the next group.
    Prefs::SetString("assesssletterbucket", "B^D^../x^F^K::a^y");
    enter({93, 95});
    EXPECT_EQ(gamesOf(93),
              (List{"511 01_uppercase/interactive^b", "511 01_uppercase/interactive^d",
                    "511 01_uppercase/interactive^f", "513 F,D,B", "511 01_uppercase/interactive^k", "513 K"}));
    EXPECT_EQ(gamesOf(95), (List{"507 04_vowels/interactive^a", "507 03_consonants/interactive^y", "509 y,a"}));
    EXPECT_EQ(gamesOf(94).back(), "514 a,b,c");
}

TEST_F(Registry, SightWordsGetSongsAndWrongWords) {
    BucketData::createSightWordsBucket("Said^friends^wanted^two");
    EXPECT_EQ(gamesOf(53), (List{"506 Said", "503 wanted,friends,Said", "503 two"}));
    const auto& games = BucketData::getBucketById(53)->games;
    EXPECT_EQ(games[0].task->bucketsong, List{"20_sw_said_01a"});
    EXPECT_EQ(games[1].wordsAt(0)->distractors, (List{"went^were|was^watch", "fern^fend|fired^fiend", "if^of|for^at"}));

    // At three words a game, twelve entries would need four games, yet the bucket holds three.
    BucketData::createSightWordsBucket("q^q^q^q^q^q^q^q^q^q^q^q");
    EXPECT_EQ(gamesOf(53).size(), 3u);
    EXPECT_EQ(SongList::List().size(), 489u);
}

TEST_F(Registry, NothingOfOneLearnerReachesTheNext) {
    enter({1});
    BucketData::createLetterBucket(true, "Q");
    BucketData::addHit("cat");
    BucketData::preAdvance();
    endLifetime(Lifetime::Learner);
    EXPECT_FALSE(BucketData::transitionTo);
    EXPECT_EQ(BucketData::getHits(), "");
    EXPECT_EQ(gamesOf(93).back(), "513 a,b,c");
}

TEST_F(Registry, HitsCountWholeWordsOfTheLevel) {
    addWords("cat catch");
    PuxMain::SetLesson(72);
    // The hit is stored as bucket:count:page, where the page is lesson * 100 + 3, here 7203.
    BucketData::addHit("don't", 3);
    EXPECT_EQ(BucketData::getHits(), "87:1:7203");
    EXPECT_EQ(BucketData::getBucketById(1)->lastpage, 7205);

    BucketData::clearHits();
    BucketData::setupKeys({"16+2+0^Catch^cat", "1^cat", "99+1+1^dog"});
    // Matching ignores case but takes whole words: bucket 16 counts catch, Cat and cat (3) and
    // lists two distinct words, while bucket 1 counts Cat and cat (2) and not catch.
    for (const char* word : {"catch", "Cat", "cat", "off"}) BucketData::addHit(word, 7);
    EXPECT_EQ(BucketData::getHits(), "16:3:7207:catch:cat^1:2:7207:cat");
}

TEST_F(Registry, StoredHitsKeepTheirOrderAndSurviveDamage) {
    // The second entry for 53 replaces the first but keeps its place at the front. The entries
    // without usable numbers and the empty word between "cat" and "has" are dropped.
    BucketData::setHits("53:7:7208^1:3:7205:cat::has^junk^2:x:1^^53:8:7209");
    EXPECT_EQ(BucketData::getHits(), "53:8:7209^1:3:7205:cat:has");

    PuxMain::SetBucketWords("one^two");
    PuxMain::SetBucketTransitionLevel(76);
    // The waiting bucket words take the place of "the" in bucket 53 and are then used up.
    BucketData::setHits("53:1:0:the");
    EXPECT_EQ(BucketData::getHits(), "53:1:0:one:two");
    EXPECT_EQ(PuxMain::GetBucketWords(), "");
    EXPECT_EQ(PuxMain::GetLesson(), 81);
}

TEST_F(Registry, ChoosesFixedThenOftenMetThenSightWords) {
    const struct {
        int lesson, transition;
        const char* hits;
        Ids list;
    } cases[] = {
        {5, 0, "", {}},
        {73, 0, "", {100, 20, 55, 56}},
        {73, 0, "2:4:7300^3:5:7206^4:5:7300^20:9:7300^99:9:7300^53:1:0", {100, 20, 55, 56, 4}},
        {73, 0, "1:5:1^2:5:1^3:5:7207^4:5:1^5:5:1^6:5:1^53:1:0:the", {100, 20, 55, 56, 1, 2, 3, 4, 5, 53}},
        {97, 92, "", {104, 101, 105, 102, 100, 103, 65, 58, 72}},
        {97, 92, "1:5:1^2:5:1^4:5:1^5:5:1^6:5:1", {104, 101, 103, 65, 58, 72, 1, 2, 4, 5, 6}},
    };
    // Bucket 3 is left out with a last hit at 7206, the number in this key, and taken with 7207.
    // Four hits are too few for bucket 2, five are enough; at most five such buckets join, so 6 is
    // left out after 1 to 5. Bucket 53 joins when its hit carries words.
    BucketData::setupKeys({"3+1+7206^in"});
    for (const auto& row : cases) {
        // Back to 0 first, so that the 92 of one row is not in force while the next row's hits are
        // stored.
        PuxMain::SetBucketTransitionLevel(0);
        PuxMain::SetLesson(row.lesson);
        BucketData::setHits(row.hits);
        PuxMain::SetBucketTransitionLevel(row.transition);
        BucketData::getHitBuckets();
        EXPECT_EQ(PuxMain::GetBucketList(), row.list) << row.hits;
        EXPECT_EQ(BucketData::getLevel(), row.list.empty() ? -1 : 0);
    }
}

TEST_F(Registry, RemovingARepeatKeepsTheLearnerInTheirBucket) {
    // Levels count from 0. Without its repeat the list is 5, 7, 9: level 2 stood on the second 5
    // and moves on to 9, level 3 follows its 9 down one place, and level 4 was already past the
    // end.
    for (const auto& [level, bucket] : {std::pair{1, 7}, {2, 9}, {3, 9}, {4, -1}}) {
        enter({5, 7, 5, 9});
        PuxMain::SetBucketLevel(level);
        EXPECT_EQ(BucketData::checkBucketList(), bucket == -1) << level;
        EXPECT_EQ(BucketData::getCurrentBucketId(), bucket) << level;
    }
}

TEST_F(Registry, BucketModeFollowsTheLesson) {
    enter({1});
    EXPECT_TRUE(BucketData::checkBucketMode());
    EXPECT_FALSE(BucketData::checkBucketMode(72));
    PuxMain::SetLesson(73);
    EXPECT_TRUE(BucketData::checkBucketMode());
    PuxMain::SetBucketLevel(9);
    EXPECT_EQ(BucketData::getCurrentBucketId(), 100);
}

} // namespace
} // namespace blorvy::test
