/*
 * Checks the bracketed text that holds a learner's profile: parsing it, writing it from the live
 * state and reading it back. PlayerData::DumpBraced gathers the text from global state such as
 * Prefs, the inventory and the curriculum counts, and read puts it back there. Because that state
 * is shared, the loops over names and modes sign out before each round. Damage may cost the
 * damaged field but not the rest.
 */
#include "buckets/bucket_data.h"
#include "engine/random.h"
#include "foundation/basics.h"
#include "support/small_course.h"

namespace blorvy {
namespace {

using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Blob = test::LearnerTest;

// Turns a parsed list into one comparable line. Nested lists go in parentheses, and text between
// two lists, even a single blank, shows up as an item of its own.
std::string outline(const IOList& list) {
    std::vector<std::string> items;
    for (const IOList& item : list.items) items.push_back(item.text ? *item.text : "(" + outline(item) + ")");
    return text::join(items, ",");
}

TEST_F(Blob, ParsesTheBracketNotation) {
    const std::pair<const char*, const char*> cases[] = {{"[sex M]", "(sex M)"},
                                                         {"[tfdata[[a 1][b 2]]]", "(tfdata,((a 1),(b 2)))"},
                                                         {"[inventory[]]", "(inventory,())"},
                                                         {R"([12 1 "Cap" "x"])", R"((12 1 "Cap" "x"))"},
                                                         {R"("b c" d)", "b c, d"},
                                                         {R"(["a]b"])", "(a]b)"},
                                                         {"[a] [b]", "(a), ,(b)"},
                                                         {"`3`]]][a]`` [b]`/x/ [c]", "(a),(b),(c)"},
                                                         {"[a]][b]", "(a)"},
                                                         {"[a][b", "(a)"}};
    // Text that breaks the notation yields what came before the break: in [a]][b] the extra
    // bracket ends the reading, and in [a][b the open list is dropped.
    for (const auto& [line, expected] : cases) {
        IOList parsed;
        Braced::parseTo(parsed, line);
        EXPECT_EQ(outline(parsed), expected) << line;
    }
}

TEST_F(Blob, IsWrittenAsServersHoldIt) {
    PuxMain::SetLesson(1);
    PuxMain::SetCoin(7);
    Prefs::SetString("curriculum.capital.A", "0 3");
    Prefs::SetString("curriculum.capital.C", "0 1");
    Prefs::SetString("lcrec", "a b^c");
    PlayerData::inventory = {{12, 1}};
    // Some values are scaled: 7 coins are written as 700, and the counts 3 and 1 of the capitals A
    // and C as 100 and 33. Blanks and carets in a property become %20 and %5E.
    EXPECT_EQ(PlayerData::DumpBraced(),
              "[[version 20130416][escdata][tfdata[[sex 1][name Blorvy][level 0][lettermode 19][coin 700]"
              "[lessonLevel 1][targetPage 4][targetPageNum 8][spokenName ][dogName Noodle][dogType 0][dogColor 0]"
              "[creator DORerirur1_1.5.312][rewardTime 0][blevel -1][bgame 0][bdataset 0][btranslesson 0]]]"
              "[props[[lcrec \"a%20b%5Ec\"]]][inventory[[12 1 1 0]]][curriculum[3[1[0 0 100][2 0 33]][2][3][4][5]]]]");
}

TEST_F(Blob, SurvivesWritingAndReading) {
    // Some names contain characters of the notation or its escapes, others equal a key. 50%20 must
    // not come back as 50 and a blank.
    for (const std::string name : {"Mary Ann [x]", "m", "home", "answers", "민준", "a\"b`c", "50%", "50%20"}) {
        SCOPED_TRACE(name);
        signOut();
        PlayerData::selectedPuxData->name = name;
        begin(4);
        Curriculum::The->Increase("sh");
        Curriculum::The->Increase("m");
        PlayerData::tfData["quest_data2"] = "second";
        Prefs::SetString("assessall", R"("{"a":[1]}")");
        const std::vector<Item> items{{1, 1, 1, 0, "gold [1] hat", ""}, {2, 0, 1, 3, "", "x`"}};
        PlayerData::inventory = items;

        const std::string written = PlayerData::DumpBraced();
        read(written);
        EXPECT_EQ(PlayerData::DumpBraced(), written);
        EXPECT_EQ(PuxMain::GetPuxName(), name);
        EXPECT_EQ(PlayerData::inventory, items);
        EXPECT_EQ(Prefs::GetString("assessall"), R"("{"a":[1]}")");
        EXPECT_EQ(Prefs::GetString("curriculum.phoneme.sh"), "0 1");
        EXPECT_EQ(Prefs::GetString("curriculum.phoneme.m"), "0 1");
        // None of these keys was set, so a name such as home must not turn up as a value, nor
        // quest_data2 fill quest_data.
        for (const char* key : {"home", "answers", "quest_data"}) EXPECT_EQ(Prefs::GetString(key), "") << key;
    }
}

TEST_F(Blob, KeepsTheCountsOfTheCurrentModesWords) {
    // How a count is written depends on the mode: 1 becomes 20 in mode 4, 100 in mode 5 and 75 in
    // mode 6. In mode 8 a count of 2 goes into the second number as two bits, 262144 + 524288 =
    // 786432, and no third number follows.
    const std::tuple<int, const char*, const char*, const char*> cases[] = {
        {4, "0 1", "[1 0 20]", "0 1"},
        {5, "256 1", "[1 4352 100]", "4352 1"},
        {6, "0 1", "[1 0 75]", "0 1"},
        {8, "0 2", "[1 786432]", "786432 2"},
        {9, "1048576 1", "[1 1048576]", "1048576 1"}};
    for (const auto& [mode, stored, record, readBack] : cases) {
        signOut();
        PuxMain::SetLesson(3);
        Prefs::SetInt("lvl_3_mode", mode);
        const std::string key = "curriculum." + PuxMain::GetMode(mode) + ".cat";
        Prefs::SetString(key, stored);
        EXPECT_EQ(PlayerData::DumpCurriculumBraced(), fmt::format("[3[1][2][3][4{}][5]]", record));
        read(PlayerData::DumpBraced());
        EXPECT_EQ(Prefs::GetString(key), readBack);
    }
}

TEST_F(Blob, DefaultsADamagedFieldAndKeepsTheRest) {
    read("[[version 1][tfdata[[sex F][level 4][coin lots][lessonLevel 3]]][inventory[[x 1 1 0][5 y 1 0]]]"
         "[curriculum[3[4[9999 0 20][1 oops 20][2 0 20]]]]]");
    // One error for each damaged value: the coins, two inventory numbers, the index 9999 and the
    // word oops. The item without a readable id is dropped, while item 5 survives its bad second
    // number.
    EXPECT_EQ(logged.errors.size(), 5u);
    EXPECT_EQ(PuxMain::GetLesson(), 3);
    EXPECT_EQ(Prefs::GetInt("sex"), 2);
    EXPECT_EQ(Prefs::GetInt("Coins"), 0);
    EXPECT_EQ(Prefs::GetString("Inventory"), "5");
    EXPECT_EQ(Prefs::GetString("curriculum.wordbuilding.cat"), "0 1");
    EXPECT_EQ(Prefs::GetString("curriculum.wordbuilding.sat"), "0 1");
    EXPECT_EQ(Prefs::GetString("curriculum.wordbuilding.error"), "");
}

TEST_F(Blob, StaysOnItsBucketWhenTheSightWordsAreDropped) {
    // Bucket 53 is taken out of the list, so level 2, which pointed at 40, becomes 1, and level 0
    // stays.
    const std::pair<const char*, int> cases[] = {{"[blevel 2][blist 12^53^40]", 1}, {"[blevel 0][blist 12^53^40]", 0}};
    for (const auto& [leaves, level] : cases) {
        read(fmt::format("[[tfdata[[lessonLevel 30]{}]]]", leaves));
        EXPECT_EQ(Prefs::GetString("bucketList"), "12|40");
        EXPECT_EQ(PuxMain::GetBucketLevel(), level) << leaves;
    }

    // Here the level points at the dropped bucket itself. The learner moves on to 40, and the game
    // and progress made in 53 start afresh.
    read("[[tfdata[[lessonLevel 30][blevel 1][bgame 3][blist 12^53^40][bprogress 1^2]]]]");
    EXPECT_EQ(BucketData::getCurrentBucketId(), 40);
    EXPECT_EQ(BucketData::getGame(), 0);
    EXPECT_EQ(BucketData::getProgress(), "");
}

TEST_F(Blob, TakesAnyTextWithoutCrashingOrLoggingTheName) {
    PlayerData::selectedPuxData->name = "Rumpelstiltskin";
    begin(15);
    Curriculum::The->Increase("a");
    PuxMain::SetBucketList({12, 40});
    PuxMain::SetBucketLevel(1);
    const std::string sound = PlayerData::DumpBraced();

    // Nesting this deep would exhaust the stack of a parser that recursed once per bracket without
    // a limit.
    read(std::string(200'000, '[') + std::string(200'000, ']'));
    read(sound.substr(0, sound.size() - 1));
    EXPECT_THAT(logged.errors, Not(IsEmpty()));
    EXPECT_THAT(logged.errors, Each(Not(HasSubstr("Rumpelstiltskin"))));

    const std::vector<std::string> damage{"[", "]", "\"", "`", "`9", " ", "-", "%", "^", "2147483647", "7", "\xFF", ""};
    // The fixed seed keeps the damaged texts the same from run to run, so a failure can be
    // repeated.
    Random::seed(1);
    for (int round = 0; round < 2000; ++round) {
        std::string blob = sound;
        for (int edits = Random::range(1, 4); edits > 0; --edits)
            blob.replace(Random::range(0, static_cast<int>(blob.size())), Random::range(0, 2), Random::pick(damage));
        read(blob);
        PlayerData::SetDataOnLogin();
        // Errors from reading damaged text are expected; those from parsing the program's own
        // output must fail the test.
        logged.errors.clear();
        IOList again;
        Braced::parseTo(again, PlayerData::DumpBraced());
        ASSERT_THAT(logged.errors, IsEmpty()) << blob;
        logged.infos.clear();
        logged.warnings.clear();
    }
}

} // namespace
} // namespace blorvy
