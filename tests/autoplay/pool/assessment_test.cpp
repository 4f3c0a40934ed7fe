/*
 * Plays the tests held in the assessment scene and checks where they leave the learner: the next
 * scene, the lesson, the bucket list and the stored preferences. A scenario prepares flags and
 * records, enters, gives the answers that matter, and lets nextScene play out the rest until
 * another scene is loading. The splash clip follows an answer, so its count stands for the number
 * of answers. Clips are counted over the whole run, which lets a resumed test be told from one
 * that began again.
 */
#include "autoplay/pool/pool_fixture.h"
#include "engine/text.h"

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using PoolTest = AtThePool;

Options newLearner() {
    return {.prepare = [] { Prefs::SetInt("introstate", QZ_Consts::INTROSTATE_ASSESSMENT); }};
}

/// The group of letters that is being learned has been won, painted and practised.
void readyForLetterCheck() {
    // Each stored record is read, changed and saved, which keeps its other fields. The lesson test
    // is left undone, because that is what the letter check has still to settle.
    for (const char* letter : {"A", "B", "C"}) {
        CurriculumData record = Curriculum::storedRecord("capital", letter);
        record.Progress = 3;
        record.SetLetterDone(true);
        record.SetLessonTest(false);
        record.SetTransition(false);
        record.Save("capital");
    }
}

TEST_F(PoolTest, TenWrongAnswersPlaceANewLearnerAtLessonOne) {
    enter(newLearner());
    ASSERT_TRUE(reachQuestion());
    tap("pause");
    // The placement cannot be quit from its pause screen; the next scenario leaves it by logging
    // out instead.
    EXPECT_FALSE(child().button("quit"));
    tap("play");
    // No answers are given here: the player misses on purpose while the lesson is 0, and nextScene
    // lets it do so until the placement ends.
    EXPECT_EQ(nextScene(), "movie_lesson_intro");
    EXPECT_EQ(timesHeard("splash"), 10);
    EXPECT_EQ(std::pair(PuxMain::GetLesson(), PuxMain::GetModeI()), std::pair(1, 1));
    EXPECT_EQ(Prefs::GetInt("introstate"), 30);
}

TEST_F(PoolTest, ThePlacementResumesAfterALogOutAndFindsLessonThree) {
    enter(newLearner());
    answer(true, 3);
    tap("pause");
    tap("logout");
    tap("yes");
    // Waiting for the start screen first proves that the learner really signed out, before the
    // assessment is looked for again.
    ASSERT_TRUE(run->playUntilScene("StartScreen"));
    ASSERT_TRUE(run->playUntilScene("assessment"));
    answer(true, 2);
    EXPECT_TRUE(hear("cnumbers_2", 10));
    // The right answers add up across the log-out, 3 + 2 + 5 = 10, and ten misses then end the
    // placement.
    answer(true, 5);
    answer(false, 10);
    EXPECT_EQ(nextScene(), "movie_lesson_intro");
    EXPECT_EQ(std::pair(PuxMain::GetLesson(), PuxMain::GetModeI()), std::pair(3, 3));
}

TEST_F(PoolTest, AChildWhoKnowsEverythingIsCongratulatedAndSignedOut) {
    // Needed because the player would otherwise miss every question while the lesson is 0.
    PoolPlayer::answersRight = [] { return true; };
    enter(newLearner());
    ASSERT_TRUE(run->playUntil([] { return LoginFlags::cameFromAssessment; }));
    EXPECT_EQ(timesHeard("splash"), 104);
    EXPECT_EQ(PuxMain::GetLesson(), 70);
    EXPECT_EQ(nextScene(), "StartScreen");
    // Watching touches nothing, so the notice is not played past before it has been seen and
    // heard.
    EXPECT_TRUE(run->watchUntil([&] { return child().text("Congratulations").has_value(); }, 20));
    EXPECT_TRUE(run->watchUntil([&] { return timesHeard("course_finished_levelup") == 1; }, 20))
        << "the notice is said to a child who cannot read it";
    EXPECT_THAT(run->report().scenes, testing::Not(testing::Contains("movie_lesson_intro")));
    // Said once the learner has signed out, the notice is still listened to.
    EXPECT_THAT(run->report().heard, testing::IsEmpty());
}

TEST_F(PoolTest, AFailedLevelTestLeadsToItsBuckets) {
    enter({.lesson = 39, .mode = Curriculum::eLevelTest, .accuracy = 0});
    EXPECT_EQ(nextScene(), "ActivityBoard");
    EXPECT_EQ(timesHeard("splash"), 21);
    // The order of the buckets is checked as well as their numbers.
    EXPECT_THAT(PuxMain::GetBucketList(), ElementsAre(12, 16, 15, 17, 18, 14, 19));
    EXPECT_NE(Prefs::GetString("assessallsave"), "");
}

TEST_F(PoolTest, TheLastLevelTestEndsTheCourseAndLeavesNoCopy) {
    enter({.lesson = 69, .mode = Curriculum::eLevelTest});
    ASSERT_TRUE(run->playUntil([] { return LoginFlags::cameFromAssessment; }));
    EXPECT_EQ(Prefs::GetString("assessallsave"), "");
    EXPECT_EQ(nextScene(), "StartScreen");
}

TEST_F(PoolTest, APreLevelTestMovesAnAbleChildUp) {
    enter({.lesson = 20, .mode = Curriculum::ePreLevelTest});
    // Ten right answers are enough: nextScene leaves any further questions to the player, which
    // misses while IsPreLevelCheck is set.
    answer(true, 10);
    EXPECT_EQ(nextScene(), "movie_lesson_intro");
    EXPECT_EQ(PuxMain::GetLesson(), 29);
}

/// A lesson and a test that asks for words with endings, contractions or possessives, each in a sentence of its own.
class SentencesOfTheLastLevels : public AtThePool, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SentencesOfTheLastLevels, AskASpanishChildInSpanishForTheEnglishWord) {
    const auto [lesson, mode] = GetParam();
    enter({.lesson = lesson, .mode = mode, .language = "es"});
    EXPECT_NE(nextScene(), "");
    std::vector<std::string> asked;
    // The part of the path before the first slash names the language folder, so "sfx_es/..." is
    // kept as "sfx_es".
    for (const std::string& clip : run->clips())
        if (text::contains(clip, "new_assessment_level1")) asked.push_back(clip.substr(0, clip.find('/')));
    // Each also passes on an empty list, so the number of sentences is checked first.
    EXPECT_GE(asked.size(), 4u);
    EXPECT_THAT(asked, testing::Each("sfx_es"));
    EXPECT_THAT(run->report().heard, testing::IsEmpty());
}

// The lesson number becomes the end of the test's name, so the rows need different lessons.
INSTANTIATE_TEST_SUITE_P(Lessons, SentencesOfTheLastLevels,
                         testing::Values(std::pair(58, int(Curriculum::ePreLevelTest)),
                                         std::pair(69, int(Curriculum::eLevelTest))),
                         [](const auto& row) { return std::to_string(row.param.first); });

TEST_F(PoolTest, TheLetterCheckResumesAndIsPassedAtAnyScore) {
    enter({.lesson = 1, .accuracy = 0, .prepare = readyForLetterCheck});
    ASSERT_TRUE(PoolFlags::IsLessonCheck);
    answer(true, 2);
    tap("pause");
    tap("quit");
    ASSERT_TRUE(run->watchUntil([] { return scene::name() != "assessment"; }));
    EXPECT_FALSE(PoolFlags::IsLessonCheck);

    comeBack();
    EXPECT_NE(nextScene(), "");
    // Three questions for each of three letters make nine, two answered before quitting and seven
    // after, so none is asked again.
    for (const char* letter : {"a", "b", "c"})
        EXPECT_EQ(timesHeard(std::string("letternames/c_") + letter), 3) << letter;
    EXPECT_TRUE(Curriculum::storedRecord("capital", "C").IsLessonTest());
}

TEST_F(PoolTest, AStoredLetterCheckWithTooManyAnswersStartsAfresh) {
    enter({.lesson = 1, .prepare = [] {
               readyForLetterCheck();
               // 4 + 3 + 3 = 10 answers are more than the nine that the check asks for, three to a
               // letter, so this progress cannot be resumed.
               Curriculum::SetL1L2Progress({.targets = "ABC", .right = {4, 3, 3}});
           }});
    ASSERT_TRUE(PoolFlags::IsLessonCheck);
    EXPECT_NE(nextScene(), "");
    EXPECT_EQ(timesHeard("splash"), 9);
}

TEST_F(PoolTest, BackToSchoolStartsBucketsForWhatWasForgotten) {
    enter({.lesson = 40, .prepare = [] { PoolFlags::IsBtS = PoolFlags::IsAssessment = true; }});
    // The same 21 misses and the same buckets as for the failed level test, but the lesson stays
    // where it was.
    answer(false, 21);
    EXPECT_EQ(nextScene(), "ActivityBoard");
    EXPECT_THAT(PuxMain::GetBucketList(), ElementsAre(12, 16, 15, 17, 18, 14, 19));
    EXPECT_EQ(Prefs::GetString("drilldown"), "2");
    EXPECT_EQ(PuxMain::GetLesson(), 40);
}

TEST_F(PoolTest, TheEndOfYearTestComesBeforeALetterCheckAndMovesTheChildUp) {
    enter({.lesson = 1, .accuracy = 0, .prepare = [] {
               readyForLetterCheck();
               Prefs::SetString("eoystartlevel", "1");
               PoolFlags::IsEoY = PoolFlags::IsAssessment = true;
           }});
    // The letters are ready for their check, yet the end of year test goes first.
    EXPECT_FALSE(PoolFlags::IsLessonCheck);
    answer(true, 10);
    EXPECT_EQ(nextScene(), "movie_lesson_intro");
    EXPECT_EQ(PuxMain::GetLesson(), 3);
    EXPECT_EQ(Prefs::GetString("eoystartlevel"), "");
}

} // namespace
} // namespace blorvy::autoplay
