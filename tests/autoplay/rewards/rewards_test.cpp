/*
 * Checks the reward room, its book and the award films by driving a run and reading back Prefs,
 * the curriculum, the clips heard and the events sent. Some tests tap words and buttons step by
 * step; others let the registered player act through play, playUntil or playUntilScene and look at
 * the result. Flags and Prefs are shared by all the scenes of a run, so a test sets them before
 * the scene opens and checks them after it has been left. Word taps go through wordsOnPage and
 * therefore need a page on the screen.
 */
#include "autoplay/frame/learner_setup.h"
#include "autoplay/frame/run.h"
#include "autoplay/rewards/page_view.h"
#include "curriculum/curriculum.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "foundation/basics.h"
#include "hub/film.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "rewards/book/reward_book.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace blorvy::autoplay {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Names = std::vector<std::string>;

bool waitForButton(Run& run, const char* name) {
    // The silence is part of the condition, so a tap that follows doesn't cut into a clip that is
    // still playing.
    return run.watchUntil([&] { return run.child().button(name) && run.child().silence() > 0.3f; });
}

// Expects lower case, as wordsOnPage gives it, and taps the first match if the word is printed
// twice. An ASSERT in a helper leaves just the helper; the test itself goes on to its next check.
void tapWord(Run& run, const std::string& text) {
    const auto words = wordsOnPage(run.child());
    const auto word = std::find_if(words.begin(), words.end(), [&](const PrintedWord& w) { return w.text == text; });
    ASSERT_NE(word, words.end()) << text;
    run.child().tap(word->place);
    run.watch(0.4f);
}

// "quit" is in the menu that "pause" opens, hence the half second between the two taps.
void quitByPauseMenu(Run& run) {
    ASSERT_TRUE(run.child().tapButton("pause"));
    run.watch(0.5f);
    ASSERT_TRUE(run.child().tapButton("quit"));
    ASSERT_TRUE(run.watchUntil([] { return scene::name() == "ActivityBoard"; }));
}

void reopenRoom(Run& run, bool asLessonCheck) {
    // Set before the change of scene, so that the room opens with it.
    RewardRoomFlags::isLessoncheck = asLessonCheck;
    Common::ChangeScene("Rewardroom");
    ASSERT_TRUE(run.watchUntil([] { return scene::name() == "Rewardroom"; }));
}

/// The names of this scene's clips whose path holds the text.
Names heard(Run& run, std::string_view partOfPath) {
    Names names;
    // The path is searched but the short name is returned: the filter "sfx/coach/" yields names
    // such as "bookuserread1".
    for (const Heard& clip : run.child().heard())
        if (text::contains(clip.path, partOfPath)) names.push_back(clip.name());
    return names;
}

/// Each as its content, its result and the tapped word.
Names pageReports(Run& run) {
    run.watch(21); // stored events go out every 20 s
    Names reports;
    for (const accounts::Event& event : run.events()) {
        if (event.type != "PUX_GOT_CONTENT") continue;
        const auto details = nlohmann::json::parse(event.details);
        // Whatever stands before "PAGE_" is cut off, so a tap on "pan" while "for" is asked reads
        // "PAGE_1_FOR 0 PAN". Content without "PAGE_" would make substr throw.
        const std::string content = details["contentAttempt"]["content"];
        const std::string result = details["contentAttempt"]["success"], tapped = details["phoneme"];
        reports.push_back(content.substr(content.find("PAGE_")) + " " + result + " " + tapped);
    }
    return reports;
}

TEST(LessonCheck, OnlyTheAskedWordTurnsThePageAndTheLastPageEndsTheLessonOnce) {
    autoplay::Run run({.lesson = 3, .mode = 17, .scene = "Rewardroom", .recording = false});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(waitForButton(run, "page read"));
    // A lesson check can't be skipped, so the arrow must be missing.
    EXPECT_FALSE(run.child().button("next"));
    run.child().tapButton("page read");
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("words/for"); }));
    EXPECT_THAT(heard(run, "sfx/coach/"), ElementsAre("cwords_your", "bookuserread1", "general-instruction-word"));

    run.child().tap({320, 300}); // the picture
    tapWord(run, "pan");
    EXPECT_FALSE(run.child().button("turn page"));
    tapWord(run, "for");
    EXPECT_TRUE(run.child().button("turn page"));
    EXPECT_FALSE(run.child().button("repeat"));
    // Two reports for two tapped words; the tap on the picture leaves none.
    EXPECT_THAT(pageReports(run), ElementsAre("PAGE_1_FOR 0 PAN", "PAGE_1_FOR 1 FOR"));

    run.child().tap({560, 810}); // the page's corner
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("bookuserread2"); }));
    int pageWhenPassed = 0;
    // Runs after every step. It writes as long as the pass is stored, so the variable ends with
    // the page of the last such step and stays 0 if the lesson is never passed.
    run.afterStep = [&](double) {
        if (Prefs::GetInt("curriculum.lessoncheck3") == 1) pageWhenPassed = Prefs::GetInt("lstbookpage");
    };
    ASSERT_TRUE(run.playUntilScene("movie_lesson_intro"));
    EXPECT_EQ(pageWhenPassed, 8);
    EXPECT_EQ(Prefs::GetString("lcrec"), "0.0");
    // Exactly one lesson further: a second ending would show here.
    EXPECT_EQ(PuxMain::GetLesson(), 4);
    EXPECT_FALSE(RewardRoomFlags::isLessoncheck);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(LessonCheck, ResumesAtThePageThatWasReached) {
    autoplay::Run run({.lesson = 7, .mode = 17, .scene = "Rewardroom"});
    // mInstance is tested first because there may be no book yet while the room is being loaded.
    ASSERT_TRUE(run.playUntil([] { return RRBook::mInstance && RRBook::mInstance->GetActPage() == 5; }));
    quitByPauseMenu(run);
    EXPECT_EQ(Prefs::GetInt("lstbooknum"), 7);
    // The number of the last finished page is stored, not of the open one. Page 5 was open, so 4
    // is kept, and the room reopens at 4 + 1.
    EXPECT_EQ(Prefs::GetInt("lstbookpage"), 4);

    reopenRoom(run, true);
    ASSERT_TRUE(waitForButton(run, "page read"));
    EXPECT_EQ(RRBook::mInstance->GetActPage(), 5);
    // The book that is resumed starts with the line for a later page, not with "bookuserread1".
    EXPECT_THAT(heard(run, "bookuserread"), ElementsAre("bookuserread2"));
    EXPECT_TRUE(run.playUntilScene("Recording_fgc"));
    EXPECT_EQ(Prefs::GetInt("lstbookpage"), 8);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(LessonCheck, EitherOfTwoTargetsIsRightAndALaterMissStillNamesTheFirst) {
    autoplay::Run run({.lesson = 37, .mode = 17, .scene = "Rewardroom", .prepare = [] {
                           // With page 2 stored as finished, the book opens at page 3, whose
                           // question has two targets.
                           Prefs::SetInt("lstbooknum", 37);
                           Prefs::SetInt("lstbookpage", 2);
                       }});
    ASSERT_TRUE(run.playUntil([&] { return run.child().button("repeat").has_value(); }));
    tapWord(run, "brick");
    EXPECT_TRUE(run.child().button("turn page"));
    tapWord(run, "sock");
    tapWord(run, "a");
    // A right tap is reported under the word that was tapped. The miss on "a" is reported under
    // SOCK, one of the two targets, although both had been found by then.
    EXPECT_THAT(pageReports(run), ElementsAre("PAGE_3_BRICK 1 BRICK", "PAGE_3_SOCK 1 SOCK", "PAGE_3_SOCK 0 A"));
}

TEST(LessonCheck, EveryBooksAskedWordsCanBeTappedWhereTheyAreShownInLargePrint) {
    autoplay::Run run({.lesson = 3, .mode = 17, .scene = "Rewardroom"});
    ASSERT_TRUE(run.enterScene());
    // Goes through 67 books in a single run, moving the learner on by hand instead of passing the
    // lessons.
    for (int lesson = 3; lesson <= 69; ++lesson) {
        placeInLesson(lesson);
        placeInMode(17, 2);
        // The detour over the board is needed: reopenRoom waits for the scene's name alone, which
        // would match at once if the room were still open.
        Common::ChangeScene("ActivityBoard");
        ASSERT_TRUE(run.watchUntil([] { return scene::name() == "ActivityBoard"; }));
        reopenRoom(run, true);
        ASSERT_TRUE(run.watchUntil([&] { return run.child().button("page read").has_value(); }));
        const int pages = RRBook::mInstance->GetBookV().GetScript().pageCount();
        for (int page = 1; page <= pages; ++page) {
            // Names the lesson and the page in any failure below, also in those raised inside
            // tapWord.
            SCOPED_TRACE(testing::Message() << "lesson " << lesson << ", page " << page);
            ASSERT_TRUE(run.watchUntil([&] { return run.child().button("page read").has_value(); }));
            run.child().tapButton("page read");
            run.watch(1); // the camera comes to rest
            EXPECT_GE(wordsOnPage(run.child()).front().height, 46);
            // value() throws if a page has no question, so this also checks that each page asks
            // for something. The target is put in lower case to match the words from the page.
            tapWord(run, text::lower(RRBook::mInstance->GetAsk(lesson, page).value().targets.front()));
            ASSERT_TRUE(run.child().button("turn page"));
            // The last page is not turned, so the check doesn't end and the loop alone decides on
            // the next lesson.
            if (page < pages) run.child().tapButton("turn page");
            run.watch();
        }
    }
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Award, ThreeWordsAreAwardedToPuxAndDogAndFlyIntoTheBook) {
    autoplay::Run run({.lesson = 3, .mode = 4, .scene = "movie_award"});
    ASSERT_TRUE(run.enterScene());
    // Comes from the set-up registered for this film, which earns up to three items.
    ASSERT_THAT(Curriculum::The->GetEarned(), ElementsAre("pan", "tap", "ant"));
    ASSERT_TRUE(run.watchUntil(scene::isLoading));
    Names said;
    // Leaves out the clips without words, such as the bark.
    for (const Heard& clip : run.child().heard())
        if (!clip.words.empty()) said.push_back(clip.name());
    // The dog says each word once, and barks at its second bite.
    EXPECT_THAT(said, ElementsAre("award_won_words", "mwords_pan", "mwords_tap", "mwords_ant", "thanks_coach",
                                  "award_cookies_words", "cwords_pan", "cwords_tap", "cwords_ant"));
    EXPECT_EQ(Prefs::GetInt("RewRoomEnabled"), 1);

    ASSERT_TRUE(run.watchUntil([] { return scene::name() == "Rewardroom"; }));
    // Copied before the flight, so that the same list can be compared with the trophies
    // afterwards.
    const Names earned = Curriculum::The->GetRewarded();
    for (const std::string& word : earned)
        EXPECT_TRUE(run.watchUntil([&] { return run.child().picture("text:" + word).has_value(); })) << word;
    ASSERT_TRUE(run.playUntilScene("movie_trans_from_rhyme"));
    EXPECT_EQ(Curriculum::The->GetTrophied("wordbuilding"), earned);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Award, LowercaseLettersAreNamedAndASkipStillRewardsThem) {
    autoplay::Run run({.lesson = 2, .scene = "movie_award"});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("letternames/m_a"); }, 10));
    // Tapped as soon as "a" has been named. The letters that follow must be rewarded all the same.
    run.child().tapButton("next");
    ASSERT_TRUE(run.watchUntil(scene::isLoading, 1));
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "movie_trans_paint");
    EXPECT_THAT(Curriculum::The->GetRewarded(), ElementsAre("a", "b", "c"));
}

TEST(Award, WithNothingToAwardTheLearnerGoesOnTwoSecondsAfterTheStart) {
    autoplay::Run run({.lesson = 2, .scene = "movie_award", .prepare = [] {
                           // Rewarding everything earned leaves nothing for the film, which the
                           // check on GetEarned confirms before the timing starts.
                           Curriculum::Start();
                           Curriculum::The->SetRewarded();
                           Curriculum::The->Store();
                       }});
    ASSERT_TRUE(run.enterScene());
    ASSERT_THAT(Curriculum::The->GetEarned(), IsEmpty());
    // The two waits follow each other: nothing may load in the first 1.8 s, but loading must start
    // by 2.3 s.
    EXPECT_FALSE(run.watchUntil(scene::isLoading, 1.8f));
    EXPECT_TRUE(run.watchUntil(scene::isLoading, 0.5f));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(RewardRoom, TheBookOfSoundsReadsASightWordWhole) {
    autoplay::Run run({.lesson = 3, .mode = 3, .scene = "Rewardroom"});
    ASSERT_TRUE(run.play());
    // "a pan for Nan": the article is said as a word, never as the letter's sound /ae/.
    const Names& clips = run.clips();
    // The slash before the word makes it match a whole file name: for "a", a path ending in "/a"
    // counts and one ending in "/banana" doesn't.
    const auto saysWord = [](const std::string& path, const std::string& word) {
        return text::contains(path, "/words/") && path.ends_with("/" + word);
    };
    EXPECT_TRUE(std::ranges::any_of(clips, [&](const std::string& path) { return saysWord(path, "a"); }));
    // Starts at 1 because each clip is compared with the one before it.
    for (size_t i = 1; i < clips.size(); ++i)
        EXPECT_FALSE(clips[i - 1].ends_with("lettersounds/c_a") && saysWord(clips[i], "tan")) << i;
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// The A of the book of capital letters is a letter, not the word "a": it flies in and is named like the others.
TEST(RewardRoom, EveryPaintedLetterFliesIntoTheBookOfLettersAndIsNamed) {
    autoplay::Run run({.lesson = 1, .scene = "Rewardroom", .prepare = [] {
                           // Three right answers earn a letter; it is then rewarded, painted and
                           // stored, in that order, before the room opens.
                           Curriculum::Start();
                           for (const char* letter : {"A", "B", "C"})
                               for (int answer = 0; answer < 3; ++answer) Curriculum::The->Increase(letter);
                           Curriculum::The->SetRewarded();
                           for (const char* letter : {"A", "B", "C"}) Curriculum::The->SetPainted(letter);
                           Curriculum::The->Store();
                       }});
    ASSERT_TRUE(run.play());
    EXPECT_THAT(run.clips(), testing::IsSupersetOf({"sfx/coach/letternames/c_a", "sfx/coach/letternames/c_b",
                                                    "sfx/coach/letternames/c_c"}));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(RewardRoom, TwoClicksOnTheArrowEndTheFlightOnce) {
    autoplay::Run run({.lesson = 3, .mode = 4, .scene = "Rewardroom"});
    ASSERT_TRUE(run.enterScene());
    run.watch(2);
    // The place is kept before the first tap, so the second one can hit the same spot even if the
    // button has gone.
    const Vec2 arrow = run.child().button("next").value().center();
    run.child().tap(arrow);
    run.child().tap(arrow);
    ASSERT_TRUE(run.watchUntil([] { return scene::name().starts_with("movie_"); }));
    // The target, the mode and the emptied reward list together show that the flight was finished,
    // and finished once.
    EXPECT_EQ(scene::name(), "movie_trans_from_rhyme");
    EXPECT_EQ(PuxMain::GetModeI(), Curriculum::eWordRecognition);
    EXPECT_THAT(Curriculum::The->GetRewarded("wordbuilding"), IsEmpty());
}

TEST(RewardRoom, AFlightUnderAStrayCheckFlagPassesNoCheck) {
    autoplay::Run run({.lesson = 3, .mode = 6, .half = 2, .scene = "Rewardroom", .recording = false, .prepare = [] {
                           RewardRoomFlags::isLessoncheck = true;
                       }});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.watchUntil(scene::isLoading, 300));
    // The stray flag must leave no trace: no pass, no bookmark and no step to the next lesson.
    EXPECT_EQ(Prefs::GetInt("curriculum.lessoncheck3"), 0);
    EXPECT_EQ(Prefs::GetInt("lstbooknum"), 0);
    EXPECT_EQ(PuxMain::GetLesson(), 3);
}

TEST(RewardRoom, ARewardVisitEndsWithItsTimeButNotInTheMiddleOfTheBook) {
    autoplay::Run run({.lesson = 3, .mode = 7, .scene = "Rewardroom", .prepare = [] {
                           RewardRoomFlags::cameFromRewardBoard = true;
                           Prefs::SetInt("lstbooknum", 3);
                       }});
    ASSERT_TRUE(run.playUntil([] { return RRBook::mInstance && RRBook::mInstance->GetActPage() == 2; }));
    // The bookmark set above must be gone by the second page, since this is a reading and not a
    // lesson check.
    EXPECT_EQ(Prefs::GetInt("lstbooknum"), 0);
    // The time runs out while the book is open. The room must still be there ten seconds later,
    // and then leave within two once the child taps the arrow.
    ActivityBoardFlags::rewardTimeElapsed = true;
    run.watch(10);
    ASSERT_EQ(scene::name(), "Rewardroom");
    run.child().tapButton("next");
    EXPECT_TRUE(run.watchUntil(scene::isLoading, 2));
}

// Both cases go the same way from the film to the room and differ in whether the story counts as
// learned, which decides whether the video is shown.
void expectDogShow(bool storyIsLearned) {
    autoplay::Run run({.lesson = 3, .mode = 7, .half = 2, .scene = "movie_RewardRoomGetDVD", .prepare = [=] {
                           RewardRoomFlags::playDVDAfterReading = true;
                           Curriculum::Start();
                           if (storyIsLearned) Curriculum::The->Increase("3", "story");
                       }});
    ASSERT_TRUE(run.enterScene());
    EXPECT_FALSE(scene::find("cup_lvl3"));
    ASSERT_TRUE(run.playUntilScene("Rewardroom"));
    bool sawVideo = false;
    ASSERT_TRUE(run.playUntil([&] {
        // Looked at after each step and kept once true, because the canvas is gone again by the
        // time the room is left.
        sawVideo |= TeachingFlags::working && scene::find("canvas") && run.child().lastHeard("dog_read_story");
        return scene::isLoading();
    }));
    EXPECT_EQ(sawVideo, storyIsLearned);
    EXPECT_FALSE(scene::find("canvas"));
    // The dog speaks both lines in either case, with or without a video.
    EXPECT_THAT(heard(run, "dog_read"), ElementsAre("dog_read_story", "dog_read_watchdvd"));
    EXPECT_EQ(RewardRoomFlags::mMovieVersion, 0);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(DogShow, TheBookOpensItselfAndTheVideoFollows) {
    expectDogShow(true);
}

TEST(DogShow, GoesOnWithoutADisc) {
    expectDogShow(false);
}

TEST(LevelAward, AGraduateGetsTheLevelsBadgeAndReturnsToTheBoard) {
    autoplay::Run run({.lesson = 28, .mode = 18, .scene = "movie_RewardRoomGetDVD"});
    ASSERT_TRUE(run.enterScene());
    // Lesson 28 must lead to the badge of level 4; at(0) throws if the node has no material.
    EXPECT_EQ(scene::find("XXkokarda2")->materials.at(0).texture->name(), "cup_kokarda_lvl4");
    ASSERT_TRUE(run.watchUntil(scene::isLoading, 7));
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "ActivityBoard");
    EXPECT_THAT(run.clips(), Not(Contains("sfx/movies/reward_02")));
    // The registered set-up turns this on for the level check, and the film has to clear it.
    EXPECT_FALSE(AwardFilmFlags::afterGraduation);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
