/*
 * Plays the story scene of lesson 3 and checks the pages shown, the clips said, the stored
 * preferences and the reported events. playToTheEnd() lets the bot read until the scene is left,
 * while the last test only watches, so that no bubble is tapped. Every test makes its own Run, but
 * StoryBotPlayer::wrongChoices is static and outlasts it.
 */
#include "autoplay/frame/run.h"
#include "autoplay/stories/story_bot_player.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Plays until the scene is left, and gives the pages in the order in which they were shown.
std::vector<int> playToTheEnd(Run& run) {
    std::vector<int> pages;
    EXPECT_TRUE(run.playUntil([&] {
        const int page = StoryBotPlayer::pageShown();
        // Steps without a page picture are skipped and repeats are joined: 1, 1, 0, 1, 2 gives 1,
        // 2. A page that comes back after another one is listed again.
        if (page != 0 && (pages.empty() || pages.back() != page)) pages.push_back(page);
        return scene::name() != "viru";
    }));
    return pages;
}

/// The details of the stored events that hold the text.
std::vector<std::string> reported(Run& run, std::string_view part) {
    std::vector<std::string> details;
    for (const accounts::Event& event : run.events())
        if (text::contains(event.details, part)) details.push_back(event.details);
    return details;
}

// Matches any part of the path, so "cnumbers_1" would count "cnumbers_12" as well.
long timesHeard(const Run& run, std::string_view clip) {
    return std::count_if(run.clips().begin(), run.clips().end(),
                         [&](auto& path) { return text::contains(path, clip); });
}

TEST(StoryBot, AFlawlessFirstHalfEarnsACoinAndTheVideo) {
    autoplay::Run run({.lesson = 3, .half = 1, .scene = "viru"});
    ASSERT_TRUE(run.enterScene());
    const int coins = PuxMain::mCoinNum;
    bool sawVideo = false;
    // Looked at after every step and kept once true, because the flag may be down again by the
    // time the scene is left.
    run.afterStep = [&](double) { sawVideo |= TeachingFlags::working; };
    EXPECT_THAT(playToTheEnd(run), ElementsAre(1, 2, 3, 4));
    EXPECT_TRUE(run.watchUntil([] { return scene::name().starts_with("movie_trans_from_"); }, 30));
    EXPECT_TRUE(sawVideo);
    EXPECT_EQ(PuxMain::mCoinNum, coins + 1);
    EXPECT_EQ(Prefs::GetInt("bookhalf.3"), 2);
    EXPECT_EQ(timesHeard(run, "cnumbers_12"), 2);
    EXPECT_EQ(timesHeard(run, "dtc_am"), 1);
    EXPECT_THAT(run.report().faults(), IsEmpty());
    EXPECT_EQ(reported(run, R"("success":"1")").size(), 12u);
    EXPECT_THAT(reported(run, "STORYTRY_1"), ElementsAre(HasSubstr("100")));
}

TEST(StoryBot, ThreeWrongChoicesBringOneSecondTry) {
    autoplay::Run run({.lesson = 3, .half = 1, .scene = "viru"});
    ASSERT_TRUE(run.enterScene());
    StoryBotPlayer::wrongChoices = 3;
    ASSERT_TRUE(run.playUntil([] { return Prefs::GetInt("sbre") == 1; }, 300));
    EXPECT_EQ(timesHeard(run, "cnumbers_9"), 2);

    // One wrong choice for each of the half's twelve words uses the count up, so none is left over
    // for the next test. The pages are listed from here on, so they are those of the second try
    // alone.
    StoryBotPlayer::wrongChoices = 12;
    EXPECT_THAT(playToTheEnd(run), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(timesHeard(run, "dtc_intro_redgreen"), 1);
    EXPECT_EQ(Prefs::GetInt("sbre"), 0);
    // Three of twelve words missed leave 9 / 12, the 75 of the first try. Exactly two reports also
    // show that a second try full of mistakes brings no third.
    EXPECT_THAT(reported(run, "STORYTRY_"), ElementsAre(HasSubstr("75"), HasSubstr("STORYTRY_2")));
    EXPECT_EQ(Prefs::GetInt("bookhalf.3"), 2);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(StoryBot, AnInterruptedSecondHalfIsRecappedAndResumed) {
    autoplay::Run run({.lesson = 3, .half = 2, .scene = "viru"});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.playUntil([] { return StoryBotPlayer::pageShown() == 6; }, 300));
    run.child().tapButton("pause");
    run.watch(0.5f);
    ASSERT_TRUE(run.child().tapButton("quit"));
    ASSERT_TRUE(run.playUntilScene("ActivityBoard", 60));
    EXPECT_EQ(Prefs::GetInt("sbaktp"), 5);

    ASSERT_TRUE(run.playUntilScene("viru", 120));
    // The reading broke off on page 6 with 5 stored, yet the list starts at 1: the earlier pages
    // are shown again before the rest is read.
    EXPECT_THAT(playToTheEnd(run), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_TRUE(run.watchUntil([] { return scene::name() == "movie_trans_from_story"; }, 1));
    EXPECT_THAT(reported(run, "STORYTRY_1"), ElementsAre(HasSubstr("100"))) << "the words of page 5 still count";
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(StoryBot, AHalfThatWasReadGoesStraightToItsVideo) {
    autoplay::Run run({.lesson = 3, .half = 1, .scene = "viru", .prepare = [] {
                           // Page 4 is the last of the first half, so nothing is left to read and
                           // no page picture may show up before the scene is left.
                           Prefs::SetInt("sblast", 3);
                           Prefs::SetInt("sbaktp", 4);
                       }});
    ASSERT_TRUE(run.enterScene());
    EXPECT_THAT(playToTheEnd(run), IsEmpty());
    EXPECT_EQ(Prefs::GetInt("bookhalf.3"), 2);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(StoryBot, SaysTheWordAgainWhenAskedAndWhenTheChildWaits) {
    autoplay::Run run({.lesson = 3, .half = 1, .scene = "viru"});
    ASSERT_TRUE(run.enterScene());
    run.watch(2);
    ASSERT_TRUE(run.child().tapButton("next"));
    ASSERT_TRUE(run.watchUntil([&] { return run.child().button("repeat").has_value(); }, 6));
    // Compares the whole path, unlike timesHeard(), since the path of a word that merely begins
    // with "a" would contain this one.
    const auto saidFirstWord = [&] {
        return std::count(run.clips().begin(), run.clips().end(), "viru/panvid/words/a");
    };
    run.child().tapButton("repeat");
    // The first saying and the tap on repeat make two. The third must come by itself between 9 and
    // 11 seconds after the tap, so both waits matter to the counts.
    run.watch(9);
    EXPECT_EQ(saidFirstWord(), 2);
    run.watch(2);
    EXPECT_EQ(saidFirstWord(), 3);
}

} // namespace
} // namespace blorvy::autoplay
