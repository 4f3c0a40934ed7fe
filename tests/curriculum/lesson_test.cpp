/*
 * Checks the curriculum's rules one at a time: which words, modes and distractors a lesson offers,
 * how answers become stored records and rewards, and how older or damaged records are taken. Most
 * cases start a lesson with begin, change a preference or word record, and then read the result
 * back through Curriculum, Prefs or the captured logs and reports. This state is static, so the
 * order of calls within a case matters: settings come before the call that works from them, and
 * targets are read after they are rebuilt.
 */
#include "curriculum/curriculum_holder.h"
#include "foundation/basics.h"
#include "support/small_course.h"

namespace blorvy {
namespace {

using C = Curriculum;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Lesson : public test::LearnerTest {
protected:
    // Start takes no mode, so the mode has to be saved before it is called.
    static void enter(const std::string& mode) {
        PuxMain::SaveLessonMode(PuxMain::GetLesson(), mode);
        C::Start();
    }
    static const C::Words& targets() { return C::GetCurrentDataSet().Right; }
};

TEST_F(Lesson, LoadsItsContentOnce) {
    begin(3);
    // A second start must neither log an error nor add to the content, which is why the letters
    // are counted after it.
    C::Start();
    EXPECT_THAT(logged.errors, IsEmpty());
    EXPECT_EQ(C::MultiLetters.size(), 55u);
    EXPECT_EQ(DataSet::Words["cat"].CloudIndex, 1);
    EXPECT_EQ(DataSet::Words["the"].ExceptionalLinks, "20");
    EXPECT_THAT(DataSet::Words["the"].Phonemes, ElementsAre("th", "e"));
    // The key in Words need not be the word itself: the entry "rhyme_cat" holds "cat".
    EXPECT_EQ(DataSet::Words["rhyme_cat"].mWord, "cat");
    EXPECT_THAT(C::GetDataSet(7).WordsWordRecognition, ElementsAre("the", "is"));
    EXPECT_TRUE(C::IsProperName("Pat"));
    EXPECT_FALSE(C::IsProperName("pat"));
}

TEST_F(Lesson, PutsAWordInTheHalfWhereItFirstStands) {
    begin(3);
    EXPECT_EQ(C::GetPageNum("the"), 1);
    EXPECT_EQ(C::GetPageNum("Cat"), 0);
    // The list below does name "a" among the words of half 2, but here its first standing decides.
    // The two calls therefore cannot replace each other.
    EXPECT_FALSE(C::IsWordInThisHalf("a", 2));
    EXPECT_THAT(C::GetWordsInThisHalf(2), ElementsAre("the", "mat", "is", "a", "map", "tap", "ship"));
    EXPECT_EQ(Prefs::GetInt("targetPage"), 3);
}

TEST_F(Lesson, AskingWhetherAModeIsLearnedStoresNoPage) {
    begin(3);
    for (const char* mode : {"wordbuilding", "wordrecognition", "vocabulary", "rhyme", "phoneme"}) {
        // Both marks are set anew for each mode, so that a write by one mode cannot be taken for
        // another's. They differ, so that a mix-up of the two keys would show as well.
        Prefs::SetInt("targetPage", 99);
        Prefs::SetInt("targetPageNum", 98);
        C::The->IsModeLearned(mode);
        EXPECT_EQ(Prefs::GetInt("targetPage"), 99) << mode;
        EXPECT_EQ(Prefs::GetInt("targetPageNum"), 98) << mode;
    }
}

TEST_F(Lesson, ValidatesAndListsModes) {
    // Each row holds the lesson, the mode asked for and the mode given. Lesson 5 turns 1 into 3,
    // the first of its modes listed below, but keeps 17, which is in that list. Even -1 gives a
    // mode of the lesson and no failure.
    const std::tuple<int, int, int> cases[] = {{0, 5, 0}, {1, 3, 1}, {1, -1, 1}, {1, 2, 2},
                                               {2, 3, 2}, {2, 1, 2}, {5, 1, 3},  {5, 17, 17}};
    for (const auto& [lesson, asked, valid] : cases) EXPECT_EQ(PuxMain::CheckModeValidity(lesson, asked), valid);
    begin(5);
    EXPECT_THAT(PuxMain::getModeList(), ElementsAre(3, 4, 6, 7, 4, 5, 6, 7, 17, 19));
    EXPECT_THAT(PuxMain::getModeList(12), ElementsAre(6, 7, 17, 18, 22));
}

TEST_F(Lesson, PlaysThreeTargetsOrTheLastFour) {
    begin(3);
    enter("wordrecognition");
    EXPECT_THAT(targets(), ElementsAre("the", "cat", "sat"));
    C::The->SetDone("cat", "wordrecognition");
    // The targets are rebuilt here. With "cat" done, four of the half's five words are left, and
    // they are played together; three would leave a single word for a round of its own.
    C::The->SetCurrentDataSet();
    EXPECT_THAT(targets(), ElementsAre("the", "sat", "on", "a"));
    EXPECT_TRUE(C::The->IsWordWedgeMode());
    enter("rhyme");
    EXPECT_THAT(targets(), ElementsAre("cat", "mat"));
}

TEST_F(Lesson, SaysWhenItHasNoRhymesForThisHalf) {
    begin(3);
    enter("rhyme");
    // This is logged as information and not as an error: entering the mode still gives targets,
    // "cat" and "mat" in the case above.
    EXPECT_THAT(logged.infos, testing::Contains(testing::EndsWith("No rhyme mode in Lesson 3, book half 1!")));
}

TEST_F(Lesson, AlwaysHasSomethingToReplay) {
    begin(3);
    enter("wordbuilding");
    C::The->SetModeLearned("wordbuilding");
    // The third target may be any of three words, so a single rebuild would prove little. Twenty
    // show that a learned mode keeps offering three targets.
    for (int replay = 0; replay < 20; ++replay) {
        C::The->SetCurrentDataSet();
        ASSERT_THAT(targets(), UnorderedElementsAre("cat", "sat", testing::AnyOf("the", "on", "a")));
    }
}

TEST_F(Lesson, OffersFairDistractorsAndRelaxesWhenTheyAreTooFew) {
    begin(5);
    EXPECT_THAT(C::The->GetValidDistractors("a"), ElementsAre("o", "i"));
    EXPECT_THAT(C::The->GetValidDistractors("t"), ElementsAre("c", "b", "s", "z"));
    // Of these five, the sound asked for, "ch" and the second "s" are left out, which leaves "th"
    // and "s".
    C::The->CurrentDataSet.Distractors = {"sh", "th", "ch", "s", "s"};
    EXPECT_THAT(C::The->GetValidDistractors("sh"), ElementsAre("th", "s"));
    enter("wordbuilding");
    EXPECT_THAT(C::The->GetValidDistractors("cat", 0), ElementsAre("b", "d", "z"));
    // Position 7 lies past the three letters of "cat" and gives an empty list.
    EXPECT_THAT(C::The->GetValidDistractors("cat", 7), IsEmpty());
}

TEST_F(Lesson, CountsAnswersInARowAndReportsThem) {
    begin(3);
    // Drops what starting the lesson may have reported, so that the list below holds the answers
    // alone.
    reports.clear();
    C::The->Increase("a");
    // The wrong answer starts the row again. Without that, the second Increase after it would be
    // the third right answer and return true already; as it is, the third does.
    C::The->Decrease("a");
    EXPECT_FALSE(C::The->Increase("a"));
    EXPECT_FALSE(C::The->Increase("a"));
    EXPECT_TRUE(C::The->Increase("a"));
    // A wrong answer after the full row does not take it back: the record still ends in 3.
    C::The->Decrease("a");
    EXPECT_FALSE(C::The->Increase("q"));
    EXPECT_EQ(Prefs::GetString("curriculum.phoneme.a"), "1 3");
    // The answer that fills the row is reported as "7 a" in place of "8 a 1", and "q" is not
    // reported at all.
    EXPECT_THAT(reports, ElementsAre("8 a 1", "8 a 0", "8 a 1", "8 a 1", "7 a", "8 a 0"));
}

TEST_F(Lesson, StoresNothingWhileABucketIsPlayed) {
    begin(3);
    // The bucket is set after begin and before the answer. The same answer outside a bucket does
    // leave a record, as the case above shows.
    PuxMain::SetBucketList({12});
    PuxMain::SetBucketLevel(0);
    C::The->Increase("a");
    EXPECT_EQ(Prefs::GetString("curriculum.phoneme.a"), "");
}

TEST_F(Lesson, TakesALetterThroughItsRewardsAndStoresThemWithTheScene) {
    begin(1);
    // The holder has to be in the scene before it is left, since the stored records are read only
    // after the change of scene.
    scene::spawn<CurriculumHolder>();
    for (int answers = 0; answers < 3; ++answers) C::The->Increase("B");
    EXPECT_THAT(C::The->GetEarned(), ElementsAre("B"));
    C::The->SetRewarded();
    EXPECT_THAT(C::The->GetEarned(), IsEmpty());
    // The lower-case letter finds the record of "B". Each step moves the letter on: rewarding
    // empties the earned list, and painting empties the rewarded one.
    C::The->SetPainted("b");
    EXPECT_THAT(C::The->GetRewarded(), IsEmpty());
    EXPECT_THAT(C::The->GetPainted(), ElementsAre("B"));
    C::The->SetTrophied();
    C::SetLessonCheckDone();
    scene::load("empty");
    engine::step();
    EXPECT_TRUE(C::storedRecord("capital", "B").IsPainted());
    EXPECT_TRUE(C::storedRecord("capital", "B").IsLessonTest());
}

TEST_F(Lesson, LeavesNoUnsavedRewardToTheNextChild) {
    begin(3);
    C::The->Increase("a");
    // No change of scene lies between the answer and signing out, so the count is still unsaved
    // and has to be dropped here.
    signOut();
    begin(3);
    EXPECT_EQ(C::The->GetProgressCount("a"), 0);
}

TEST_F(Lesson, MastersWordsWhoseSoundsAreMastered) {
    LocaleSettings::autoPopulatingMasteredLetterSounds = true;
    begin(3);
    C::The->Increase("a");
    // Each sound gets one right answer, one wrong and then three right, so a slip on the way does
    // not keep it from being mastered.
    for (const char* sound : {"m", "a", "t"})
        for (const bool right : {true, false, true, true, true}) C::SetMastered(sound, "", 0, right);
    C::The->Increase("a");
    C::The->IsModeLearned("wordbuilding");
    EXPECT_FALSE(C::The->IsDone("mat", "wordbuilding"));

    // In the first half "mat" stayed undone although its sounds were mastered, as it stands in the
    // second. Moving the book there is what lets it be mastered.
    Prefs::SetInt("bookhalf.3", 2);
    reports.clear();
    // Asked twice, but reported once: a word already mastered is not mastered again.
    for (int asked = 0; asked < 2; ++asked) C::The->IsModeLearned("wordbuilding");
    EXPECT_THAT(reports, ElementsAre("7 mat automastered"));
    PlayerData::DebugClearProgress(3, false);
    EXPECT_EQ(Prefs::GetString("curriculum.phoneme.a"), "469762048 0");
}

TEST_F(Lesson, AWordWithoutSoundsIsMasteredInTheSecondHalfAlsoWhileSoundsAreNotCounted) {
    LocaleSettings::autoPopulatingMasteredLetterSounds = false;
    begin(3);
    C::The->Increase("a");
    // With no sounds left, there is none that could be unmastered, so the word counts as mastered
    // even with the setting off.
    DataSet::Words["mat"].Phonemes.clear();
    Prefs::SetInt("bookhalf.3", 2);
    reports.clear();
    C::The->IsModeLearned("wordbuilding");
    EXPECT_THAT(reports, ElementsAre("7 mat automastered"));
}

TEST_F(Lesson, ResumesALetterCheckButNeverTakesADamagedOneAsPassed) {
    begin(1);
    L1L2Progress check = C::GetL1L2Progress();
    check.SetProgress("B", true);
    check.SetProgress("C", false);
    C::SetL1L2Progress(check);
    // The counts stand at the places of their targets: B's right answer is the second number of
    // "ca", C's wrong one the third of "wa". Together they make the 2 answers below.
    EXPECT_EQ(Common::DecodeBase64(Prefs::GetString("ltestl1l2")),
              R"({"key":{"targets":["A","B","C"],"count":3},"ca":[0,1,0],"wa":[0,0,1]})");
    EXPECT_EQ(C::GetL1L2Progress().answers(), 2);

    // The first record gives its key as plain text and passes, even with one right and one wrong
    // for B. The second is all right answers, but for other letters, so it does not pass for
    // "ABC". The last two have fields of the wrong kind or no JSON at all.
    const std::pair<const char*, bool> cases[] = {{R"({"key":"ABC","ca":[2,1,3],"wa":[1,1,1]})", true},
                                                  {R"({"key":"DEF","ca":[3,3,3],"wa":[0,0,0]})", false},
                                                  {R"({"key":{"targets":7},"ca":"x"})", false},
                                                  {"damaged", false}};
    for (const auto& [record, isCompleted] : cases) {
        Prefs::SetString("ltestl1l2", Common::EncodeBase64(record));
        EXPECT_EQ(C::IsLessonCheckCompleted("ABC"), isCompleted) << record;
        // Whatever was stored, the check that comes back is for the letters of now.
        EXPECT_EQ(C::GetL1L2Progress().targets, "ABC") << record;
    }
}

TEST_F(Lesson, BringsTheLettersOfAnOlderProfileToItsStep) {
    read("[[version 1][tfdata[[level 1][lettermode 17][lessonLevel 1]]]"
         "[curriculum[3[1[0 1][1 1][2 1][3 1][4 1][5 1]]]]]");
    PlayerData::selectedPuxData->workbookEnabled = true;
    // The profile's text and the workbook setting must both be in place before this call, after
    // which the letter step is asked for.
    PlayerData::SetDataOnLogin();
    EXPECT_EQ(C::GetSublesson(), 1);
    EXPECT_EQ(C::GetLetterMode(), C::eLessonTest);
}

TEST_F(Lesson, OffersTheGameShowOfWhereTheLearnerIs) {
    // Lesson 4 has no story to offer and gives an empty list.
    const std::pair<int, std::vector<int>> cases[] = {{1, {3}}, {2, {6}}, {4, {}}, {6, {3}}, {69, {16}}};
    for (const auto& [lesson, stories] : cases) {
        PuxMain::SetLesson(lesson);
        EXPECT_EQ(C::GetSGSStories(), stories) << lesson;
    }
    EXPECT_THAT(C::GetSGSQuestions(0, 0, 5, -1), ElementsAre("1_a", "5", "11", "17", "22"));
    EXPECT_THAT(C::GetSGSQuestions(11, 1, 5, -1), IsEmpty());
}

} // namespace
} // namespace blorvy
