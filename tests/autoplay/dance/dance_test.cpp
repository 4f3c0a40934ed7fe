/*
 * Sends a simulated child into the dance studio and checks which songs play, what progress is
 * recorded and how the scene is left. The tests set the studio's flags in `prepare`, and these
 * decide between the hi-fi menu, a sight-word task, a bucket song and a single given song. `Visit`
 * enters the scene, answers the quit signal itself and counts the exits. Most checks then wait on
 * a condition within a time limit, since buttons, songs and the change of scene come some steps
 * after what causes them.
 */
#include "autoplay/frame/run.h"
#include "buckets/bucket_data.h"
#include "coach/sound_manager.h"
#include "curriculum/game_exit.h"
#include "engine/animation.h"
#include "engine/scene.h"
#include "flow/calls.h"
#include "flow/flags.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Names = std::vector<std::string>;

/// A visit to the studio that counts its exits.
struct Visit : Run {
    // The comma expression writes the scene into the options before they are moved into `Run`, so
    // the tests need not name it.
    explicit Visit(Options options) : Run((options.scene = "DanceStudio", std::move(options))) {
        EXPECT_TRUE(enterScene());
        // Counting before leaving tells one exit from two, which the change of scene alone would
        // not show.
        calls::quitButtonExit.connect([this](bool tellCamera) {
            ++exits;
            leaveGame(tellCamera);
        });
        watch(0.2f);
    }

    // Waits for the button first, because the child's own tapButton looks once and gives up.
    void tap(std::string_view button) {
        EXPECT_TRUE(watchUntil([&] { return child().button(button).has_value(); }, 30)) << button;
        child().tapButton(button);
        watch(0.2f);
    }
    // The radio is a node in the world and not a GUI button, so it is tapped where the camera
    // shows it; the studio must contain one.
    void openMenu() {
        child().tap(child().placeOf(*scene::find("radio")));
        watch(0.5f);
    }
    bool sees(std::string_view words, float seconds = 0.1f) {
        return watchUntil([&] { return child().text(words).has_value(); }, seconds);
    }
    bool hearsASong() {
        return watchUntil([&] { return child().lastHeard("dogsongs/") != nullptr; }, 60);
    }
    /// The seconds that it took.
    float watchToTheEnd() {
        // Counts steps at 60 to the second, so the result is game time, whatever the speed of the
        // machine: 600 steps give 10.
        const long start = report().steps;
        EXPECT_TRUE(watchUntil([] { return scene::name() != "DanceStudio"; }));
        EXPECT_EQ(exits, 1);
        EXPECT_THAT(report().faults(), IsEmpty());
        return static_cast<float>(report().steps - start) / 60;
    }
    Names songs() const {
        Names found = clips();
        std::erase_if(found, [](const std::string& path) { return !path.starts_with("dogsongs/"); });
        return found;
    }

    int exits = 0;
};

// Words and songs are matched by index: with "cat" and "the", the song of "the" stands second.
// Progress is reset to one fresh entry for each word, so a test can read its own count from zero.
void setTask(const std::string& gmode, const Names& words, const Names& songs) {
    PlayerData::HFWTargets = words;
    PlayerData::HFWProgress.assign(words.size(), {});
    DanceStudioFlags::HFWtask = HFWtaskObject{gmode, "word", words, songs};
    DanceStudioFlags::HFWwords = words;
    DanceStudioFlags::HFWsongs = songs;
}

// The ordinary task names "the" while the bucket holds other words. A bucket song that wrongly
// counted for the task would therefore show in the progress of "the".
Options inSightWordBucket() {
    return {.lesson = 13, .prepare = [] {
                setTask("hfwdance", {"the"}, {"05_sw_the_01a"});
                ActivityBoardFlags::boardType = 0;
                ActivityBoardFlags::rewardTime = 0;
                ActivityBoardFlags::rewardTimeElapsed = true;
                PuxMain::SetBucketList({BucketData::SB_SIGHTWORDS});
                BucketData::setLevel(0);
                ASSERT_TRUE(BucketData::createSightWordsBucket("have^said^give"));
                BucketData::setGame(0);
            }};
}

TEST(DanceStudio, TheHiFiPlaysTheLessonsSongsUntilTheTimeIsUp) {
    Visit visit({.lesson = 13});
    visit.openMenu();
    EXPECT_TRUE(visit.sees("'ed' Rhyming Song"));
    EXPECT_FALSE(visit.child().button("left"));
    // Seven taps lead from the first song to the last, so the lesson offers eight. "left" is
    // missing at one end and "right" at the other: the menu does not wrap round.
    for (int i = 0; i < 7; ++i) visit.tap("right");
    EXPECT_TRUE(visit.sees("'Jen' Word Building Song"));
    EXPECT_FALSE(visit.child().button("right"));

    visit.tap("play");
    // The time is cut to one second after the song was chosen. It runs out during the song, yet
    // the visit must last more than 10 seconds longer, as the song is played to its end.
    ActivityBoardFlags::rewardTime = 1;
    EXPECT_TRUE(visit.watchUntil([] { return scene::find("dog")->animation().isPlaying("singopen"); }, 3));
    EXPECT_TRUE(visit.sees("Jen", 8));
    EXPECT_TRUE(ActivityBoardFlags::rewardTimeElapsed);
    EXPECT_GT(visit.watchToTheEnd(), 10);
    EXPECT_THAT(visit.songs(), ElementsAre("dogsongs/13_wb_jen_01a"));
}

TEST(DanceStudio, SightWordsAreWeldedAndThoseWithASongAreSung) {
    Visit visit({.lesson = 13, .mode = 7, .prepare = [] {
                     setTask("hfwdance", {"cat", "the"}, {"", "05_sw_the_01a"});
                 }});
    visit.openMenu();
    EXPECT_FALSE(visit.child().button("play"));
    ASSERT_TRUE(visit.hearsASong());
    EXPECT_THAT(visit.clips(), Contains(HasSubstr("words_cat")));
    EXPECT_THAT(visit.clips(), Contains(HasSubstr("words_the")));
    // Both words count by the time that the song is heard, so the skip that follows does not cost
    // the learner any progress.
    EXPECT_EQ(PlayerData::getHFWProgress("cat", "dance"), 1);
    EXPECT_EQ(PlayerData::getHFWProgress("the", "dance"), 1);
    visit.tap("skip");
    EXPECT_LT(visit.watchToTheEnd(), 1);
    EXPECT_THAT(visit.songs(), ElementsAre("dogsongs/05_sw_the_01a"));
}

TEST(DanceStudio, AMissedWordsSongCannotBeSkippedButCanBeQuit) {
    Visit visit({.lesson = 13, .mode = 7, .prepare = [] { setTask("hfwdancewrong", {"the"}, {"05_sw_the_01a"}); }});
    ASSERT_TRUE(visit.hearsASong());
    // Gives the "skip" button a second to appear, so that its absence means something.
    visit.watch(1);
    EXPECT_FALSE(visit.child().button("skip"));
    visit.tap("pause");
    visit.tap("quit");
    EXPECT_LT(visit.watchToTheEnd(), 5);
}

TEST(DanceStudio, ABucketSongPlaysInFullAndCountsAsOneGame) {
    Visit visit(inSightWordBucket());
    ASSERT_TRUE(visit.hearsASong());
    EXPECT_EQ(PlayerData::getHFWProgress("the", "dance"), 0);
    EXPECT_GT(visit.watchToTheEnd(), 19);
    // "have" is the first word of the bucket's list, and the level and game were both set to 0.
    EXPECT_THAT(visit.songs(), ElementsAre("dogsongs/18_sw_have_01a"));
    EXPECT_EQ(BucketData::getGame(), 1);
}

TEST(DanceStudio, SigningOutStopsTheSongAndNothingElse) {
    Visit visit(inSightWordBucket());
    ASSERT_TRUE(visit.hearsASong());
    calls::stopDanceStudio();
    EXPECT_FALSE(SoundManager::IsPlayingAny());
    // Waits long after the stop, so that an exit or a counted game still pending from the song
    // would show.
    visit.watch(25);
    EXPECT_EQ(visit.exits, 0);
    EXPECT_EQ(BucketData::getGame(), 0);
}

TEST(DanceStudio, ASongThatCannotBeLoadedStrandsNobody) {
    Visit visit({.lesson = 13, .prepare = [] { DanceStudioFlags::remediationsong = "../sfx/click"; }});
    // watchToTheEnd is not used here, as it demands a report without faults and this visit expects
    // one error.
    EXPECT_TRUE(visit.watchUntil([] { return scene::name() != "DanceStudio"; }, 5));
    EXPECT_THAT(visit.report().errors, ElementsAre(HasSubstr("No song downloaded!")));
    EXPECT_EQ(DanceStudioFlags::remediationsong, "");
}

} // namespace
} // namespace blorvy::autoplay
