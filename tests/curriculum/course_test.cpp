// Whole lessons, played through the library alone as the scenes would play them.

#include "support/lesson_player.h"

namespace blorvy {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// The cases share static state such as PlayerData, Prefs and C::The, so each starts its lesson
// with begin before asking anything of the curriculum.
class Course : public test::LessonPlayer {};

// Each row is played four times, and neither sleeps nor updates may change the modes. Lesson 3
// shows what the language adds: for "es" an 8 comes before each 4 and a 9 between each 6 and 7,
// while the rest keeps its order.
TEST_F(Course, RunsTheModesOfALessonInOrder) {
    const std::tuple<const char*, bool, int, std::vector<int>> cases[] = {
        {"en", false, 3, {3, 4, 6, 7, 4, 5, 6, 7, 17}},
        {"es", false, 3, {3, 8, 4, 6, 9, 7, 8, 4, 5, 6, 9, 7, 17}},
        {"es", true, 5, {3, 8, 4, 6, 9, 7, 8, 4, 5, 6, 9, 7, 10, 17, 19}},
        {"es", false, 7, {6, 7, 17}},
        {"en", false, 20, {6, 7, 17, 18, 22}},
        {"en", false, 69, {6, 7, 17, 18}}};
    for (const auto& [language, hasWorkbook, lesson, modes] : cases) {
        for (const auto& [sleeps, updates] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            SCOPED_TRACE(fmt::format("{} lesson {} sleeps {} updates {}", language, lesson, sleeps, updates));
            // Signing out first keeps the progress of the last round from shortening this one. The
            // language and workbook are set between this and begin, so that the lesson starts with
            // them.
            signOut();
            PlayerData::selectedPuxData->language = language;
            PlayerData::selectedPuxData->workbookEnabled = hasWorkbook;
            begin(lesson);
            EXPECT_THAT(playLesson(sleeps, updates), ElementsAreArray(modes));
        }
    }
}

TEST_F(Course, RunsBothAlphabetsWithAndWithoutTheWorkbook) {
    // Without the workbook the 1 after each group of letters drops out, as "ABC014" becomes
    // "ABC04", but the closing "1111115" of lesson 2 stays whole.
    const std::tuple<int, bool, const char*> cases[] = {
        {1, true, "2ABC014 DEF0142 GHI014 JKL0142 MNO0142 PQR014 STU0142 VWX014 YZ014235"},
        {1, false, "2ABC04 DEF042 GHI04 JKL042 MNO042 PQR04 STU042 VWX04 YZ04235"},
        {2, true, "2abc014 def0142 ghi014 jkl0142 mno0142 pqr014 stu0142 vwx014 yz01423 1111115"},
        {2, false, "2abc04 def042 ghi04 jkl042 mno042 pqr04 stu042 vwx04 yz0423 1111115"}};
    for (const auto& [lesson, hasWorkbook, steps] : cases) {
        for (const bool sleeps : {false, true}) {
            signOut();
            PlayerData::selectedPuxData->workbookEnabled = hasWorkbook;
            begin(lesson);
            EXPECT_EQ(playAlphabet(sleeps), steps) << "sleeps " << sleeps;
        }
    }
}

TEST_F(Course, AsksBothLevelChecksOfALevelAndSparesOtherStories) {
    begin(12);
    // A record of lesson 3's story, which playing lesson 12 must leave as it is.
    Prefs::SetString("curriculum.story.3", "1 1");
    EXPECT_THAT(playLesson(), ElementsAre(6, 7, 17, 18, 22));
    EXPECT_EQ(Prefs::GetString("curriculum.story.3"), "1 1");
    PlayerData::DebugClearProgress(12, false);
    begin(20);
    EXPECT_FALSE(C::The->IsModeLearned("levelcheck"));
    EXPECT_FALSE(C::The->IsModeLearned("prelevelcheck"));
    EXPECT_FALSE(C::The->IsDone("the", "wordrecognition"));
}

TEST_F(Course, CreditsTheModesThatItSkips) {
    begin(3);
    // No answer is given in this case, yet "1^0" is counted under l3 and m4, so the credit comes
    // from these calls and not from play.
    C::The->SetModeLearned("phoneme");
    C::The->fasttrackLesson();
    C::The->Transition();
    EXPECT_EQ(PuxMain::GetModeS(), "wordrecognition");
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "movie_trans_from_rhyme");
    EXPECT_EQ(AnswerCount::GetInstance().GetString(), R"({"l3":{"m4":"1^0"}})");
}

TEST_F(Course, LeavesAGameForTheAwardThenTheNextModeThenTheNextLesson) {
    // The change of lesson writes into the same variable that destination reads, so one comparison
    // covers scenes and lessons alike.
    LearnerHooks::ChangeLessonLearned.connect([] { LoaderSceneFlags::mTargetScene = "next lesson"; });
    const auto destination = [] {
        leaveGame(true);
        return LoaderSceneFlags::mTargetScene;
    };
    begin(3);
    EXPECT_EQ(destination(), "ActivityBoard");
    // Three right answers in a row for each of the three sounds make the award due. Once
    // SetRewarded is called, the same way out leads on to the next mode.
    for (const char* sound : {"a", "a", "a", "t", "t", "t", "c", "c", "c"}) C::The->Increase(sound);
    EXPECT_EQ(destination(), "movie_award");
    C::The->SetRewarded();
    EXPECT_EQ(destination(), "movie_trans_from_phoneme");
    C::The->Increase("", "lessoncheck");
    EXPECT_EQ(destination(), "next lesson");
}

} // namespace
} // namespace blorvy
