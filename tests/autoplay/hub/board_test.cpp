/*
 * Drives the activity board with a scripted child and checks what it offers, where its pictures
 * lead, how reward time runs, and what a tester may do that a child may not. Each test builds its
 * own Run, enters the board, changes lesson, mode, bucket or flags, and then reads the buttons,
 * clips, preferences and recorded frame. Some changes are picked up by the open board after a
 * short watch, while for others the test opens the board again. The drawing tests compare the
 * recorded frame with what the asset names find now, or with a freshly opened board.
 */
#include "autoplay/hub/hub_scenario.h"
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/gui.h"
#include "foundation/assets.h"
#include "foundation/locale.h"
#include "hub/activity_board.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

namespace blorvy::autoplay {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

/// Taps each activity of both pages in turn: "name>scene".
Texts tryEveryActivity(Run& run) {
    Texts found;
    for (const bool secondPage : {false, true}) {
        // Page one ends when the index passes its last name. Page two also ends at once if there
        // is no "right" button, and it is turned to again for each index, so an activity must
        // bring the child back to page one before the next turn.
        for (size_t i = 0; !secondPage || run.child().button("right"); ++i) {
            if (secondPage) tap(run, "right", 1.5f);
            // Read anew on each turn, so the index is checked against what the board offers at
            // that moment.
            const Texts names = activities(run);
            if (i >= names.size()) break;
            run.child().tapButton(names[i]);
            found.push_back(names[i] + ">" + nextScene(run, 1));
        }
    }
    return found;
}

// Must return void, since ASSERT_TRUE returns from the function it stands in. A failure here
// therefore leaves this helper but not the test that called it.
void goTo(Run& run, int lesson, int mode) {
    placeInLesson(lesson);
    placeInMode(mode, 0);
    ASSERT_TRUE(open(run, "ActivityBoard"));
}

// The run is in Spanish, yet the expected names are English: the buttons keep their names whatever
// language is shown.
TEST(Board, OffersEachModesActivitiesAndOpensTheirScenes) {
    autoplay::Run run({.scene = "ActivityBoard", .language = "es", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    const Texts practice{"pool>assessment",        "bounce>MotionReading", "snowboard>Snowboard", "dog run>dogrun",
                         "four square>foursquare", "go-kart>gokart_02",    "bike>bicyclegame"};
    Texts vocabulary = practice;
    // Drops "bounce", the second entry; mode 8 offers the other six in the same order.
    vocabulary.erase(vocabulary.begin() + 1);
    const std::tuple<int, int, Texts> rows[] = {
        {3, 4, practice},
        {3, 8, vocabulary},
        {3, 9, {"pool>assessment"}},
        {3, 7, {"story bot>movie_storybot_pump"}},
        {13, 7, {"dance>DanceStudio"}},
        {3, 10, {"workbook>Workbook"}},
        {3, 17, {"lesson check>Rewardroom"}},
        {12, 18, {"level check>assessment"}},
        {12, 22, {"pre-level check>assessment"}},
    };
    for (const auto& [lesson, mode, expected] : rows) {
        goTo(run, lesson, mode);
        EXPECT_EQ(tryEveryActivity(run), expected) << "lesson " << lesson << ", mode " << mode;
        // Reads the flag and clears it, so one row cannot pass it on to the next. "pool" opens the
        // assessment scene too but must leave the flag false; of these rows, modes 18 and 22 must
        // set it.
        EXPECT_EQ(std::exchange(PoolFlags::IsAssessment, false), mode >= 18) << mode;
    }
    EXPECT_THAT(DanceStudioFlags::HFWwords, testing::Not(IsEmpty()));

    goTo(run, 13, 7);
    // Once all target words have progress under "dance", the same lesson and mode offer the blimp
    // in place of the dance.
    for (const std::string& word : PlayerData::HFWTargets) PlayerData::setHFWProgress(word, 1, "dance");
    open(run, "ActivityBoard");
    EXPECT_THAT(tryEveryActivity(run), ElementsAre("blimp>Blimp"));

    // Set before the board is opened, which then comes up as the reward board with its activities
    // over two pages.
    activityboard::shouldAddRewardTime = true;
    open(run, "ActivityBoard");
    EXPECT_THAT(tryEveryActivity(run),
                ElementsAre("shop>PuxHome", "reward room>Rewardroom", "dance>DanceStudio", "word pop>wordpop"));
    // The dance was also opened from the rewards, and there it must not count as the word task.
    EXPECT_FALSE(DanceStudioFlags::HFWtask);
    EXPECT_TRUE(RewardRoomFlags::cameFromRewardBoard);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Board, OffersTheOneGameOfTheBucket) {
    autoplay::Run run({.scene = "ActivityBoard", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    const std::map<std::string, std::string> scenes{
        {"502", "assessment"},    {"503", "assessment"},  {"504", "Teaching"}, {"508", "Teaching"},
        {"510", "Cleartheboard"}, {"506", "DanceStudio"}, {"511", "Paint"},    {"513", "assessment"},
        {"507", "Teaching"},      {"509", "assessment"}};
    std::set<std::string> tried;
    for (const int bucket :
         {1, 10, 6, BucketData::SB_SIGHTWORDS, BucketData::SB_CAPITAL, BucketData::SB_LETTERSOUNDS}) {
        // A list of one bucket makes that bucket the current one. The three create calls below run
        // for all buckets, so the ones that need words or letters find them.
        PuxMain::SetBucketList({bucket});
        BucketData::setLevel(0);
        BucketData::createSightWordsBucket("the^and^for");
        BucketData::createLetterBucket(true, "A^B");
        BucketData::createLetterSoundBucket("a^m");
        // The comma first selects the game and then tests it, so the loop ends at the first index
        // for which currentGame() is null.
        for (int game = 0; BucketData::setGame(game), BucketData::currentGame(); ++game) {
            const std::string id = BucketData::currentGame()->id;
            // Several buckets may share a game; it is tried in the first bucket that has it.
            if (!tried.insert(id).second) continue;
            open(run, "ActivityBoard");
            // Compares the scene and leaves the button's name open, but exactly one activity must
            // be on offer. An id that is not in the map makes at() throw, so an unknown game
            // cannot slip by.
            EXPECT_THAT(tryEveryActivity(run), ElementsAre(testing::EndsWith(">" + scenes.at(id)))) << id;
        }
    }
    // The opposite check: a game in the map that none of the six buckets reaches fails here.
    for (const auto& game : scenes) EXPECT_THAT(tried, Contains(game.first));
    EXPECT_TRUE(PoolFlags::IsBucket);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Board, TheStripNamesTheExtraPracticeInTheLearnersLanguage) {
    autoplay::Run run({.scene = "ActivityBoard", .language = "es", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    for (const int bucket : {1, 10, BucketData::SB_CAPITAL, BucketData::SB_LETTERSOUNDS}) {
        PuxMain::SetBucketList({bucket});
        BucketData::setLevel(0);
        BucketData::createLetterBucket(true, "A^B");
        BucketData::createLetterSoundBucket("a^m");
        open(run, "ActivityBoard");
        const std::string title = BucketData::getBucketByIndex()->name;
        // Without this, a title that has no translation would pass the next check, since it would
        // be compared with itself.
        EXPECT_NE(Locale::Get(title), title);
        EXPECT_TRUE(run.child().text(Locale::Get(title))) << title;
    }
    EXPECT_THAT(run.report().shown, IsEmpty());
}

TEST(Board, OffersTheStudioOnlyAfterTheLastPageAndWithTheParentsLeave) {
    autoplay::Run run({.lesson = 3, .mode = 17, .scene = "ActivityBoard", .recording = false});
    ASSERT_TRUE(run.enterScene());
    Prefs::SetInt("lstbooknum", 3);
    // Permission is switched on and never off again, so the row without it has to come first. Page
    // 8 alone or permission alone with page 7 still gives the lesson check.
    const std::tuple<bool, int, std::string> rows[] = {
        {false, 8, "lesson check"}, {true, 7, "lesson check"}, {true, 8, "recording"}};
    for (const auto& [allowed, page, expected] : rows) {
        if (allowed) PlayerData::selectedPuxData->recordingEnabled = true;
        Prefs::SetInt("lstbookpage", page);
        // The board is not reopened between rows; it has to notice the new page and permission by
        // itself.
        run.watch(0.1f);
        EXPECT_THAT(activities(run), ElementsAre(expected)) << page;
    }
}

TEST(Board, RewardClockStandsUnderTheLogoutQuestionAndEndsOnLeaving) {
    autoplay::Run run({.scene = "ActivityBoard", .prepare = [] {
                           withoutHero();
                           activityboard::AddRewardTime();
                       }});
    ASSERT_TRUE(run.enterScene());
    run.watch(4.5f);
    EXPECT_TRUE(run.child().lastHeard("rb_general_1"));
    EXPECT_TRUE(run.child().text("2:25"));
    // The stored time counts in thousandths: 146000 is 146 seconds, while the text 2:25 stands for
    // 145.
    EXPECT_NEAR(PuxMain::GetRewardTime(), 146000, 100);

    tap(run, "logout");
    const double frozen = activityboard::rewardTime;
    run.watch(5);
    // Exact equality on purpose: under the question the clock must not move at all in five
    // seconds.
    EXPECT_EQ(activityboard::rewardTime, frozen);
    tap(run, "no", 2);
    // After "no" the clock goes on from where it stood. The two seconds asked for and the tap
    // itself make up the 2.15.
    EXPECT_NEAR(activityboard::rewardTime, frozen - 2.15, 0.1);

    // Answering "no" keeps the rewards; the same question answered "yes" below ends them, although
    // time was left.
    tap(run, "back");
    tap(run, "no");
    EXPECT_THAT(activities(run), Contains("shop"));
    tap(run, "back");
    tap(run, "yes", 1);
    EXPECT_THAT(activities(run), Contains("pool"));
    EXPECT_TRUE(run.child().lastHeard("reward_time_up"));
    // The stored time is cleared as well, so none is left over for later.
    EXPECT_EQ(Prefs::GetInt("rewardTime"), 0);
    EXPECT_FALSE(run.child().button("rewards"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Board, TheQuestionOfLeavingTheRewardsIsSaidOnceTheCoachHasSpoken) {
    autoplay::Run run({.scene = "ActivityBoard", .prepare = [] {
                           withoutHero();
                           activityboard::AddRewardTime();
                       }});
    ASSERT_TRUE(run.enterScene());
    // Waits just until the clip is on record, so that "back" can be tapped while the coach is
    // still speaking.
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("rb_general_1") != nullptr; }));
    tap(run, "back");
    ASSERT_TRUE(run.child().button("yes"));
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("rb_to_ab_q") != nullptr; }, 20));
    // The question may start at the end of the coach's line or later, with 0.05 seconds of slack.
    EXPECT_GE(run.child().lastHeard("rb_to_ab_q")->start, run.child().lastHeard("rb_general_1")->end - 0.05);
    run.watch(5);
    tap(run, "no");
    EXPECT_THAT(run.report().heard, IsEmpty());
}

TEST(Board, RewardTimeOutlastsARestartAndRunsOut) {
    autoplay::Run run({.lesson = 1, .scene = "ActivityBoard", .prepare = activityboard::AddRewardTime});
    ASSERT_TRUE(run.enterScene());
    run.watch(200);
    EXPECT_THAT(activities(run), ElementsAre("shop", "reward room", "game show", "dance"));
    run.restartGame();
    ASSERT_TRUE(run.playUntilScene("ActivityBoard"));
    run.watch(0.1f);
    // The 200 seconds watched and the 40 left make 240, so the restart neither refills the clock
    // nor empties it.
    EXPECT_NEAR(activityboard::rewardTime, 40, 2);
    // The check above allows up to 42 seconds, so this wait outlasts the clock in any case.
    run.watch(42);
    EXPECT_TRUE(activityboard::rewardTimeElapsed);
    EXPECT_THAT(activities(run), ElementsAre("game show"));
}

TEST(Board, QuestionsTakeEveryTapAndYesSignsOut) {
    autoplay::Run run({.lesson = 12, .mode = 18, .scene = "ActivityBoard"});
    ASSERT_TRUE(run.enterScene());
    run.watch(31);
    EXPECT_EQ(std::ranges::count(run.clips(), "sfx/coach/ios_ab_7"), 2); // the welcome, and the first idle hint
    run.child().pressKey(Key::Back);
    run.watch(0.1f);
    // Just "yes" and "no" remain, so no other button of the board can be tapped behind the
    // question.
    EXPECT_EQ(run.child().buttons().size(), 2u);
    // Set by hand so that there is something to clear; after signing out and in again it must be
    // false.
    PoolFlags::IsAssessment = true;
    run.child().tapButton("yes");
    ASSERT_TRUE(run.watchUntil([] { return scene::name() == "StartScreen"; }));
    ASSERT_TRUE(run.playUntilScene("ActivityBoard"));
    EXPECT_FALSE(PoolFlags::IsAssessment);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Board, GivesWayToTheHeroWhenItsTimeHasCome) {
    autoplay::Run run({.lesson = 1, .scene = "ActivityBoard"});
    for (const char* name : {"SelectCostume", "AnimalRescue"})
        if (!scene::exists(name)) scene::add(name, [] {});
    ASSERT_TRUE(run.enterScene());
    EXPECT_EQ(nextScene(run, 1), "(stays)");
    // Moves the play time on by 900, and the board is then entered anew so that it meets the new
    // total.
    PlayerData::gameTimeBase += 900;
    Common::ChangeScene("ActivityBoard");
    EXPECT_TRUE(run.watchUntil([] { return scene::name() == "SelectCostume"; }, 10));
}

// Taps a fixed place on the screen, not a named button. The short watch lets the board take the
// step before the test reads its state.
void stepForward(Run& run) {
    run.child().tap({632, 920});
    run.watch(0.1f);
}

void stepBack(Run& run) {
    run.child().tap({378, 920});
    run.watch(0.1f);
}

TEST(Board, TesterStepsThroughTheAlphabetAndAPhonicsLesson) {
    autoplay::Run run({.lesson = 1, .scene = "ActivityBoard", .name = "Tess*", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    run.watch(0.1f);
    // What is on offer is checked before each step, so the seventh step is taken from the letter
    // check.
    for (const char* offered : {"game show", "pool", "pool", "pool", "alphabet bot", "workbook", "letter check"}) {
        EXPECT_THAT(activities(run), Contains(offered));
        stepForward(run);
    }
    EXPECT_EQ(Curriculum::GetSublessonModes(), "DEF0142");
    // Five steps on and one back, a net four, end at the workbook in sublesson 1.
    for (int i = 0; i < 5; ++i) stepForward(run);
    stepBack(run);
    EXPECT_EQ(Curriculum::GetSublesson(), 1);
    EXPECT_THAT(tryEveryActivity(run), ElementsAre("workbook>Workbook"));

    // The lessons wrap around: minus goes from 1 to 69, and the three plus taps go through 1 and 2
    // to 3.
    tap(run, "minus");
    EXPECT_EQ(PuxMain::GetLesson(), 69);
    for (int i = 0; i < 3; ++i) tap(run, "plus");
    ASSERT_EQ(PuxMain::GetLesson(), 3);
    std::vector<int> modes;
    for (int i = 0; i < 5; ++i) {
        stepForward(run);
        modes.push_back(PuxMain::GetModeI());
    }
    // The fifth step does not move: a single step back from here reaches the workbook, which
    // lesson 3 offers in mode 10. So the way ends at 17.
    EXPECT_THAT(modes, ElementsAre(7, 7, 10, 17, 17));
    stepBack(run);
    EXPECT_THAT(activities(run), ElementsAre("workbook"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// The counterpart of the tester's walk: with no tester's name, the same tap plays the name of the
// mode and the mode stays 4.
TEST(Board, AChildsTapOnTheWayOnlyNamesTheMode) {
    autoplay::Run run({.lesson = 3, .mode = 4, .scene = "ActivityBoard", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    run.watch(0.1f);
    stepForward(run);
    EXPECT_EQ(PuxMain::GetModeI(), 4);
    EXPECT_TRUE(run.child().lastHeard("coach/wordbuilding"));
    for (const char* testers : {"plus", "Lessons", "hero"}) EXPECT_FALSE(run.child().button(testers)) << testers;
}

TEST(Board, DrawsThePicturesThatTheirNamesFindNowWhicheverTheLessonTheBoardOrTheContent) {
    autoplay::Run run({.lesson = 3, .mode = 4, .scene = "ActivityBoard", .name = "Tess*", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    // Looks for the very same texture object in the recorded frame, not for one with an equal
    // name. A null picture counts as not shown.
    const auto shows = [](const TexturePtr& picture) {
        return picture && std::ranges::count(gui::recordedFrame().items, picture, &gui::Item::texture) > 0;
    };
    // Looked up at each call from the current lesson, so the result changes when the lesson does.
    const auto cover = [] {
        return AB::Load<Texture>("viru/" + StoryFolders::storyOfLesson(PuxMain::GetLesson()) + "/rewardbook_cover");
    };
    const auto expectCurrent = [&](const std::string& when) {
        run.watch(0.2f);
        size_t named = 0;
        for (const gui::Item& item : gui::recordedFrame().items) {
            const TexturePtr now = item.texture ? assets::findTexture(item.texture->name()) : nullptr;
            // Items without a texture, or whose name finds nothing, are passed over. The count
            // after the loop makes sure that enough were really compared.
            if (!now) continue;
            EXPECT_TRUE(now == item.texture) << when << ": " << item.texture->name() << " is not the one found now";
            ++named;
        }
        EXPECT_GT(named, 60u) << when;
    };

    expectCurrent("lesson 3");
    const TexturePtr third = cover();
    EXPECT_TRUE(shows(third));
    tap(run, "plus");
    ASSERT_EQ(PuxMain::GetLesson(), 4);
    expectCurrent("lesson 4");
    // The two covers must differ, or the next two checks would contradict each other.
    ASSERT_NE(cover(), third);
    EXPECT_TRUE(shows(cover()));
    EXPECT_FALSE(shows(third));

    assets::clear(); // as when the content is read anew
    // A board that held on to the textures found before the clear would now draw objects that
    // their names no longer find.
    expectCurrent("new content");
    EXPECT_TRUE(shows(cover()));
    EXPECT_TRUE(shows(AB::Load<Texture>("boardbg_tile")));
    tap(run, "rewards");
    expectCurrent("the rewards");
    EXPECT_TRUE(shows(AB::Load<Texture>("rewardbg_tile")));
    EXPECT_FALSE(shows(AB::Load<Texture>("boardbg_tile")));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

/// What the board itself drew in the last step, each picture by its name.
std::vector<std::pair<std::string, gui::Item>> boardDrawing() {
    std::vector<std::pair<std::string, gui::Item>> drawn;
    for (gui::Item item : gui::recordedFrame().items) {
        if (item.depth != 10 && item.depth != 12) continue; // the board's own
        const std::string name = item.texture ? item.texture->name() : "";
        // Cleared so that items compare by the saved name and their other values. A freshly opened
        // board may hold another texture object under the same name.
        item.texture = nullptr;
        drawn.emplace_back(name, item);
    }
    return drawn;
}

TEST(Board, AfterRestingItDrawsWhatAFreshBoardDrawsWhenItsWayItsLessonOrItsBoardChanges) {
    autoplay::Run run({.lesson = 3, .mode = 4, .scene = "ActivityBoard", .name = "Tess*", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    const auto rested = [&] {
        run.watch(2);
        return boardDrawing();
    };
    // Opens the board again in the same state and compares item by item. The assertion on the
    // sizes returns from the lambda, which keeps anew[i] in range.
    const auto expectFresh = [&](const auto& drawn, const char* when) {
        open(run, "ActivityBoard");
        const auto anew = rested();
        ASSERT_EQ(drawn.size(), anew.size()) << when;
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_TRUE(drawn[i] == anew[i])
                << when << ": item " << i << ", " << drawn[i].first << " " << drawn[i].second.text
                << " where a fresh board has " << anew[i].first << " " << anew[i].second.text;
    };

    const auto first = rested();
    EXPECT_GT(first.size(), 80u);
    stepBack(run); // to a mode of several games: a lone one beckons, which changes at every step
    ASSERT_EQ(PuxMain::GetModeI(), 3);
    const auto onwards = rested();
    // Shows that the step changed the picture at all; otherwise a board that never redrew could
    // pass.
    EXPECT_NE(onwards, first);
    expectFresh(onwards, "a step on the way");
    tap(run, "plus");
    ASSERT_EQ(PuxMain::GetLesson(), 4);
    // The argument is evaluated before the call, so the old board is recorded before expectFresh
    // opens a new one.
    expectFresh(rested(), "the next lesson");
    tap(run, "rewards");
    expectFresh(rested(), "the rewards");
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(LessonList, KeepsProgressAndBeginsTheChosenLesson) {
    autoplay::Run run({.lesson = 3, .scene = "ActivityBoard", .name = "Tess*", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    Prefs::SetInt("curriculum.lessonLearned.3", 1);
    run.watch(0.1f);
    tap(run, "Lessons", 1);
    ASSERT_EQ(scene::name(), "LessonSelect");
    EXPECT_TRUE(run.child().text("Completed"));
    // Tapping the progress of lesson 2 must also store letter records, here one for "z", as
    // earned.
    tap(run, "progress 2");
    EXPECT_TRUE(Curriculum::storedRecord("lowercase", "z").Earned);

    // A drag that begins on a button scrolls, and presses nothing.
    run.child().drag({run.child().button("play 4")->center(), {550, 140}}, 2);
    run.watch(2);
    run.child().tapButton("play 7");
    EXPECT_EQ(nextScene(run, 1), "movie_lesson_intro");
    // Lesson 7, not 4, also confirms that the drag from "play 4" started nothing.
    EXPECT_EQ(PuxMain::GetLesson(), 7);
    EXPECT_EQ(PuxMain::GetModeI(), 6);
    EXPECT_EQ(Prefs::GetInt("targetPage"), 8);
    EXPECT_GE(Prefs::GetInt("LessonSelectScreen"), 3);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
