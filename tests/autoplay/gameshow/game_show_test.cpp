/*
 * Plays the quiz show in a simulated run and checks its choice of story, points, coins, reports
 * and the `quizsave` record from which it resumes. Many tests save a record through `lessonFive`,
 * wait for `hasStarted`, and then let the child play or only watch. In a record such as
 * `F_5_3:50:0:0:5:0`, 5 is the lesson and 3 the story; after the state and the page come three
 * scores, the middle one the child's. `show` and `hasEnded` need the show's component to exist, so
 * `hasStarted` is asked first.
 */
#include "autoplay/frame/run.h"
#include "autoplay/gameshow/game_show_player.h"
#include "coach/sound_manager.h"
#include "curriculum/curriculum.h"
#include "engine/assets.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/answer_mark.h"
#include "gameshow/game_show.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "stories/quiz_markup.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <set>

namespace blorvy::autoplay {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using Words = std::vector<std::string>;

GameShow& show() {
    return *scene::findComponent<GameShow>();
}

bool hasStarted() {
    return scene::name() == "GameShow" && scene::findComponent<GameShow>() && show().quizPlayer;
}

bool hasEnded() {
    return show().state == GameShow::State::End;
}

std::string quizsave() {
    return Prefs::GetString("quizsave", "");
}

Options lessonFive(std::string saved) {
    return {.scene = "GameShow", .prepare = [saved] { Prefs::SetString("quizsave", saved); }};
}

void reopen(Run& run) {
    const int visit = scene::visit();
    scene::load("GameShow");
    // The old show may still count as started, so a changed visit number is awaited as well.
    ASSERT_TRUE(run.watchUntil([&] { return scene::visit() != visit && hasStarted(); }));
}

/// Plays the show to its end, and gives the pages on which a question was asked.
std::vector<int> playToEnd(Run& run) {
    // The condition is asked again and again while a question is open; the set keeps its page
    // once, and gives the pages in ascending order.
    std::set<int> pages;
    EXPECT_TRUE(run.playUntil([&] {
        if (hasStarted() && show().quizPlayer->awaitsAnswer()) pages.insert(show().progress.page);
        // `hasEnded` dereferences the show, which is not there yet when the play begins on the
        // activity board.
        return hasStarted() && hasEnded();
    }));
    return {pages.begin(), pages.end()};
}

Words answerReports(Run& run) {
    Words reports;
    for (const accounts::Event& event : run.events())
        if (event.type == "PUX_GOT_CONTENT" && text::contains(event.details, "SGS_")) reports.push_back(event.details);
    return reports;
}

// "Today's story is called, What Was That?" ends with the title's own mark, in the captions too.
TEST(GameShow, TheTitleOfAStoryEndsWithOneMark) {
    autoplay::Run run({.scene = "GameShow"});
    std::vector<std::string> titles;
    for (const std::string& line : text::lines(assets::findText("voContent").value_or("")))
        if (text::contains(line, "/qsfx_qs_gs_") && text::contains(line, "_1^")) titles.push_back(line);
    // Without this, a filter that finds no title would let the loop below pass with nothing
    // checked.
    EXPECT_THAT(titles, SizeIs(testing::Gt(10u)));
    for (const std::string& title : titles) EXPECT_THAT(title, testing::Not(testing::ContainsRegex("[.!?][.!?]$")));
}

TEST(GameShow, ALessonOpensItsOwnStoryAndAWinnerEarnsTwentyCoins) {
    autoplay::Run run({.lesson = 5, .mode = Curriculum::eStoryGameShow, .scene = "ActivityBoard"});
    ASSERT_TRUE(run.enterScene());
    run.watch(2);
    const int coins = PuxMain::mCoinNum;
    ASSERT_TRUE(run.child().tapButton("game show"));
    // `watchUntil` makes no choice of its own, so a carousel in between would keep the show from
    // starting.
    ASSERT_TRUE(run.watchUntil(hasStarted)) << "no cover is to be chosen";
    EXPECT_EQ(GameShow::selectedStory, 3);

    EXPECT_THAT(playToEnd(run), ElementsAre(1, 5, 11, 17, 22));
    EXPECT_EQ(PuxMain::mCoinNum, coins + 20);
    // Five right answers leave state 50, the page back at 0, and 5 for the child between the
    // friends' zeros.
    EXPECT_EQ(quizsave(), "F_5_3:50:0:0:5:0");
    const Words reports = answerReports(run);
    ASSERT_THAT(reports, SizeIs(5));
    EXPECT_THAT(reports, Each(HasSubstr(R"("success":"1")")));
    EXPECT_THAT(reports[1], testing::ContainsRegex("SGS_3_Q_QS-GS-HAT-[0-9]+_A_THE-HAT"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(GameShow, FriendsAnswerForAnIdleChild) {
    autoplay::Run run(lessonFive("F_5_3:30:0:0:0:0"));
    ASSERT_TRUE(run.playUntil(hasStarted));
    const int coins = PuxMain::mCoinNum;
    // With the players switched off nobody taps, so each question runs out of time. The limit is
    // raised from the default 120 seconds to cover all five.
    ASSERT_TRUE(run.watchUntil(hasEnded, 400));
    // Scores 0 and 2 are the friends' and 1 is the child's. How the friends share the five points
    // is left open.
    EXPECT_EQ(show().GetPoints(0) + show().GetPoints(2), 5);
    EXPECT_EQ(show().GetPoints(1), 0);
    EXPECT_EQ(PuxMain::mCoinNum, coins);
    const Words reports = answerReports(run);
    EXPECT_THAT(reports, SizeIs(5));
    EXPECT_THAT(reports, Each(testing::AllOf(HasSubstr(R"("success":"0")"), HasSubstr("TIMESUP"))));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(GameShow, ResumesOnThePageOnWhichItWasLeft) {
    // None of these records is for story 3. Of them only `R_5_10` is still there after the visit:
    // `R_4_5` is of another lesson, `R_5_6` ends in an extra colon, and `junk` has no fields.
    autoplay::Run run(lessonFive("R_5_10:20:4:0:0:0$R_4_5:40:2:5:6:4$R_5_6:20:1:0:0:0:$junk"));
    ASSERT_TRUE(run.playUntil([&] { return run.child().lastHeard("qs_sn_hat_9") != nullptr; }));
    for (const char* button : {"pause", "quit"}) {
        ASSERT_TRUE(run.child().tapButton(button)) << button;
        run.watch(0.5f);
    }
    ASSERT_TRUE(run.watchUntil([] { return scene::name() == "ActivityBoard"; }));
    // The show was left while the clip of page 9 was the latest, so 9 is the page saved. The new
    // record goes in front of the one that is kept.
    EXPECT_EQ(quizsave(), "F_5_3:20:9:0:0:0$R_5_10:20:4:0:0:0");

    ASSERT_TRUE(run.playUntil([&] { return hasStarted() && run.child().lastHeard("qsfx_"); }, 60));
    EXPECT_EQ(run.child().lastHeard("qsfx_")->name(), "qsfx_qs_sn_hat_9");
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(GameShow, ARecordThatNamesNoPageStartsAfreshAndOneBetweenQuestionsGoesOn) {
    autoplay::Run run(lessonFive(""));
    ASSERT_TRUE(run.playUntil(hasStarted));
    // Page 99 is past the 24 pages of story 3, and page 6 asks nothing in this lesson, whose
    // questions are on 1, 5, 11, 17 and 22. The scores 1, 2 and 3 are dropped along with the page.
    for (const char* record : {"F_5_3:25:0:1:2:3", "F_5_3:20:99:1:2:3", "F_5_3:40:6:1:2:3"}) {
        Prefs::SetString("quizsave", record);
        // An ASSERT inside `reopen` leaves only that function; the wrapper makes it end the test
        // too.
        ASSERT_NO_FATAL_FAILURE(reopen(run));
        run.watch(1);
        EXPECT_EQ(quizsave(), "F_5_3:10:0:0:0:0") << record;
    }

    // Page 12 has a question, but not for this lesson. The friend's three points tie with the child's.
    Prefs::SetString("quizsave", "F_5_3:40:12:3:1:0");
    ASSERT_NO_FATAL_FAILURE(reopen(run));
    const int coins = PuxMain::mCoinNum;
    EXPECT_THAT(playToEnd(run), ElementsAre(17, 22));
    // The questions on pages 17 and 22 raise the child's 1 to 3, level with the friend's 3, and a
    // tie still earns the 20 coins.
    EXPECT_EQ(quizsave(), "F_5_3:50:0:3:3:0");
    EXPECT_EQ(PuxMain::mCoinNum, coins + 20);
}

TEST(GameShow, ACoverIsChosenByATapAndNotByASwipe) {
    autoplay::Run run({.lesson = 1, .scene = "ActivityBoard", .prepare = [] {
                           ActivityBoardFlags::boardType = 1;
                           ActivityBoardFlags::rewardTime = 900;
                       }});
    Child& child = run.child();
    ASSERT_TRUE(run.enterScene());
    run.watch(2);
    // Leaves the covers once and opens them again, so the choice below is made on the second
    // opening.
    for (const char* button : {"game show", "back", "no", "game show"}) {
        ASSERT_TRUE(child.tapButton(button)) << button;
        run.watch(1);
    }
    EXPECT_THAT(child.buttons("story 3"), SizeIs(1));
    run.shot("carousel");

    // The first goes against the end of the row, where nothing slides.
    child.drag({{100, 480}, {300, 480}}, 0.3f);
    child.drag({{320, 480}, {120, 480}}, 0.3f);
    run.watch(0.5f);
    ASSERT_EQ(scene::name(), "ActivityBoard");
    // Moves the row along until story 8 is within reach. Nothing is tapped while the child is
    // busy, so one gesture is over before the next is queued.
    ASSERT_TRUE(run.watchUntil([&] {
        if (!child.isBusy() && !child.button("story 8") && child.tapButton("right")) child.wait(0.5f);
        return !child.isBusy() && child.button("story 8") && child.button("story 8")->x < 500;
    }));
    child.tap({child.button("story 8")->x + 100, 480});

    // Playing a story picked from the covers must leave the curriculum where it was, so its state
    // is kept for comparison.
    const std::string stepBefore = PlayerData::DumpCurriculumBraced();
    EXPECT_THAT(playToEnd(run), ElementsAre(1, 5, 11, 12, 13));
    EXPECT_EQ(quizsave(), "R_1_8:0:0:0:0:0");
    EXPECT_EQ(PlayerData::DumpCurriculumBraced(), stepBefore);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

/// Puts a story of these question pages, which borrow story 3's pictures and clips, in place of the one that is
/// playing.
void playInstead(Words pages, Words asked) {
    // A copy, so that the story which `InitStory` gave keeps its own pages.
    auto story = std::make_shared<QuizStory>(*QuizStory::InitStory(3));
    story->text = std::move(pages);
    story->text.push_back("[W60000]");
    show().quizPlayer = std::make_unique<QuizPlayer>(show(), story, std::nullopt);
    // Set once the player is built, so that these questions are the ones it asks.
    show().quizPlayer->questions = std::move(asked);
}

TEST(GameShow, OnlyATapOnTheFaceOfARunningShowAnswers) {
    autoplay::Run run(lessonFive("F_5_3:30:0:0:0:0"));
    Child& child = run.child();
    ASSERT_TRUE(run.playUntil(hasStarted));
    playInstead({"[Spagq^01][Simgrect^xpia^0,0,768,768][QSWho?^QS_GS_hat_2^1pia^QS_GS_hat_1]"}, {"1"});
    ASSERT_TRUE(run.watchUntil([&] { return isAnswerAwaited(child); }));

    // This tap misses the face. The one at (100, 320) during the pause is on the very spot that
    // answers further down, so only the pause can be why it counts for nothing.
    child.tap({600, 200});
    child.tapButton("pause");
    run.watch(0.5f);
    child.tap({100, 320});
    run.watch(0.5f);
    ASSERT_TRUE(child.tapButton("play"));
    run.watch(0.5f);
    EXPECT_TRUE(show().quizPlayer->awaitsAnswer());

    const double asked = child.lastHeard("qs_gs_hat_2")->start;
    child.tap(child.placeOf(*show().host));
    run.watch(0.5f);
    EXPECT_GT(child.lastHeard("qs_gs_hat_2")->start, asked) << "the host asks again";
    const std::string question = "sfx/sgs/stories/03/qsfx_qs_gs_hat_2";
    // This has to hold before the answering tap, or the later check that the question is silent
    // would prove nothing.
    EXPECT_TRUE(SoundManager::IsPlaying(question));

    child.tap({100, 320});
    run.watch(0.5f);
    EXPECT_EQ(show().GetPoints(1), 1);
    EXPECT_FALSE(SoundManager::IsPlaying(question)) << "the answer cuts the question short";
}

TEST(GameShow, AWrongTileStaysInViewUnderItsCross) {
    autoplay::Run run(lessonFive("F_5_3:20:24:0:0:0"));
    Child& child = run.child();
    ASSERT_TRUE(
        run.playUntil([&] { return hasStarted() && isAnswerAwaited(child) && !child.buttons("answer ").empty(); }));
    child.leaveScene();
    // Taken before the tap, as no answer button is left after it.
    const std::vector<gui::ButtonItem> tiles = child.buttons("answer ");
    const Vec2 wrong = answerTaps(child, false).front();
    // Goes back from the tapped point to its tile, whose rectangle is later compared with what is
    // drawn.
    const auto tile = std::ranges::find_if(tiles, [&](const gui::ButtonItem& one) { return one.rect.contains(wrong); });
    ASSERT_NE(tile, tiles.end());
    const Rect chosen = tile->rect;
    child.tap(chosen.center());
    ASSERT_TRUE(run.watchUntil([] { return answers::marksShown(false) > 0; }, 2));
    run.watch(0.5f);
    // A tile must still be drawn where the chosen one was, although its button is gone.
    const auto shown = child.picture("gfx/sgs/tile");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->overlaps(chosen));
    EXPECT_FALSE(child.button("answer ")) << "no tile takes a second answer";
}

TEST(GameShow, ASpanishLearnerHearsTheStoryInEnglishAndTheQuestionsInSpanish) {
    Options options = lessonFive("F_5_3:20:24:0:0:0");
    options.language = "es";
    autoplay::Run run(options);
    ASSERT_TRUE(run.playUntil([] { return hasStarted() && show().quizPlayer->awaitsAnswer(); }));
    // Clip `qs_sn_hat_24` belongs to the story's page 24, while `qs_gs_hat_` begins the names of
    // the question clips; the folder at the start of the path tells the language.
    for (const auto& [clip, folder] : {std::pair{"qs_sn_hat_24", "sfx_en/"}, {"qs_gs_hat_", "sfx_es/"}}) {
        const Heard* heard = run.child().lastHeard(clip);
        ASSERT_TRUE(heard) << clip;
        EXPECT_THAT(heard->path, testing::StartsWith(folder));
    }
}

TEST(GameShow, AFaultyScriptNeverStrandsTheChild) {
    autoplay::Run run(lessonFive("F_5_3:30:0:0:0:0"));
    ASSERT_TRUE(run.playUntil(hasStarted));
    // Repeated below to give one question six equal tiles.
    const std::string tile = "^2a^QS_GS_hat_2^1";
    playInstead({"[Spage][Spagq^x][Sstate^lost][Cx][Wx][c4][Aowl][Shl^12^a^0]cat{x} [Simgrect^xpia^1,2][QZ?^a][QC?^a]",
                 "[Spagq^01][QPNone is right?^QS_GS_hat_1" + tile + tile + tile + tile + tile + tile + "]",
                 "[Spagq^17][Simgrect^xtree^0,0,99,99][QCToo few?^QS_GS_hat_1^1tree^QS_GS_hat_2^2]"},
                {"1", "17"});
    // A question left unanswered ends with this clip, so hearing it twice shows that the show got
    // through both questions in spite of the odd tags around them.
    const auto timesUp = [&] {
        return std::ranges::count_if(run.clips(), [](const auto& clip) { return clip.ends_with("qs_shtolk_40"); });
    };
    EXPECT_TRUE(run.watchUntil([&] { return timesUp() == 2; }, 90));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(GameShow, EveryQuestionOfEveryStoryCanBeAnsweredByTapping) {
    struct Counts {
        int story, pages, questionPages, questions;
    };
    // Story 2 has 41 questions on 14 question pages, so a page can hold up to three.
    constexpr Counts kStories[] = {{2, 14, 14, 41},  {3, 24, 20, 23},  {4, 21, 17, 31},  {5, 26, 24, 30},
                                   {6, 23, 19, 23},  {7, 26, 19, 32},  {8, 15, 14, 25},  {9, 53, 32, 39},
                                   {10, 38, 28, 37}, {11, 13, 13, 25}, {12, 15, 14, 23}, {13, 16, 15, 26},
                                   {14, 17, 17, 25}, {15, 13, 13, 26}, {16, 18, 16, 27}};
    autoplay::Run run(lessonFive(""));
    ASSERT_TRUE(run.playUntil(hasStarted));
    for (const Counts& expected : kStories) {
        SCOPED_TRACE(expected.story);
        const auto story = QuizStory::InitStory(expected.story);
        // For story 3 that is 24 + 20 + 10 = 54 entries.
        EXPECT_THAT(story->text, SizeIs(expected.pages + expected.questionPages + 10));
        Words asked[3];
        for (const std::string& page : story->text) {
            int variant = 0, number = 0;
            // A page marked `[Spagq^17]` with two question segments adds `17_a` to the first list
            // and `17_b` to the second. There are three lists, so a page may have three questions
            // at most.
            for (const std::string& segment : markup::segments(page)) {
                if (segment.starts_with("[Spagq^")) number = std::stoi(segment.substr(7));
                if (!segment.starts_with("[Q")) continue;
                asked[variant].push_back(fmt::format("{}_{:c}", number, 'a' + variant));
                ++variant;
            }
        }

        int points = 0;
        // Each list holds at most one question of a page, so a visit for each list gets through
        // all of them.
        for (const Words& entries : asked) {
            if (entries.empty()) continue;
            GameShow::selectedStory = expected.story;
            // The scores start from zero at each visit, so the points can be summed over the
            // visits.
            Prefs::SetString("quizsave", fmt::format("F_5_{}:40:0:0:0:0", expected.story));
            ASSERT_NO_FATAL_FAILURE(reopen(run));
            // Only after `reopen`, which waits for the new `quizPlayer` that holds the questions.
            show().quizPlayer->questions = entries;
            run.watch(2);
            ASSERT_TRUE(run.playUntil([] { return show().progress.storystate == SGSProgress::kQuestionEnd; }));
            points += show().GetPoints(1);
        }
        // A right answer gives one point, so the sum is reached only if no question was left out
        // or answered wrongly.
        EXPECT_EQ(points, expected.questions);
    }
    for (const std::string& report : answerReports(run)) EXPECT_THAT(report, HasSubstr(R"("success":"1")"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
