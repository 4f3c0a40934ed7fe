/*
 * Checks the key store behind Prefs, PuxMain and PlayerData, and the reports sent as it changes.
 * Prefs is no plain map: some keys have defaults of their own, others are answered from the
 * inventory, and a key may begin with the learner's name. The values are global, so signing out
 * must take the learner's part of them along.
 */
#include "foundation/basics.h"
#include "support/small_course.h"

namespace blorvy {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Store = test::LearnerTest;

TEST_F(Store, AnswersItsOwnDefaults) {
    const std::pair<const char*, int> cases[] = {{"lvl_actual", 1},     {"lvl_3_mode", 0},   {"bookhalf.7", 1},
                                                 {"BookPrinted.7", -1}, {"bucketLevel", -1}, {"ShopEnabled", -1},
                                                 {"introstate", 0},     {"PuxSex", 1},       {"unknown", 0}};
    // The fallback of 30 loses against the store's own default, even for the unknown key, which
    // answers 0.
    for (const auto& [key, expected] : cases) EXPECT_EQ(Prefs::GetInt(key, 30), expected) << key;
}

TEST_F(Store, KeepsAFractionAndRoundsItToTheEvenSide) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A number too large for an
    // int gives 0.
    for (const auto& [fraction, whole] : {std::pair{2.5f, 2}, {3.5f, 4}, {-0.7f, -1}, {1e20f, 0}}) {
        Prefs::SetFloat("LessonSelectYOffset", fraction);
        EXPECT_EQ(Prefs::GetFloat("LessonSelectYOffset"), fraction);
        EXPECT_EQ(Prefs::GetInt("LessonSelectYOffset"), whole);
    }
}

TEST_F(Store, DropsAKeyUntilAProfileHasBroughtIt) {
    Prefs::SetString("colour", "red");
    EXPECT_TRUE(PlayerData::Get("colour").isNull());
    // The profile makes the key known. Col_our is matched with colour, so case and underscore do
    // not count.
    read(R"([[props[[Col_our "blue"]]]])");
    Prefs::SetString("colour", "red");
    EXPECT_EQ(Prefs::GetString("colour"), "red");
}

TEST_F(Store, KeepsTheKeysOfAChildNamedLikePartOfOne) {
    // Each name occurs inside one of the keys, even as its first part, and must not be cut out of
    // it.
    for (const std::string name : {"m", "story", "curriculum", "bookhalf"}) {
        signOut();
        PuxMain::SetPuxName(name);
        Prefs::SetString("curriculum.story.5", "1 1");
        Prefs::SetInt("bookhalf.5", 2);
        EXPECT_EQ(Prefs::GetString("curriculum.story.5"), "1 1") << name;
        EXPECT_EQ(Prefs::GetInt("bookhalf.5"), 2) << name;
    }
    PuxMain::SetPuxName("Pebble");
    // This key does begin with the learner's name as a prefix, and is the same as introstate
    // alone.
    Prefs::SetInt("Pebble.introstate", 2);
    EXPECT_EQ(Prefs::GetInt("introstate"), 2);
}

TEST_F(Store, HoldsOneModeAndReportsOnlyItsChanges) {
    PuxMain::SetLesson(3);
    Prefs::SetInt("lvl_9_mode", 4);
    Prefs::SetInt("lvl_3_mode", 4);
    PuxMain::SetLesson(3);
    EXPECT_EQ(PuxMain::GetModeI(), 4);
    EXPECT_THAT(reports, ElementsAre("6"));
    PuxMain::SetLesson(4);
    EXPECT_EQ(PuxMain::GetModeI(), 0);
}

TEST_F(Store, ClearsTheBucketListButNoOtherList) {
    PuxMain::SetBucketList({12, 53});
    // An empty array is refused here and the list kept; SetBucketList is able to clear it.
    EXPECT_FALSE(Prefs::SetIntArray("bucketList", {}));
    EXPECT_EQ(Prefs::GetString("bucketList"), "12|53");
    PuxMain::SetBucketList({});
    EXPECT_THAT(PuxMain::GetBucketList(), IsEmpty());
}

TEST_F(Store, ListsClothesFromTheInventory) {
    PlayerData::inventory = {
        {12, 1}, {12, 1}, {9, 0}, {3, 1}, {5, 1, 1, Item::OWNER_dog}, {8, 1, 1, Item::OWNER_friend0}};
    EXPECT_EQ(Prefs::GetString("PuxClothes"), "12|3|5");
    EXPECT_EQ(Prefs::GetString("Inventory"), "12|12|9|3|5");
    EXPECT_EQ(Prefs::GetString("FriendClothes"), "8");
    // One of the two items 12 goes and the other stays in the outfit. The dog's item 5 counts
    // among PuxClothes but not here.
    PlayerData::RemoveItem(12);
    EXPECT_EQ(PlayerData::GetOutfit(), "1_12_3");
}

TEST_F(Store, NeverOverdrawsThePurse) {
    PuxMain::SetCoin(10);
    // The refused withdrawal leaves all 10 coins in place, which the next one uses up.
    EXPECT_FALSE(PuxMain::AddCoin(-11));
    EXPECT_TRUE(PuxMain::AddCoin(-10));
    EXPECT_EQ(Prefs::GetInt("Coins"), 0);
}

TEST_F(Store, ReportsModulesAndForgetsThemWithTheLearner) {
    PuxMain::EntersModule("pool");
    PuxMain::EntersModule("pool");
    LoaderSceneFlags::exited = true;
    PuxMain::EntersModule("shop");
    signOut();
    PuxMain::EntersModule("bump");
    // Entering pool twice is reported once. Signing out forgets shop, so bump follows without a
    // QUIT.
    EXPECT_THAT(reports, ElementsAre("4 pool", "5 pool QUIT", "4 shop", "4 bump"));
}

TEST_F(Store, TalliesAnswersAndSkipsDamagedEntries) {
    AnswerCount& tally = AnswerCount::GetInstance();
    Prefs::SetString("qzanswers", Common::EncodeBase64(R"({"l7":{"m4_1":"1^2","m4":"2^0","m5":"x^1","m6":"0^0"}})"));
    EXPECT_TRUE(tally.Parse());
    // Both records of mode 4 are added up, 1^2 and 2^0 to 3^2, while the unreadable m5 and the
    // empty m6 are dropped.
    EXPECT_EQ(tally.GetString(), R"({"l7":{"m4":"3^2"}})");
    EXPECT_TRUE(tally.HasSuccessRate(7, 4));
    tally.AddAnswer(7, 4, false);
    // One more wrong answer lowers the rate from 3 of 5 to 3 of 6, which is no longer enough.
    EXPECT_FALSE(tally.HasSuccessRate(7, 4));
    EXPECT_EQ(Common::DecodeBase64(Prefs::GetString("qzanswers")), R"({"l7":{"m4":"3^3"}})");

    Prefs::SetString("qzanswers", "not base64!");
    tally.Parse();
    EXPECT_EQ(tally.GetString(), "{}");
}

TEST_F(Store, SurvivesARecordNestedWithoutEnd) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    Prefs::SetString("qzprefs", Common::EncodeBase64(R"({"a":)" + deep + "}"));
    // A record nested too deeply must not keep other keys from being written and read.
    Prefs::SetInt("lastlvlcheckbucketlesson", 20);
    EXPECT_EQ(Prefs::GetInt("lastlvlcheckbucketlesson"), 20);
}

} // namespace
} // namespace blorvy
