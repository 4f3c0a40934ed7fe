/*
 * Plays the films between lessons and checks that they run to their end with whole sentences, can
 * be skipped by the arrow, and lead to the right scene. One table of showings serves both the full
 * viewing and the skipping test; each goes through it in a single run, so what one film changes is
 * still there for the next. The other tests follow single films closely: word lists with meanings,
 * the story on the bot's screen, the lesson intro, resuming after a sign-in, and a new learner's
 * first steps. The end of a film is mostly taken as the moment when loading begins.
 */
#include "autoplay/hub/hub_scenario.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/clock.h"
#include "engine/text.h"
#include "engine/web_view.h"
#include "hub/film.h"
#include "server/session.h"
#include "teaching/movies.h"
#include "teaching/teaching.h"

namespace blorvy::autoplay {
namespace {

using testing::IsEmpty;

// One film, the lesson it is shown in, the scene that must follow, and the least number of seconds
// it must last when nobody skips it.
struct Showing {
    std::string film;
    int lesson;
    std::string next;
    float leastSeconds;
};

/// Lesson 25 has no teaching pages after its sounds.
const Showing kShowings[] = {
    {"movie_gameintro", 1, "movie_select_dog", 44},
    {"movie_trans_paint", 1, "draw_letter", 11.7f},
    {"movie_trans_sublesson", 1, "ActivityBoard", 9},
    {"movie_trans_paint", 1, "draw_letter", 6.8f},
    {"movie_graduation", 1, "movie_RewardRoomGetDVD", 55},
    {"movie_trans_paint", 2, "draw_letter", 12.2f},
    {"movie_trans_from_lowercase_2", 2, "ActivityBoard", 7.6f},
    {"movie_arrive", 2, "movie_lesson_intro", 10.4f},
    {"movie_trans_from_phoneme", 25, "ActivityBoard", 13},
    {"movie_trans_from_wordbuilding", 25, "ActivityBoard", 8.9f},
    {"movie_trans_from_rhyme", 25, "ActivityBoard", 10},
    {"movie_trans_from_wordrecognition", 25, "ActivityBoard", 7},
    {"movie_trans_from_story", 25, "movie_GetDVD_BOOK", 9.8f},
    {"movie_GetDVD_BOOK", 25, "movie_RewardRoomGetDVD", 11.2f},
    {"movie_graduation", 25, "movie_RewardRoomGetDVD", 55},
    {"movie_arrive", 25, "movie_lesson_intro", 18.9f},
    {"movie_lesson_end", 25, "ActivityBoard", 5},
};

bool begin(Run& run, const Showing& showing) {
    // Placed anew only when the lesson differs, so progress within a lesson carries over.
    // "movie_trans_paint" stands twice under lesson 1, before and after the sublesson film, and
    // has a different least length each time.
    if (Prefs::GetInt("lvl_actual") != showing.lesson) placeInLesson(showing.lesson);
    // The films are watched for minutes without a touch, so the idle time is set back before each
    // one.
    Duvazuz::ResetAFKTime();
    return open(run, showing.film);
}

void expectWholeSentences(const Child& child) {
    const Heard* last = nullptr;
    for (const Heard& clip : child.heard()) {
        // Music and noises have no words and may overlap speech, so they are passed over.
        if (clip.words.empty()) continue;
        // If a line ends at 12.00, the next may start at 11.96 but not at 11.90. For the first
        // line the comparison is with 0, so the message does not reach a null pointer.
        EXPECT_LE(last ? last->end : 0, clip.start + 0.05) << last->path << " runs into " << clip.path;
        last = &clip;
    }
    // The last line must be over by now, or the change of scene has cut it off. With no spoken
    // line this passes.
    EXPECT_LE(last ? last->end : 0, Time::real() + 0.05) << last->path << " is cut off";
}

class Films : public testing::TestWithParam<std::string> {};

TEST_P(Films, PlayToTheirEndWithEveryLineWhole) {
    autoplay::Run run({.scene = "ActivityBoard", .language = GetParam(), .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    for (const Showing& showing : kShowings) {
        SCOPED_TRACE(showing.film);
        ASSERT_TRUE(begin(run, showing));
        ASSERT_TRUE(run.watchUntil(scene::isLoading));
        // Read as loading begins, while the time still counts from the film's own start. It is a
        // lower bound, so a film may take longer.
        EXPECT_GE(Time::sinceSceneStart(), showing.leastSeconds);
        // Checked before nextScene lets the next scene begin, whose clips would otherwise be
        // judged too.
        expectWholeSentences(run.child());
        EXPECT_EQ(nextScene(run), showing.next);
    }
    // What the whole row of films leaves behind: the book of lesson 25 is printed and the flags
    // for the DVD and the graduation are set.
    EXPECT_EQ(Prefs::GetInt("BookPrinted.25"), 1);
    EXPECT_FALSE(Teaching::working);
    EXPECT_TRUE(RewardRoomFlags::playDVDAfterReading && AwardFilmFlags::afterGraduation);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// The language itself becomes the test's suffix, so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(In, Films, testing::Values("en", "es"), [](const auto& row) { return row.param; });

class WordListFilm : public testing::TestWithParam<std::string> {};

/// A learner of another language hears each English word and then what it means, from the clips of that language.
TEST_P(WordListFilm, SaysEachWordAndThenItsMeaning) {
    autoplay::Run run(
        {.lesson = 25, .scene = "movie_trans_from_rhyme", .language = GetParam(), .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.watchUntil(scene::isLoading, 60));
    std::vector<std::string> words;
    // The folder name occurs in the English path and in that of the learner's language, so both
    // kinds are kept in the order heard.
    for (const std::string& clip : run.clips())
        if (text::contains(clip, "coachwords/")) words.push_back(clip);
    const std::string own = GetParam() == "ko" ? "sfx_kr" : "sfx_es";
    // Has to be an assertion that stops the test: the next check takes the first four elements.
    ASSERT_GE(words.size(), 4u);
    EXPECT_THAT(std::vector(words.begin(), words.begin() + 4),
                testing::ElementsAre("sfx/coach/coachwords/cwords_cone", own + "/coach/coachwords/cwords_cone",
                                     "sfx/coach/coachwords/cwords_nose", own + "/coach/coachwords/cwords_nose"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(In, WordListFilm, testing::Values("es", "ko"), [](const auto& row) { return row.param; });

/// Where the learner's language has no clip for a word's meaning, the word is said once, not once more in English.
TEST(WordListFilm, SaysAWordWithoutAMeaningOnce) {
    autoplay::Run run(
        {.lesson = 39, .half = 2, .scene = "movie_trans_from_wordbuilding", .language = "ko", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.watchUntil(scene::isLoading, 90));
    std::vector<std::string> words;
    for (const std::string& clip : run.clips())
        if (text::contains(clip, "coachwords/")) words.push_back(clip);
    EXPECT_THAT(words, testing::Contains("sfx/coach/coachwords/cwords_fridge"));
    // Compares neighbours only, so a word may come again later in the film but not twice running.
    for (size_t next = 1; next < words.size(); ++next) EXPECT_NE(words[next], words[next - 1]);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Film, TheArrowSkipsEachOfThem) {
    autoplay::Run run({.scene = "ActivityBoard", .name = "Tess*", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    for (const Showing& showing : kShowings) {
        ASSERT_TRUE(begin(run, showing));
        run.watch(1);
        run.child().tapButton("next");
        // The book's story still plays on the bot's screen.
        const float story = showing.film == "movie_trans_from_story" ? 60 : 1;
        // A skipped arrival goes straight to the board, past the lesson intro that follows when it
        // is watched to the end.
        EXPECT_EQ(nextScene(run, story), showing.film == "movie_arrive" ? "ActivityBoard" : showing.next)
            << showing.film;
        if (showing.film == "movie_trans_sublesson") {
            // Skipping must move the learner on just as watching does.
            EXPECT_EQ(Curriculum::GetSublesson(), 1);
        }
    }
    int skipped = 0;
    for (const accounts::Event& event : run.events())
        skipped += event.type == "PUX_WATCHED_VIDEO" && text::contains(event.details, R"("Completed":"0")");
    EXPECT_EQ(skipped, 6);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

struct Printing {
    const char* tapped; ///< when the child takes the arrow
    bool storyPlaysThrough;
};

class BookPrinting : public testing::TestWithParam<Printing> {};

/// The bot prints the book, then plays its story on the screen that it lowers, and the book counts as printed after
/// that. The arrow skips the film to the story, or else the story.
TEST_P(BookPrinting, ShowsTheStoryOnTheBotsScreenBeforeTheBookAndDvd) {
    autoplay::Run run({.lesson = 25, .scene = "movie_trans_from_story", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    const auto pageShows = [&] { return run.child().picture(WebView::kPictureName).has_value(); };
    // The string_view makes this a comparison of the text; two plain char pointers would be
    // compared by address.
    if (GetParam().tapped == std::string_view("in the film")) {
        run.watch(1);
        tap(run, "next");
    }
    ASSERT_TRUE(run.watchUntil(pageShows, 15));
    // The story appears within the film's own scene, not in a scene of its own.
    EXPECT_EQ(scene::name(), "movie_trans_from_story");
    run.watch(0.5f);
    const Rect page = *run.child().picture(WebView::kPictureName);
    // The two nodes mark opposite corners of the bot's screen. Their places in the scene are
    // turned into places on the display, and the page must fit between them to within 2 units.
    const Vec2 corner = run.child().placeOf(scene::find("poolplanelefttop")->position()),
               otherCorner = run.child().placeOf(scene::find("poolplanerightbottom")->position());
    EXPECT_NEAR(page.x, corner.x, 2);
    EXPECT_NEAR(page.y, corner.y, 2);
    EXPECT_NEAR(page.x + page.width, otherCorner.x, 2);
    EXPECT_NEAR(page.y + page.height, otherCorner.y, 2);
    run.child().snapshot("story");

    if (GetParam().tapped == std::string_view("in the story")) {
        EXPECT_TRUE(run.child().tapButton("next"));
    }
    // Collects over all steps whether the book was already marked as printed while the film was
    // still on. The mark may appear at the earliest in the step in which loading begins.
    bool printedEarly = false;
    ASSERT_TRUE(run.watchUntil(
        [&] {
            printedEarly |= !scene::isLoading() && Prefs::GetInt("BookPrinted.25") == 1;
            return scene::isLoading();
        },
        GetParam().storyPlaysThrough ? 60 : 1));
    EXPECT_FALSE(printedEarly);
    EXPECT_EQ(Prefs::GetInt("BookPrinted.25"), 1);
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "movie_GetDVD_BOOK");
    const Heard* lastLine = run.child().lastHeard("viru/" + StoryFolders::GetStoryPath() + "/");
    ASSERT_TRUE(lastLine);
    // A story that plays through must have finished its last line. A skipped one may break off in
    // the middle, so nothing is asked of it.
    if (GetParam().storyPlaysThrough) {
        EXPECT_LE(lastLine->end, Time::real());
    }
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// Test names may not hold spaces, so "in the film" becomes "in_the_film".
INSTANTIATE_TEST_SUITE_P(Arrow, BookPrinting,
                         testing::Values(Printing{"never", true}, Printing{"in the film", true},
                                         Printing{"in the story", false}),
                         [](const auto& row) { return text::replace(row.param.tapped, " ", "_"); });

TEST(Film, ThePreviewShowsTheNextStory) {
    autoplay::Run run({.lesson = 3, .scene = "movie_preview_next"});
    ASSERT_TRUE(run.enterScene());
    // The last movie has to be shown within 200 seconds; after that the automatic player carries
    // on to the end of the run.
    ASSERT_TRUE(run.watchUntil([] { return AB::wasLastMovieShown(); }, 200));
    EXPECT_TRUE(run.play());
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Film, RhymingWordsComeInFamiliesEachAfterItsRime) {
    autoplay::Run run({.lesson = 3, .scene = "movie_trans_from_wordbuilding", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.watchUntil(scene::isLoading, 60));
    std::vector<std::string> heard;
    for (const std::string& clip : run.clips())
        if (text::contains(clip, "modec_11_20_09 1") || text::contains(clip, "lettersounds/") ||
            text::contains(clip, "coachwords/"))
            heard.push_back(clip.substr(clip.rfind('/') + 1));
    // The same lead-in clip opens both families. Then comes the rime, "an" or "at", and after it
    // the words that end in it.
    EXPECT_THAT(heard, testing::ElementsAre("modec_11_20_09 1", "c_an", "cwords_pan", "cwords_ran", "cwords_tan",
                                            "modec_11_20_09 1", "c_at", "cwords_rat", "cwords_pat"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Film, TheLessonIntroNamesTheSoundsAndTheArrowSkipsToThePagesAndThenPastThem) {
    autoplay::Run run({.lesson = 3, .scene = "movie_lesson_intro", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("lettersounds/c_"); }, 13));
    EXPECT_TRUE(run.child().lastHeard("/words/"));
    // The first tap skips the film and lands on the teaching pages, with Teaching::working set.
    // The second leaves the pages for the board and clears it.
    tap(run, "next", 3);
    EXPECT_TRUE(Teaching::working);
    run.child().tapButton("next");
    EXPECT_EQ(nextScene(run, 1), "ActivityBoard");
    EXPECT_FALSE(Teaching::working);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Film, ASignInResumesTheFilmButNoOtherStoredScene) {
    autoplay::Run run({.lesson = 3, .mode = 5, .scene = "movie_trans_from_wordbuilding", .prepare = withoutHero});
    ASSERT_TRUE(run.enterScene());
    // Restarts the game and plays through the sign-in, past the start and loader scenes, and gives
    // the first scene after them.
    const auto signInAgain = [&] {
        run.watch(2);
        run.restartGame();
        run.playUntil(
            [] { return Duvazuz::loginOK && scene::name() != "StartScreen" && scene::name() != "LoaderScene"; });
        return scene::name();
    };
    EXPECT_EQ(signInAgain(), "movie_trans_from_wordbuilding");
    run.watch(1);
    // Puts another film in the place of the stored one and saves it before the restart. Although
    // that scene exists, it does not belong to where the learner stands, so the board comes up.
    Prefs::SetString("curanimscene", "movie_graduation");
    Duvazuz::SaveAssetNow();
    EXPECT_EQ(signInAgain(), "ActivityBoard");
}

TEST(NewLearner, MeetsTheCoachChoosesADogAndBeginsWithTheGameShow) {
    autoplay::Run run({.untilLesson = 1, .accuracy = 0});
    ASSERT_TRUE(run.playUntilScene("movie_gameintro"));
    // The arrow is not there from the start of this first film; it appears after about 43 seconds.
    ASSERT_TRUE(run.watchUntil([&] { return run.child().button("next").has_value(); }));
    EXPECT_NEAR(Time::sinceSceneStart(), 43.33, 0.1);
    tap(run, "next", 3);
    ASSERT_EQ(scene::name(), "movie_select_dog");
    EXPECT_EQ(Prefs::GetInt("introstate"), 10);

    run.child().tap(run.child().placeOf(*scene::find("dog3"))); // too early
    run.watchUntil([&] { return run.child().silence() > 1; });
    run.child().tap(run.child().placeOf(*scene::find("dog2")));
    ASSERT_TRUE(run.watchUntil(scene::isLoading));
    // Dog 2 is stored, so the early tap on dog 3, made before the coach had finished, had no
    // effect.
    EXPECT_EQ(Prefs::GetInt("dogColor"), 2);
    EXPECT_EQ(Prefs::GetInt("introstate"), 20);

    // Called before the board is reached, so that the hero's scenes do not take its place.
    withoutHero();
    ASSERT_TRUE(run.playUntilScene("ActivityBoard"));
    run.watch(0.1f);
    // The introduction's state has gone from 10 after the first film to 20 after the choice of the
    // dog, and reaches 30 on the board.
    EXPECT_EQ(Prefs::GetInt("introstate"), 30);
    EXPECT_EQ(Prefs::GetInt("asmlesson"), 1);
    EXPECT_THAT(activities(run), testing::ElementsAre("game show"));
    EXPECT_THAT(run.report().scenes, testing::IsSupersetOf({"assessment", "movie_lesson_intro"}));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
