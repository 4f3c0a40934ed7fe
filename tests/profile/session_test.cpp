/*
 * Feeds stored profiles and lesson assignments to the learner state and checks the place, clothes,
 * game time and word practice that follow. The fixture's read loads a profile and begin starts a
 * lesson, both acting on global state that has to be reset between learners. In the resume test
 * SetDataOnLogin runs after read and turns the saved place into the one where the learner
 * continues.
 */
#include "engine/preferences.h"
#include "profile/catalog.h"
#include "support/small_course.h"

namespace blorvy {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Session = test::LearnerTest;

std::string place() {
    return fmt::format("{} {} {}", PuxMain::GetLesson(), PuxMain::GetModeI(), Curriculum::bookHalf);
}

// The field named level carries the mode, and lessonLevel the lesson. The page count is fixed at
// 6, so callers pass 3 for half of the pages and 6 for all of them.
std::string profile(int lesson, int mode, int targetPage, std::string_view props = "") {
    return fmt::format(
        "[[version 20130416][tfdata[[level {}][lessonLevel {}][targetPage {}][targetPageNum 6]]][props[{}]]]", mode,
        lesson, targetPage, props);
}

TEST_F(Session, ResumesWhereTheLearnerBelongs) {
    PlayerData::selectedPuxData->recordingEnabled = false;
    const auto bookRead = [](int lesson) { return fmt::format(R"([lstbooknum "{}"][lstbookpage "6"])", lesson); };
    // A book that was read moves the learner on if its number is that of the lesson: in mode 17 of
    // lesson 3, book 2 changes nothing but book 3 leads to lesson 4. In lessons 5 and 12 the next
    // step is another mode, 19 or 18, of the same lesson.
    const std::pair<std::string, const char*> cases[] = {{profile(3, 4, 3), "3 4 1"},
                                                         {profile(3, 6, 6), "3 6 2"},
                                                         {profile(3, 5, 3), "3 6 1"},
                                                         {profile(3, 10, 6), "3 17 1"},
                                                         {profile(3, 17, 6, bookRead(2)), "3 17 2"},
                                                         {profile(3, 17, 6, bookRead(3)), "4 3 1"},
                                                         {profile(5, 17, 6, bookRead(5)), "5 19 2"},
                                                         {profile(12, 17, 6, bookRead(12)), "12 18 2"},
                                                         {profile(7, 6, 3), "7 6 2"},
                                                         {profile(2, 4, 3), "2 2 1"},
                                                         {profile(0, 1, 3), "0 1 1"}};
    for (const auto& [blob, expected] : cases) {
        read(blob);
        PlayerData::SetDataOnLogin();
        EXPECT_EQ(place(), expected) << blob;
    }
}

TEST_F(Session, FollowsTheTeacherOnlyToALessonThatExists) {
    read(profile(3, 6, 6));
    // Lesson 500 does not exist, so the saved place stays. Lesson 21 does, and starts in mode 3
    // with the first half.
    begin(500);
    EXPECT_EQ(place(), "3 6 2");
    begin(21);
    EXPECT_EQ(place(), "21 3 1");
    EXPECT_THAT(reports, Contains("35 LESSONCHANGE_FROM_3_TO_21"));
    EXPECT_EQ(Prefs::GetInt("assesslevel"), 4);
}

TEST_F(Session, SubtitlesKoreanUnlessTheLearnerSwitchedThatOff) {
    LocaleSettings::subtitlesEnabled = true;
    PlayerData::selectedPuxData->language = "kr";
    begin(3);
    EXPECT_EQ(LocaleSettings::LANGUAGE + LocaleSettings::SUBTITLE_LANGUAGE, "enkr");
    EXPECT_TRUE(LocaleSettings::showSubtitles);
    // The choice stored on the device outranks the default for Korean once the learner comes back.
    DevicePrefs::setInt("7.showSubtitles", 0);
    comeBackTomorrow();
    EXPECT_FALSE(LocaleSettings::showSubtitles);
}

TEST_F(Session, DressesAnAvatarWhoseClothesLeftTheCatalog) {
    ASSERT_TRUE(Catalog::read(assets::text("catalog")));
    // The only item owned has no entry in the catalog, so pants01 and tshirt01 must take its
    // place.
    PlayerData::inventory = {{99999, 1}};
    begin(3);
    EXPECT_THAT(Prefs::GetIntArray("PuxClothes"),
                ElementsAre(Catalog::catalogIds["pants01"], Catalog::catalogIds["tshirt01"]));
}

TEST_F(Session, RemovesAFixedRunOfBucketsAndKeepsThePlace) {
    // The four buckets between 12 and 40 go together, so level 5, which pointed at 40, becomes
    // level 1 in the shorter list.
    read("[[tfdata[[lessonLevel 30][blevel 5][blist 12^100^20^55^56^40]]]]");
    EXPECT_THAT(PuxMain::GetBucketList(), ElementsAre(12, 40));
    EXPECT_EQ(PuxMain::GetBucketLevel(), 1);
}

TEST_F(Session, CountsEachLearnersOwnGameTime) {
    read(profile(3, 4, 3, R"([savedgametime "1500"][gtheroes "1000%5E3%5E4%5E0"])"));
    now += 20;
    // The saved total of 1500 is 500 above the heroes mark of 1000, and the 20 added to the clock
    // come on top.
    EXPECT_EQ(PlayerData::GameTimeElapsed("heroes"), 520);
    read(profile(3, 4, 3));
    // A profile without a saved time must not inherit the time of the one read before.
    EXPECT_EQ(PlayerData::GetGameTime(), 0);
    signOut();
    begin(3);
    EXPECT_EQ(PlayerData::GetGameTime(), 0);
}

TEST_F(Session, PredictsTheHeroReward) {
    read(profile(5, 4, 3, R"([savedgametime "1500"][gtheroes "1000%5E5%5E4%5E0"])"));
    PlayerData::ABUIRefreshHero();
    ASSERT_TRUE(ActivityBoardFlags::heromode);
    EXPECT_EQ(ActivityBoardFlags::heromode->ToString(), "lesson: 5 mode: 4 half: 1 show: True");
    EXPECT_EQ(PlayerData::getModeIdx(4, 1), 4);
    EXPECT_THAT(PlayerData::getModeList(69), ElementsAre(7, 17, 18));

    PuxMain::SaveLessonMode(9, 6);
    PlayerData::ABUIRefreshHero();
    EXPECT_EQ(ActivityBoardFlags::heromode->ToString(), "lesson: 9 mode: 6 half: 0 show: True");
}

TEST_F(Session, PractisesHighFrequencyWordsByDanceThenBlimp) {
    begin(12);
    EXPECT_FALSE(PlayerData::getHFWtask());
    begin(15);
    ASSERT_THAT(PlayerData::HFWTargets, ElementsAre("on", "a", "was", "is", "to"));
    EXPECT_EQ(PlayerData::getHFWtask()->gmode, "hfwdance");
    // Once each word has been danced, the task still covers all five. A blimp progress of 3 for
    // each then finishes the practice.
    for (const auto& word : PlayerData::HFWTargets) PlayerData::addHFWProgress(word, "dance");
    EXPECT_EQ(PlayerData::getHFWtask()->wordcount, 5);
    for (const auto& word : PlayerData::HFWTargets) PlayerData::setHFWProgress(word, 3, "blimp");
    EXPECT_FALSE(PlayerData::getHFWtask());
    // Enough wrong answers bring a finished word back to the dance, and that word alone.
    PlayerData::setHFWProgress("was", 4, "wrong");
    EXPECT_THAT(PlayerData::getHFWtask()->danceWords, ElementsAre("was"));
    EXPECT_EQ(PlayerData::getHFWProgress(), 1);
}

// A lesson that reads the whole book meets "a" on two of its pages, and dances it once.
TEST_F(Session, PractisesEachHighFrequencyWordOnce) {
    begin(18);
    ASSERT_THAT(PlayerData::HFWTargets, Contains("a"));
    EXPECT_EQ(std::ranges::count(PlayerData::HFWTargets, "a"), 1);
    ASSERT_TRUE(PlayerData::getHFWtask());
    EXPECT_EQ(std::ranges::count(PlayerData::getHFWtask()->danceWords, "a"), 1);
}

TEST_F(Session, KeepsTheWordPracticeOfTheSecondBookHalf) {
    // The number 26 stored with the word "is" packs several counts, among them 2 for blimp and 1
    // for wrong, as the checks below show.
    read(profile(15, 7, 6, R"([hfwtargets "15_2%5Eis%5E26%5Ea%5E0"])"));
    PlayerData::SetDataOnLogin();
    EXPECT_THAT(PlayerData::HFWTargets, ElementsAre("is", "a"));
    EXPECT_EQ(PlayerData::getHFWProgress("is", "blimp"), 2);
    EXPECT_EQ(PlayerData::getHFWProgress("is", "wrong"), 1);
    signOut();
    EXPECT_THAT(PlayerData::HFWTargets, IsEmpty());
}

} // namespace
} // namespace blorvy
