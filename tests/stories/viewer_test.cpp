/*
 * Checks the book viewer from the text of a page to its picture: cutting text into words and
 * marks, laying them out, reading them aloud, tapping letters and following a narration. The
 * `Viewer` fixture holds one book; a test opens it, shows a page or a text of its own, then lets
 * time pass and looks at the words' flags and places and at the sounds in `heard`. The later tests
 * walk through the lessons' real stories, so a page that does not fit or lacks a word's sound
 * fails by lesson and text.
 */
#include "curriculum/story_folders.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/inner/gl_objects.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "stories/baked_books.h"
#include "stories/recording/story_lines.h"
#include "stories/storybot/bubble.h"
#include "stories/storybot/page_layout.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr MyRect kBox{-0.23f, -0.28f, 0.45f, 0.2f};

// Holds the book itself instead of spawning it, so a test has to call `Execute` to move it on;
// `pass` does so after each engine step.
class Viewer : public test::BakedBooksTest {
protected:
    void open(const std::string& story = "panvid") { book.Init(story, Vec2(0.0004f)); }
    void show(std::string_view text) {
        book.mNewsText.ReleaseWords();
        book.mNewsText.LoadText(book.ResolveMacro(text));
        // Reading goes on from this index, so one left by an earlier text would skip the start of
        // the new one.
        book.SegmentationStopIndex = 0;
    }
    void pass(float seconds) {
        for (int step = 0; step < seconds * 60; ++step) {
            engine::step();
            book.Execute(Time::kStep);
        }
    }
    /// The words that one read says.
    std::string read() {
        heard.clear();
        book.ReadIt();
        // Stopping the sound on each turn lets the next word follow without waiting for the clip's
        // length. The limit of 1000 turns keeps a reading that gets stuck from hanging the test.
        for (int turn = 0; turn < 1000 && book.IsReading(); ++turn) {
            book.mSfxPlayer.StopAll();
            book.Execute(Time::kStep);
        }
        // Leaves the bare word: "viru/panvid/words/rat" becomes "rat".
        for (std::string& path : heard) path = text::lower(AB::GetFileName(path));
        return text::join(heard, " ");
    }

    BookV book;
};

/// "<" marks what clings to the word before, ">" an opening quote, "~" a dash and "|" a terminator.
std::string spelled(std::string_view page) {
    NewsText layout;
    layout.LoadText(page);
    std::vector<std::string> words;
    // The prefix shows one flag, the first that matches, while the bar is added on its own, so a
    // mark can carry both, as in "<.|".
    for (const NWord& word : layout.mWords)
        words.push_back(fmt::format("{}{}{}",
                                    word.has(1)     ? "<"
                                    : word.has(2)   ? ">"
                                    : word.has(512) ? "~"
                                                    : "",
                                    word.mWord, word.has(32768) ? "|" : ""));
    return text::join(words, " ");
}

TEST(PageText, CutsAPageIntoWordsAndMarks) {
    // Quotes open and close in turn. A span from "@" and a digit to the next lone "@" is left out,
    // but "@hello" has no digit and stays. A bar marks the token it touches from behind, or after
    // a space the token that follows, even if that is a quote. One underscore turns into a hyphen;
    // two in a word stay.
    const std::pair<const char*, const char*> cases[] = {
        {"Cat, dog.", "Cat <, dog <."},
        {R"("Go," I "said)", R"(>" Go <, <" I >" said)"},
        {"well- done", "well ~- done"},
        {"@2 hello @ there.", "there <."},
        {"@hello", "@hello"},
        {"end.|Next", "end <.| Next"},
        {"end. |Next", "end <. Next|"},
        {R"(end. |"Next)", R"(end <. >"| Next)"},
        {"ice_cream a_b_c Sam's", "ice-cream a_b_c Sam's"},
    };
    for (const auto& [page, expected] : cases) EXPECT_EQ(spelled(page), expected);
}

TEST_F(Viewer, KeepsPunctuationWithItsWordAndHidesWhatDoesNotFit) {
    open();
    // Marks count as words here: 0 and 1 are "pan", 2 the full stop, 3 the opening quote, 4 and 5
    // "pan", 6 the closing quote. So the full stop must touch word 1, and the opening quote must
    // share a line with word 4.
    show(R"(pan pan. "pan pan")");
    NewsText& page = book.mNewsText;
    ASSERT_TRUE(page.FormatIt(book.mFont, {0, 0, book.mFont.GetLineWidth("pan pan") + 0.001f, 1}));
    EXPECT_EQ(page.GetNumberOfLines(), 3);
    EXPECT_EQ(page.mWords[2].mX0, page.mWords[1].mX1);
    EXPECT_EQ(page.mWords[3].mY0, page.mWords[4].mY0);
    EXPECT_FLOAT_EQ(page.mWords[6].mY0, book.mFont.GetHeight()) << "the text grows upwards";
    // A point just past the first word's right edge lies in the gap and selects nothing.
    EXPECT_EQ(page.GetSelectedWord(page.mWords[0].mX1 + 0.002f, page.mWords[0].mY0 + 0.02f), -1);

    // The long word does not fit, and this ends the layout: the short "a" after it is hidden too.
    show("a pantomimed a");
    EXPECT_FALSE(page.FormatIt(book.mFont, {0, 0, 0.1f, 1}));
    EXPECT_EQ(page.GetNumberOfLines(), 1);
    EXPECT_TRUE(page.mWords[2].has(NWord::NWord_Flag_Invisible));
}

TEST_F(Viewer, ReadsSentenceBySentenceToTheEndOfThePage) {
    book.SentenceSegmentation = true;
    open();
    show(R"(Pat ran. Tap, Nan |tap! "Nap, Rat,")");
    EXPECT_EQ(read(), "pat ran");
    // The index of the full stop, from which the next read goes on. The bar before "tap" later
    // splits a sentence in the same way.
    EXPECT_EQ(book.SegmentationStopIndex, 2);
    EXPECT_EQ(read(), "tap nan");
    EXPECT_EQ(read(), "tap");
    EXPECT_EQ(read(), "nap rat");
    EXPECT_EQ(book.SegmentationStopIndex, book.mNewsText.size()) << "a closing quote ends the page too";
}

TEST_F(Viewer, GoesOnReadingAfterTheHintAboutCapitals) {
    open();
    // Outer and double spaces go, @1 gives way to the player's name, and a macro with an unknown
    // number is left as it stands.
    EXPECT_EQ(book.ResolveMacro("  Hi  @1 x @ @7 y @"), "Hi Pux Name @7 y @");
    show("Nap, @4 nap @ Rat, nap.");
    book.ReadIt();
    // The hint is for words that differ in nothing but the capital, and it is given once: the same
    // pair asked again gets false.
    EXPECT_FALSE(book.CheckCapitalizedProblem("Nap", "naps"));
    EXPECT_TRUE(book.CheckCapitalizedProblem("Nap", "nap"));
    EXPECT_FALSE(book.CheckCapitalizedProblem("Nap", "nap"));
    pass(2);
    // These two are "Nap" and the hint. "Rat" and the last "nap" follow once the hint is over,
    // which makes four.
    EXPECT_EQ(heard.size(), 2u) << "the next word waits for the hint";
    pass(6);
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_FALSE(book.IsReading() || book.mBlockingSFX);
}

TEST_F(Viewer, SplitsTheLessonsWordsAndSoundsTheLettersThatAreTapped) {
    book.mPhonemeMode = 1;
    open();
    book.SetPageText(1, kBox); // A pan for Nan.
    book.HideNotTrophied("phoneme");
    NewsText& page = book.GetActNT();
    // The lesson's sound is cut off as a word of its own: "pan" becomes "p" and its rest, which
    // remember the whole word in `mRealWord` and touch without a gap.
    const NWord& letter = page.mWords.at(page.GetWordNdx("p"));
    EXPECT_EQ(letter.mRealWord, "pan");
    EXPECT_TRUE(letter.has(NWord::NWord_Flag_HidePhoneme)) << "not earned yet";
    EXPECT_EQ(page.mWords.at(2).mX0, letter.mX1);

    // A tap in the middle of the letter returns its index and plays the sound of the letter, not
    // the word, even while the letter is hidden as not yet earned.
    EXPECT_EQ(book.HighlightText((letter.mX0 + letter.mX1) / 2, letter.mY0 + 0.02f, true), 1);
    EXPECT_THAT(heard, ElementsAre("sfx/coach/lettersounds/c_p"));
    EXPECT_TRUE(letter.has(NWord::NWord_Flag_Highlight));
}

TEST_F(Viewer, WordsDanceAtTheTimeCodesOfTheNarration) {
    open();
    book.SetPageText(1, kBox);
    book.followNarration(recording::sentenceClip(book.GetScript(), 1));
    std::vector<int> order;
    for (int step = 0; step < 300; ++step) {
        book.Execute(Time::kStep);
        // Expects `mDance` to be 1 for a single step at the start of a word's dance; otherwise the
        // word would be listed more than once.
        for (int word = 0; word < book.mNewsText.size(); ++word)
            if (book.mNewsText.mWords[word].mDance == 1) order.push_back(word);
        // After about a third of a second at most two words may have started, so they do not all
        // dance at once.
        if (step == 20) {
            EXPECT_LT(order.size(), 3u);
        }
    }
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3));
}

TEST(TimeCodes, ReadsWholeLinesAndTheLaterOneWins) {
    EXPECT_FALSE(TimedSFX::parse("a 1"));
    // A line counts once its line break is there, which is why the "c" at the end is unknown, as
    // is a lone "a 1". The second "a" replaces the first. An index past the last time, such as 3
    // for "b", gives the fallback 99.
    const auto table = TimedSFX::parse("a 1\r\n\r\nb  5 12 20\r\nname\na 2 x\nc 3");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetTime("b", 1, 99), 12);
    EXPECT_EQ(table->GetTime("b", 3, 99), 99);
    EXPECT_EQ(table->GetTime("a", 0, 99), 2);
    EXPECT_EQ(table->GetTime("c", 0, 99), 99);
}

TEST_F(Viewer, AnUnknownBookHasNoPages) {
    open("");
    book.SetPageText(1, kBox);
    book.RenderText(Mat4(1));
    EXPECT_EQ(read(), "");
    EXPECT_THAT(assets::missing(), IsEmpty());
}

// Each page's picture was looked up by the step that showed it, and that frame waited for its reading.
TEST_F(Viewer, APageHasThePictureOfThePageAfterItReadAheadAndTheLastNone) {
    open();
    Display display(Display::Kind::OffScreen);
    engine::step();
    const int last = book.GetScript().pageCount();
    ASSERT_GE(last, 3);
    // What the first and the last page show themselves, looked up as the steps that show them do.
    for (int page : {1, last}) {
        AB::Find<Texture>("viru/ios_book_page");
        AB::Find<Texture>(fmt::format("viru/panvid/p{}", page));
    }
    // The pictures that the pages show themselves are already counted, so growth from here on can
    // only come from a page read ahead.
    const long own = assets::bytesOfPicturesAhead();
    EXPECT_GT(own, 0);
    book.SetPageText(1, kBox);
    const long withNext = assets::bytesOfPicturesAhead();
    EXPECT_GT(withNext, own) << "the second page's picture";
    AB::Find<Texture>("viru/panvid/p2");
    EXPECT_EQ(assets::bytesOfPicturesAhead(), withNext) << "no other";
    book.SetPageText(last, kBox);
    EXPECT_EQ(assets::bytesOfPicturesAhead(), withNext);
    EXPECT_THAT(assets::missing(), IsEmpty());
}

// Each page's picture, read whole by the frame that first showed it, stayed with the driver until ten seconds after its
// last drawing: three of them at the book's peak.
TEST_F(Viewer, APagesPictureIsGivenBackOnceAnotherPageShowsAndIsReadAgainWhenItsPageComesBack) {
    open();
    auto& camera = scene::spawn<Camera>();
    camera.node().localPosition = {0, 0, -5};
    camera.orthographic = true;
    camera.orthographicSize = 0.35f;
    // The book is drawn from a scripted object, because a picture has to be drawn before the
    // driver holds it.
    scene::spawn<test::Scripted>().updating = [&] { book.RenderText(Mat4(1)); };
    Display display(Display::Kind::OffScreen);
    const auto showPage = [&](int page) {
        book.SetPageText(page, kBox);
        pass(0.1f);
        display.capture();
        return gl::Picture::bytesHeld();
    };
    const long first = showPage(1), second = showPage(2);
    // The second page's picture is as large as the first's, which no longer counts beside it.
    EXPECT_LT(second, first + 960 * 720 * 4 / 2);
    EXPECT_GE(showPage(1), first - 960 * 720 * 4 / 2) << "the first page's picture drawn again";
}

TEST_F(Viewer, EveryPageFitsTheStoryBotsScreenInLargePrintAndIsReadToItsEnd) {
    for (int lesson = 1; lesson <= 69; ++lesson) {
        goToLesson(lesson);
        StoryBotFlags::viruActive = true;
        storybot::openBook(book, StoryFolders::GetStoryPath());
        ASSERT_GE(book.GetScript().pageCount(), 8) << lesson;
        for (int page = 1; page <= book.GetScript().pageCount(); ++page) {
            SCOPED_TRACE(fmt::format("lesson {}: {}", lesson, book.GetPageText(page)));
            storybot::setPage(book, page);
            EXPECT_GT(book.mFont.GetScaleX(), 0.0004f) << "35 units on the screen";
            // Words on the page against words heard, summed over the reads, so a sentence skipped
            // or said twice shows up as a difference.
            size_t spoken = 0, said = 0;
            for (const NWord& word : book.mNewsText.mWords) {
                spoken += !word.isPunctuation();
                EXPECT_FALSE(word.has(NWord::NWord_Flag_Invisible));
                EXPECT_TRUE(word.mX0 > -0.248f && word.mX1 < 0.248f && word.mY0 > -0.315f && word.mY1 < -0.068f);
            }
            // Each read moves the stop index on. The limit of 30 ends the loop should one of them
            // not move it.
            for (int turn = 0; turn < 30 && book.SegmentationStopIndex < book.mNewsText.size(); ++turn)
                said += text::words(read()).size();
            EXPECT_EQ(said, spoken);
            // The page's words are also practised one by one, so each needs a clip of its own,
            // found by the name that `clipOfWord` gives.
            for (const std::string& word : text::words(recording::lineText(book.GetPageText(page))))
                EXPECT_TRUE(AB::Find<AudioClip>(book.mSfxPlayer.GetAudioPath() + recording::clipOfWord(word))) << word;
        }
    }
    EXPECT_THAT(assets::missing(), IsEmpty());
}

TEST_F(Viewer, BubblesOnTheWayToTheirPlacesLeaveThePrintOfTheTallestPageInView) {
    goToLesson(69);
    StoryBotFlags::viruActive = true;
    storybot::openBook(book, StoryFolders::GetStoryPath());
    // Starts below the lowest print, so the first word already raises it.
    float printTop = -1;
    for (int page = 1; page <= book.GetScript().pageCount(); ++page) {
        storybot::setPage(book, page);
        for (const NWord& word : book.mNewsText.mWords) printTop = std::max({printTop, word.mY0, word.mY1});
    }
    for (int slot = 0; slot < storybot::VIruBubble::MAXBUBBLEINITPOS; ++slot) {
        storybot::VIruBubble bubble("birthday", 0, slot);
        bubble.mState = storybot::VIruBubble::State::Resting;
        bubble.flyToSlot(printTop);
        for (int step = 0; step < 240; ++step) {
            bubble.Execute(Time::kStep);
            // Feels along the width of the page in steps of 0.01, just under the top of the
            // tallest print, at each of the 240 steps of the flight.
            for (float x = -0.25f; x <= 0.25f; x += 0.01f)
                ASSERT_FALSE(bubble.contains({x, printTop - 0.002f})) << "slot " << slot << ", step " << step;
        }
        EXPECT_EQ(bubble.mState, storybot::VIruBubble::State::Resting) << slot;
    }
}

TEST_F(Viewer, EveryPageFitsTheSmallerBoxOfTheOtherScenes) {
    for (int lesson = 3; lesson <= 69; ++lesson) {
        book.Init(StoryFolders::storyOfLesson(lesson), Vec2(0.0006f));
        for (int page = 1; page <= book.GetScript().pageCount(); ++page) {
            book.SetPageTextForBook(page, kBox);
            // What follows a word that does not fit is hidden, so a visible last word means that
            // the whole page fits.
            EXPECT_FALSE(book.mNewsText.mWords.back().has(NWord::NWord_Flag_Invisible)) << book.GetPageText(page);
        }
    }
}

} // namespace
} // namespace blorvy
