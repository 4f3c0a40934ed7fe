// The ways from scene to scene, and from lesson to lesson.

#include "autoplay/hub/hub_scenario.h"
#include "autoplay/journey/journey.h"
#include "autoplay/pool/pool_player.h"
#include "curriculum/curriculum.h"
#include "engine/assets.h"
#include "engine/text.h"

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

/// As many games as it takes to earn all that a mode has to give.
const std::string kGames = "AB (GAME (movie_award )?AB )*GAME movie_award ";

TEST_F(Journey, ANewLearnerGoesFromTheStartScreenThroughTheFirstLetters) {
    begin({.prepare = withoutHero});
    ASSERT_TRUE(run->playUntilScene("movie_trans_sublesson"));
    ASSERT_TRUE(playUntilBoard());
    // The pattern has to match the whole way, not a part of it. The number of games is left open
    // by kGames: "AB GAME AB GAME movie_award " fits with one pass through the group, "AB GAME
    // movie_award " with none.
    EXPECT_THAT(way, MatchesRegex("movie_gameintro movie_select_dog TEST movie_lesson_intro AB GameShow " + kGames +
                                  "movie_trans_paint draw_letter Rewardroom RB AB Workbook AB TEST "
                                  "movie_trans_sublesson AB "));
    EXPECT_EQ(Curriculum::GetSublessonModes(), "DEF0142");
}

// These strings are built from one another and are initialised from top to bottom, so a string has
// to stay below those it uses.
const std::string kRecognition = kGames + "Rewardroom movie_trans_from_wordrecognition ";
const std::string kStory = "AB movie_storybot_pump viru ";
const std::string kFirstHalf = "movie_lesson_intro " + kGames + "Rewardroom movie_trans_from_phoneme " + kGames +
                               "Rewardroom movie_trans_from_rhyme RB " + kRecognition + kStory;
const std::string kRhymes = kGames + "movie_trans_from_rhyme ";
// Ends with the intro of the next lesson, because playUntilLesson stops there and settles long
// enough for noteStop to write it down.
const std::string kLessonEnd = kStory + "movie_trans_from_story movie_GetDVD_BOOK movie_RewardRoomGetDVD Rewardroom RB "
                                        "AB Workbook AB Rewardroom Recording_fgc movie_lesson_intro ";

TEST_F(Journey, LessonThreePassesThroughEveryModeOfBothHalves) {
    // An accuracy below 1 leaves mistakes in the first half, so the second half keeps its full run
    // of modes. The test after this one plays the same lesson without them.
    begin({.lesson = 3, .scene = "movie_lesson_intro", .accuracy = 0.8f, .prepare = withoutHero});
    ASSERT_TRUE(playUntilLesson(4));
    EXPECT_THAT(way,
                MatchesRegex(kFirstHalf + "movie_trans_from_wordbuilding RB " + kGames +
                             "Rewardroom movie_trans_from_wordbuilding RB " + kRhymes + kRecognition + kLessonEnd));
}

TEST_F(Journey, AFlawlessFirstHalfSparesTheSecondItsWordGames) {
    begin({.lesson = 3, .scene = "movie_lesson_intro", .prepare = withoutHero});
    ASSERT_TRUE(playUntilLesson(4));
    // Where the test above has three rounds of games after the first word building, for building,
    // rhymes and recognition, a single round is left here, and no reward room follows it.
    EXPECT_THAT(way, MatchesRegex(kFirstHalf + "movie_trans_from_wordbuilding RB " + kGames +
                                  "movie_trans_from_wordrecognition " + kLessonEnd));
}

TEST_F(Journey, LessonSevenStartsInItsSecondHalfWithHighFrequencyWordsOnly) {
    // Lesson 7 is reached by finishing lesson 6 rather than set up directly, so the half and the
    // mode are those that the change of lesson chose.
    begin({.lesson = 6, .mode = Curriculum::eWorkbook, .prepare = withoutHero});
    ASSERT_TRUE(playUntilLesson(7));
    ASSERT_TRUE(run->playUntil(isInGame));
    EXPECT_EQ(Standing::now().half, 2);
    EXPECT_EQ(PuxMain::GetModeI(), Curriculum::eWordRecognition);

    std::set<std::string> asked;
    // The right answers are collected at each step, since CurrentDataSet holds only the current
    // ones.
    ASSERT_TRUE(run->playUntil([&] {
        if (isInGame() && Curriculum::The)
            asked.insert(Curriculum::The->CurrentDataSet.Right.begin(), Curriculum::The->CurrentDataSet.Right.end());
        return PuxMain::GetModeI() == Curriculum::eSentenceBuilding;
    }));
    // An empty set would let the loop below pass without a single check.
    EXPECT_FALSE(asked.empty());
    const std::string frequent = text::lower(assets::findText("HighFrequencyWords").value());
    // The word boundaries keep a short word from being found inside a longer one: "he" does not
    // match in "the".
    for (const std::string& word : asked)
        EXPECT_THAT(frequent, testing::ContainsRegex("\\b" + text::lower(word) + "\\b"));
}

TEST_F(Journey, EachLevelEndsWithItsOwnChecks) {
    const std::string levelEnd = "AB Rewardroom Recording_fgc AB TEST movie_graduation movie_RewardRoomGetDVD AB TEST "
                                 "movie_lesson_intro ";
    begin({.lesson = 12, .mode = Curriculum::eLessonTest, .prepare = withoutHero});
    ASSERT_TRUE(playUntilLesson(13));
    // The run starts at the lesson test, so the way holds nothing but the end of the level and can
    // be compared exactly.
    EXPECT_EQ(way, levelEnd);
    ASSERT_TRUE(playUntilLesson(20));
    // Lesson 20 is played from its intro, so its ordinary scenes come first and only the end of
    // the way is compared.
    way.clear();
    ASSERT_TRUE(playUntilLesson(21));
    EXPECT_THAT(way, testing::EndsWith(levelEnd));
}

// Welcomed back to the pool for the check, the child goes straight on to the small letters, and is not welcomed back
// again there.
TEST_F(Journey, TheCapitalLettersCheckLeadsToTheSmallLettersWithoutAWelcomeBack) {
    begin({.lesson = 1, .mode = Curriculum::eLevelTest, .prepare = withoutHero});
    ASSERT_TRUE(playUntilLesson(2));
    // Leaves time for a late welcome to be spoken before the report is read.
    run->watch(12);
    EXPECT_THAT(way, testing::EndsWith("TEST movie_lesson_intro "));
    EXPECT_THAT(run->report().heard, testing::IsEmpty());
}

TEST_F(Journey, AFailedLevelTestLeadsThroughBucketsAndARetestToGraduation) {
    int answers = 0;
    // The count never falls below 0, so each answer is wrong while still being counted. The hook
    // is in place before the run begins.
    PoolPlayer::answersRight = [&] { return ++answers < 0; };
    begin({.lesson = 12, .mode = Curriculum::eLevelTest, .prepare = withoutHero});
    // The pool has to come first, as playUntilBoard could otherwise stop at the board from which
    // the test is entered.
    ASSERT_TRUE(run->playUntilScene("assessment"));
    ASSERT_TRUE(playUntilBoard());
    EXPECT_EQ(answers, 26);
    EXPECT_THAT(PuxMain::GetBucketList(), ElementsAre(95, 1, 3, 4));
    EXPECT_EQ(activities(*run).size(), 1u);

    PoolPlayer::answersRight = nullptr;
    // A bucket level of -1 means that the list is done. playUntilBoard would not do here: while it
    // settles, noteStop would write the "AB" before the way is cleared, and would not repeat it
    // for the same board.
    ASSERT_TRUE(run->playUntil([] { return PuxMain::GetBucketLevel() == -1 && isOnBoard(); }));
    way.clear();
    ASSERT_TRUE(run->playUntilScene("movie_graduation"));
    ASSERT_TRUE(playUntilBoard());
    EXPECT_EQ(way, "AB TEST movie_graduation movie_RewardRoomGetDVD AB ");
    EXPECT_THAT(activities(*run), ElementsAre("pre-level check"));
}

} // namespace
} // namespace blorvy::autoplay
