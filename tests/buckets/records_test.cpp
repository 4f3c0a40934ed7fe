#include "curriculum/curriculum_data.h"
#include "curriculum/round_items.h"
#include "curriculum/story_folders.h"
#include "learner_fixture.h"

namespace blorvy::test {
namespace {

using Records = NewLearner;

TEST_F(Records, EveryFlagBitSurvivesAndThePatchCompletesWordBuilding) {
    CurriculumData record;
    for (int bit = 0; bit < 32; ++bit) {
        record.SetFlags(1u << bit, false);
        EXPECT_EQ(record.GetFlags(), bit < 29 ? 1u << bit : 0u) << bit;
    }
    record.SetFlags(0x1);
    EXPECT_EQ(record.GetFlags(), 0x3C439u);
    record.RemoveFlagsPatch();
    EXPECT_EQ(record.GetFlags(), 0x1u);

    record.SetFlags(~0u);
    const std::pair<int, std::uint32_t> groups[] = {{1, 0x1307},    {4, 0x1C000438}, {5, 0x39C0},
                                                    {7, 0x3E01307}, {8, 0xFC000},    {9, 0x100000}};
    for (const auto& [mode, bits] : groups) EXPECT_EQ(record.GetFlags(mode), bits) << mode;
}

TEST_F(Records, ModesUseTheirOwnFlags) {
    const std::tuple<int, std::uint32_t, bool> cases[] = {
        {3, 0x1, true},      {7, 0x1, false},       {4, 0x20, true},        {5, 0x100, true}, {8, 0x10000, true},
        {9, 0x100000, true}, {17, 0x400000, false}, {22, 0x2000000, false}, {11, 0, false}};
    for (const auto& [mode, bits, learned] : cases) {
        CurriculumData record;
        record.SetEarned(mode, true);
        EXPECT_EQ(record.GetFlags(), bits) << mode;
        EXPECT_EQ(record.IsLearned(mode), learned) << mode;
    }
}

TEST_F(Records, ProgressIsStoredAndDamagedFieldsReadAsZero) {
    CurriculumData record;
    record.Init("cat", {"256", "1.7"});
    record.Save("rhyme");
    EXPECT_EQ(Prefs::GetString("curriculum.rhyme.cat"), "256 1");
    record.Read("cat", {"3", "256", "250"});
    EXPECT_EQ(record.Dump(), "256 2");
    record.Init("cat", {"x", "2"});
    EXPECT_EQ(record.Dump(), "0 2");
    record.Init("cat", {"256", "1e30"});
    EXPECT_EQ(record.Dump(), "256 0");
}

TEST_F(Records, NamesAreToldByTheirSpelling) {
    for (const char* name : {"Sam", "The", "Mr."}) EXPECT_TRUE(Word::isName(name)) << name;
    for (const char* other : {"", "I", "OK", "Miss", "Sam's", "sam"}) EXPECT_FALSE(Word::isName(other)) << other;
    EXPECT_EQ(DataSet::getWord("hippopotamus").Links, "0123456789:;");
    EXPECT_EQ(QZ_Consts::getDisplayedName("sgc_showtime"), "Sgc_Showtime");
    EXPECT_EQ(QZ_Consts::getDisplayedName("letterpool"), "Pool");
}

TEST_F(Records, ALessonGroupsRhymesAndAReinforcementLessonDrillsItsFrequentWords) {
    const DataSet& lesson = DataSet::addDataSet({.index = 7,
                                                 .wordsAltRhyme = "cat _at hat  mat _ig big",
                                                 .wordsWordRecognition = "hit the for the",
                                                 .storyNewWords = "a, b"});
    EXPECT_EQ(lesson.RhymeRoots, (List{"_at", "_ig"}));
    EXPECT_EQ(lesson.RhymeGroups.at("_at"), (List{"hat", "mat"}));
    EXPECT_EQ(lesson.WordsWordRecognition, (List{"the", "for"}));
    EXPECT_EQ(lesson.Flags, DataSet::eRFLesson);
    EXPECT_EQ(lesson.StoryNewWords, (List{"a", "b"}));
    EXPECT_EQ(lesson.Wrong, List{""});
    EXPECT_TRUE(lesson.PhonemeArray.empty());

    DataSet::addDataSet({.index = 9, .wordsWordRecognition = "the log"});
    EXPECT_EQ(DataSet::HFWlessons.at("the"), 7);
    EXPECT_EQ(DataSet::findLesson("log", 6), 9);
    EXPECT_EQ(DataSet::findLesson("log", 4), -1);
}

TEST_F(Records, ABookHalfWithoutWordsToBuildIsFlagged) {
    const std::pair<const char*, int> cases[] = {{"#1 a #2 a #3 a #4 cat", DataSet::eNoWB1},
                                                 {"#1 a #2 cat #3 a #4 a", DataSet::eNoWB2},
                                                 {"#1 cat #2 cat", 0},
                                                 {"#1 a", DataSet::eNoWB2},
                                                 {"", 0}};
    for (const auto& [story, flags] : cases) {
        DataSet& lesson = DataSet::addDataSet({.index = 4, .wordsWordBuilding = "cat"});
        lesson.convertstorywords(story);
        EXPECT_EQ(lesson.Flags, flags) << story;
    }
}

TEST_F(Records, SecondGradeOrderGoesBothWays) {
    EXPECT_EQ(DataSet::getSgcLevelIdx(73), 91);
    for (int lesson = 69; lesson <= 98; ++lesson)
        EXPECT_EQ(DataSet::getSgcLevelIdx(DataSet::getSgcLevelIdx(lesson), true), lesson);
}

TEST_F(Records, AMissingWordOrPhonemeIsLoggedAndAnsweredWithNothing) {
    EXPECT_EQ(DataSet::GetPhonemeNum("zebra"), 0);
    EXPECT_EQ(DataSet::GetPhoneme("pan", 3), "");
    EXPECT_EQ(DataSet::GetPostFixSfx("qqq"), "");
    EXPECT_EQ(std::exchange(log.errors, {}).size(), 3u);
}

TEST_F(Records, APieceFindsTheFamilyThatFitsItsPlaceAndLesson) {
    const struct {
        const char* piece;
        bool first, last;
        int lesson;
        const char* opening; // of the family; "" for none
        std::size_t size;
    } cases[] = {{"Sh_big", false, false, 20, "sh", 7},
                 {"uir", false, false, 42, "ar", 5},
                 {"ing", false, true, 40, "ing", 8},
                 {"ing", false, true, 75, "s_sfx", 16},
                 {"ed", false, true, 40, "s_sfx", 13},
                 {"ed", true, false, 40, "", 0},
                 {"mis", true, false, 65, "mis", 4},
                 {"mis", true, false, 75, "mis", 7},
                 {"st", true, false, 30, "fl", 20},
                 {"st", false, false, 30, "", 0},
                 {"*box", true, false, 50, "*mail", 38},
                 {"*Nell", true, false, 69, "*Dorv", 13},
                 {"*Nell", true, false, 68, "*mail", 38},
                 {"*Nell", true, false, 50, "*Dorv", 18},
                 {"", true, true, 68, "", 0}};
    for (const auto& row : cases) {
        const List family = DataSet::getWordList(row.piece, row.first, row.last, row.lesson).value_or(List{});
        EXPECT_EQ(family.size(), row.size) << row.piece << row.lesson;
        EXPECT_EQ(family.empty() ? "" : family[0], row.opening) << row.piece << row.lesson;
    }
}

TEST_F(Records, DistractorsNeverSoundOrLookLikeTheTarget) {
    const List candidates{"B", "b", "d", "D", "k", "m"};
    EXPECT_EQ(GetValidDistractors(candidates, {"b", "c"}, 3), (List{"D", "m"}));
    EXPECT_EQ(GetValidDistractors(candidates, {"b", "c"}, 4), List{"m"});
    EXPECT_EQ(GetValidDistractors(candidates, {"b"}, 6), candidates);
    EXPECT_EQ(GetValidDistractors(candidates, {"b"}, 9), List{});
}

TEST_F(Records, APickEchoesAWordOrAPieceButNotALetterTarget) {
    EXPECT_EQ(QuestManagerGameTarget(std::make_shared<TargetObject>("A", "A", "M_A", 3, 0), true).SfxUrl, "");
    EXPECT_EQ(QuestManagerGameTarget(std::make_shared<PhonemeObject>("a", "a", "M_a 1"), true).SfxUrl, "M_a 1");
}

TEST_F(Records, LessonsHaveStoryFoldersAndWordsHaveSongs) {
    const std::pair<int, const char*> folders[] = {{0, ""},      {1, "abcupper"}, {49, "dorv"},
                                                   {69, "gift"}, {70, "panvid"},  {-1, "panvid"}};
    for (const auto& [lesson, folder] : folders) EXPECT_EQ(StoryFolders::GetStoryPath(lesson - 5), folder);
    EXPECT_EQ(DataSet::danceWords().size(), 198u);
    EXPECT_EQ(DataSet::danceWords().at("three"), "27_sw_one_two_three_01a");
    EXPECT_EQ(DataSet::danceWords().at("did"), "10_wb_did_02b");
}

} // namespace
} // namespace blorvy::test
