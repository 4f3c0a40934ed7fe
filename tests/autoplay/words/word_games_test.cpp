/*
 * Runs the word games from start to finish with the simulated child and checks score, coins,
 * reported answers and spoken clips. A test enters a scene, changes shared state such as the data
 * set, the clock or the child's accuracy, and then lets the run go on until a clip, a button or a
 * scene turns up. Many of the values checked are global, so coins are compared with a count taken
 * earlier in the same test. Most tests end by asking the run for its faults.
 */
#include "autoplay/frame/run.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "games/words/vocab_mode.h"
#include "profile/answer_count.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

/// Each reported answer as its success and what was answered: "0 the".
std::vector<std::string> answers(Run& run) {
    // Steps over the quotes, colon and blanks after the key and reads up to the next quote, so the
    // value must be quoted. From "success": "1", "phoneme": "C" the two calls give "1" and "C",
    // and the answer becomes "1 c".
    const auto field = [](const std::string& details, const std::string& key) {
        const size_t start = details.find_first_not_of("\"': ", details.find(key) + key.size());
        return details.substr(start, details.find_first_of("\"'", start) - start);
    };
    std::vector<std::string> found;
    for (const auto& event : run.events())
        if (event.type == "PUX_GOT_CONTENT")
            found.push_back(field(event.details, "success") + " " + text::lower(field(event.details, "phoneme")));
    return found;
}

// The child plays on until the clip is heard. The whole history counts, so a clip that was already
// played earlier satisfies this too.
bool hears(Run& run, std::string_view clip) {
    return run.playUntil([&] { return run.child().lastHeard(clip) != nullptr; }, 900);
}

bool sees(Run& run, std::string_view button) {
    return run.playUntil([&] { return run.child().button(button).has_value(); }, 300);
}

// A failed ASSERT leaves only this helper, not the test that called it, so the test goes on after
// a missing button.
void tap(Run& run, const std::string& button) {
    ASSERT_TRUE(run.child().tapButton(button)) << button;
    run.watch(0.1f);
}

// Bump and bounce

void buildCat(bool bounceOnce) {
    Run run({.lesson = 5, .mode = 4, .half = 2, .scene = "MotionReading"});
    ASSERT_TRUE(run.enterScene());
    run.watch(1);
    // Set once the scene is running, so that the game takes its next word from here. Only the
    // sounds of "cat" are expected below, so the first entry must be passed over without a report.
    Curriculum::The->CurrentDataSet.Right = {"thirteenthings", "cat"};
    if (bounceOnce) {
        const auto ballIsMidway = [&] {
            // Midway means a centre between 220 and 420.
            const auto blimp = run.child().button("blimp c");
            return blimp && std::abs(blimp->center().x - 320) < 100;
        };
        ASSERT_TRUE(sees(run, "blimp c"));
        ASSERT_TRUE(run.watchUntil(ballIsMidway));
        tap(run, "blimp c");
        // The blimp is tapped by hand and the ball sent to one side, and then nothing is tapped
        // until it has fallen below 650, so that it lands on the platform once. After that the
        // child plays normally.
        run.child().tap({520, 600});
        ASSERT_TRUE(run.watchUntil([&] { return run.child().picture("bump/ball")->center().y > 650; }));
        run.watch(0.1f);
    }
    ASSERT_TRUE(hears(run, "won-word"));
    EXPECT_EQ(ScoreBoard::The->Score, bounceOnce ? "4" : "5");
    // The bounce costs a point but is no answer: the three reports are the same with and without
    // it.
    EXPECT_THAT(answers(run), ElementsAre("1 c", "1 a", "1 t"));
    EXPECT_TRUE(Curriculum::The->IsDone("cat"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Bump, BuildingCatReportsThreeSoundsAndScoresFive) {
    buildCat(false);
}

TEST(Bump, ABounceOnThePlatformCostsAPoint) {
    buildCat(true);
}

class BumpMode : public testing::TestWithParam<int> {
protected:
    static Options options(float accuracy) {
        // Modes 1 and 2 run in the lesson of the same number, modes 3 to 6 all in lesson 6.
        return {.lesson = GetParam() <= 2 ? GetParam() : 6,
                .mode = GetParam(),
                .scene = "MotionReading",
                .accuracy = accuracy};
    }
    // A sum over all targets, so that credit given to the wrong target, or to two at once, shows
    // as well.
    static int progress(const std::vector<std::string>& items) {
        int sum = 0;
        for (const std::string& item : items) sum += Curriculum::The->GetProgressCount(item);
        return sum;
    }
};

TEST_P(BumpMode, AChildWhoOnlyErrsIsGivenTheAnswerWithoutCreditAndThenOneRightAnswerCounts) {
    constexpr const char* kGiveAway[] = {"new_scaff_letters_6",      "new_scaff_letters_6",
                                         "new_scaff_lettersounds_9", "new_scaff_lettersounds_9",
                                         "new_scaff_lettersounds_9", "new_scaff_wordmatch_2"};
    autoplay::Run run(options(0));
    ASSERT_TRUE(run.enterScene());
    run.watch(1);
    // A copy, because the game may change its data set while the test still needs the first
    // targets.
    const std::vector<std::string> targets = Curriculum::The->CurrentDataSet.Right;
    // As long as the limit in hears, so that the clock does not end the game before the answer is
    // given away.
    ScoreBoard::The->MaxCountdownTimer = 900;
    // The hook runs after each step and sets the accuracy again: full while the flag is up, none
    // otherwise. It has to be removed before the accuracy is raised for good, or the next step
    // would put it back to 0.
    run.afterStep = [&](double) { run.child().setAccuracy(IAFlags::mWorking ? 1 : 0); }; // it paints well
    ASSERT_TRUE(hears(run, kGiveAway[GetParam() - 1]));
    run.afterStep = nullptr;
    run.child().setAccuracy(1);
    // Leaves time for a credit to arrive late, so that the 0 below means none was given.
    run.watch(5);
    EXPECT_EQ(progress(targets), 0);

    ASSERT_TRUE(run.playUntil([&] { return progress(targets) > 0; }, 120));
    // The wait ends at the first credit above 0; exactly 1 shows that one answer is not counted
    // twice.
    EXPECT_EQ(progress(targets), 1);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}
// The end of Range is exclusive, so this gives modes 1 to 6, which index the six clips of
// kGiveAway from 0 to 5.
INSTANTIATE_TEST_SUITE_P(AllSix, BumpMode, testing::Range(1, 7));

TEST(Bump, AWrongRhymeAnswerIsTalliedOnce) {
    autoplay::Run run({.lesson = 6, .mode = 5, .scene = "MotionReading", .accuracy = 0});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(hears(run, "fx/throw"));
    // The throw shows that the wrong answer has been made, and from here on the child is right.
    // One wrong and one right give 1/2; a wrong one tallied twice would give 1/3.
    run.child().setAccuracy(1);
    ASSERT_TRUE(hears(run, "won-word"));
    EXPECT_DOUBLE_EQ(AnswerCount::GetInstance().GetRate(6, 5), 0.5);
}

TEST(Bump, ALearnedLetterModeStillAsksALetterAndEndsWithTheClock) {
    autoplay::Run run({.lesson = 1, .mode = 1, .scene = "MotionReading"});
    ASSERT_TRUE(run.enterScene());
    run.watch(1);
    // These letters count as learned before the first question, and the game must still find
    // something to ask.
    for (const char* letter : {"A", "B", "C"}) Curriculum::The->SetDone(letter, "capital");
    ASSERT_TRUE(sees(run, "blimp "));
    ASSERT_TRUE(hears(run, "letternames/m_"));
    // No one answers any more, so only the clock can bring the round to its end.
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("09_21_09 48") != nullptr; }, 200));
    EXPECT_THAT(run.clips(), Contains("sfx/coach/times_up"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// The clock runs out while the coach says the word that was built: the sentence is heard out, and then the time is up.
TEST(Bump, TheSentenceUnderWayWhenTheTimeIsUpIsHeardOut) {
    autoplay::Run run({.lesson = 63, .mode = 4, .scene = "MotionReading", .accuracy = 0});
    ASSERT_TRUE(run.enterScene());
    run.watch(1);
    ASSERT_TRUE(hears(run, "dataset_coach_8_27_09 31")) << text::join(run.clips(), ", ");
    // The sentence has only just begun, so this runs the clock out in the middle of it.
    ScoreBoard::The->CountdownTimer = 0.05f;
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("times_up") != nullptr; }, 30));
    std::vector<std::string> said;
    for (const std::string& clip : run.clips())
        if (clip.starts_with("sfx/coach/")) said.push_back(clip);
    // Drops what was said before the sentence, which leaves it at 0 and the built word at 1, with
    // the call that time is up no earlier than 2. If the sentence were not found, the list would
    // be empty and the size check would fail.
    said.erase(said.begin(), std::find(said.begin(), said.end(), "sfx/coach/dataset_coach_8_27_09 31"));
    ASSERT_GE(said.size(), 3u) << text::join(said, ", ");
    EXPECT_THAT(said[1], Not(HasSubstr("times_up")))
        << "the word after \"That is the word\": " << text::join(said, ", ");
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Bump, WithoutTargetsTheGameEndsAndEarnsNothing) {
    autoplay::Run run({.lesson = 6, .mode = 5, .scene = "MotionReading"});
    ASSERT_TRUE(run.enterScene());
    run.watch(1);
    const int coins = PuxMain::mCoinNum;
    // Emptied after the scene has started, so the running game itself has to cope with having
    // nothing to ask.
    Curriculum::The->CurrentDataSet.Right.clear();
    EXPECT_TRUE(run.play());
    EXPECT_EQ(PuxMain::mCoinNum, coins);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// The word wall

std::vector<std::string> labels(Run& run) {
    std::vector<std::string> shown;
    for (const gui::Item& item : run.child().screen().items)
        if (!item.text.empty()) shown.push_back(item.text);
    return shown;
}

TEST(WordWall, AWrongTileIsMarkedAndNineRightTapsEarnOneCoin) {
    autoplay::Run run({.scene = "Cleartheboard", .accuracy = 0});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(hears(run, "general-instruction-word"));
    const int coins = PuxMain::mCoinNum;
    EXPECT_THAT(labels(run), Contains("120")) << "the clock stands during the introduction";
    const auto crosses = [&] {
        const auto& items = run.child().screen().items;
        return std::count_if(items.begin(), items.end(), [](const gui::Item& item) {
            return item.texture && item.texture->name().ends_with("icon_no");
        });
    };
    // Counted before the mistake, because the screen may hold such icons already; only the
    // increase tells.
    const auto before = crosses();
    ASSERT_TRUE(hears(run, "coachrev9"));
    EXPECT_GT(crosses(), before);
    // The same labels three seconds later show that the clock stands still while the coach
    // explains.
    const std::vector<std::string> duringSpeech = labels(run);
    run.watch(3);
    EXPECT_EQ(labels(run), duringSpeech);

    run.child().setAccuracy(1);
    ASSERT_TRUE(run.playUntilScene("ActivityBoard", 300));
    EXPECT_EQ(PuxMain::mCoinNum, coins + 1);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(WordWall, NoTileCanBeTappedOnceTimeIsUp) {
    autoplay::Run run({.scene = "Cleartheboard"});
    ASSERT_TRUE(run.enterScene());
    run.watch(1);
    tap(run, "skip");
    EXPECT_TRUE(run.child().button("bell"));
    // The limit is a little longer than the 120 on the clock, so the time can run out without a
    // tap.
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("times_up") != nullptr; }, 130));
    EXPECT_FALSE(run.child().button("bell"));
    EXPECT_TRUE(run.playUntilScene("ActivityBoard", 20));
}

// The blimp

TEST(Blimp, AWrongCatchIsReportedAndEveryThirdRightOneEarnsACoin) {
    autoplay::Run run({.scene = "Blimp", .accuracy = 0});
    ASSERT_TRUE(run.enterScene());
    // Copied before play, since the list may change as words are learned.
    const std::vector<std::string> targets = PlayerData::HFWTargets;
    ASSERT_THAT(targets, SizeIs(5));
    ASSERT_TRUE(hears(run, "wrong_answer_01"));
    const int coins = PuxMain::mCoinNum;
    EXPECT_EQ(PlayerData::getHFWProgress(targets[0], "wrong"), 1);
    // The report must name the word that was caught, not the one that was asked for.
    EXPECT_THAT(answers(run), Contains(testing::AllOf(testing::StartsWith("0 "), testing::Ne("0 " + targets[0]))));

    run.child().setAccuracy(1);
    ASSERT_TRUE(run.playUntil([&] { return PuxMain::mCoinNum != coins; }, 200));
    // The first coin comes when the first word has been caught three times. With five words that
    // makes 15 right catches and the five coins checked at the end.
    EXPECT_EQ(PlayerData::getHFWProgress(targets[0]), 3);
    ASSERT_TRUE(hears(run, "blimp_outro_flea"));
    EXPECT_TRUE(run.playUntilScene("ActivityBoard", 20));
    EXPECT_EQ(PuxMain::mCoinNum, coins + 5);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Blimp, WithNoWordLeftItSaysGoodbye) {
    autoplay::Run run({.lesson = 6, .mode = 7, .scene = "Blimp"});
    ASSERT_TRUE(run.play());
    EXPECT_THAT(run.clips(), Contains("sfx/blimp_outro_flea"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// The vocabulary overlay

TEST(WordPop, AWordIsPoppedPiecedTogetherAndReadUntilTheRewardTimeEnds) {
    autoplay::Run run({.scene = "wordpop", .language = "es"});
    ASSERT_TRUE(run.enterScene());
    run.watch(1);
    tap(run, "Game");
    EXPECT_THAT(run.child().buttons("balloon"), IsEmpty()) << "not before they have risen";
    run.watch(12);
    ASSERT_THAT(run.child().buttons("balloon"), SizeIs(9));

    const auto printed = run.child().buttons("balloon printed ");
    // "balloon printed pig" gives "pig".
    const std::string word = text::words(printed[0].name).back();
    // The second printed balloon breaks the pair, so the translation that follows finds no partner
    // and starts a pair of its own. Tapping the first printed balloon again then completes it,
    // which shows that a pair counts in either order.
    for (const std::string& balloon : {printed[0].name, printed[1].name, "balloon translated " + word})
        tap(run, balloon);
    EXPECT_FALSE(run.child().picture("piece ")) << "another word came in between";
    EXPECT_THAT(run.clips(), Contains(text::lower("sfx_es/coach/coachwords/cwords_" + word)));
    tap(run, printed[0].name);
    // The balloons that fly off are gone before they reach the reward clock.
    constexpr Rect kClock{260, 15, 120, 50};
    // Keeps the highest opacity of any balloon over the clock during 90 steps; a nearly faded one
    // may still touch it.
    float strongest = 0;
    for (int step = 0; step < 90; ++step) {
        run.watch(Time::kStep);
        for (const gui::Item& item : run.child().screen().items)
            if (item.texture && text::contains(item.texture->name(), "balloon") && item.screenRect().overlaps(kClock))
                strongest = std::max(strongest, item.color.a);
    }
    EXPECT_LT(strongest, 0.05f);
    ASSERT_TRUE(run.child().picture("piece "));

    ASSERT_TRUE(hears(run, "/words/" + text::lower(word)));
    // The page's line is written letter by letter, the word's letters in red.
    std::string red;
    for (const gui::Item& item : run.child().screen().items)
        if (item.style.color == Color{1, 0, 0, 1}) red += text::lower(item.text);
    EXPECT_EQ(red, text::lower(word));

    // Cuts the reward time short instead of waiting for it to run down.
    ActivityBoardFlags::rewardTime = 2;
    ASSERT_TRUE(run.watchUntil([] { return scene::name() == "ActivityBoard"; }, 20));
    EXPECT_FALSE(VocabMode::isPlaying);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(VocabularyWarmup, PlaysThreeDifferentWordsOfItsLastListAndDoesNotOutliveItsScene) {
    autoplay::Run run({.scene = "wordpop", .language = "es"});
    ASSERT_TRUE(run.enterScene());
    run.watch(1);
    int ends = 0;
    VocabMode::endFunction = [&ends] { ++ends; };
    // The second start replaces this one: "pit" must never be played, and the end function must
    // run once, not twice.
    VocabMode::StartWarmup({"pit"});
    // The empty entry and the second "pig" are skipped, and "in" is left over because three words
    // are enough.
    VocabMode::StartWarmup({"pig", "", "pig", "hat", "fig", "in"});
    std::vector<std::string> played;
    ASSERT_TRUE(run.playUntil(
        [&] {
            // Looked at in every step and noted only when it changes, which gives the words in the
            // order they were played.
            const std::string& word = VocabMode::lastSelectedWord;
            if (!word.empty() && (played.empty() || played.back() != word)) played.push_back(word);
            return !VocabMode::isPlaying;
        },
        200));
    EXPECT_THAT(played, ElementsAre("pig", "hat", "fig"));
    EXPECT_FALSE(ScoreBoard::onlyWelding);
    EXPECT_EQ(ends, 1);

    // Leaving the scene must drop the continuation, so if this one runs, the test fails.
    VocabMode::endFunction = [] { ADD_FAILURE() << "a dead scene's continuation ran"; };
    ASSERT_TRUE(VocabMode::StartWarmup({"pig"}));
    scene::load("ActivityBoard");
    run.watch(0.1f);
    EXPECT_FALSE(VocabMode::isPlaying);
}

TEST(VocabularyWarmup, RunsOverThePoolForAWordThatCannotBeSoundedOutYet) {
    autoplay::Run run({.lesson = 63, .mode = 8, .half = 2, .scene = "assessment", .language = "es"});
    ASSERT_TRUE(run.play());
    EXPECT_THAT(run.clips(), Contains("sfx_es/coach/kb-coach-reward-1"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
