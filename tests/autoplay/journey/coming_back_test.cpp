// What a learner finds after signing in again.

#include "autoplay/hub/hub_scenario.h"
#include "autoplay/journey/journey.h"
#include "autoplay/pool/pool_player.h"
#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "profile/player_data.h"

namespace blorvy::autoplay {

// GoogleTest finds this by argument-dependent lookup, so it has to stand outside the unnamed
// namespace. Failed comparisons then show the standing as text.
void PrintTo(const Standing& standing, std::ostream* out) {
    *out << standing.toText();
}

namespace {

TEST_F(Journey, AWordEarnedBeforeSigningOutIsNotAskedAgain) {
    begin({.lesson = 5, .mode = Curriculum::eWordBuilding, .half = 2, .name = "Mary Ann [x]", .prepare = withoutHero});
    ASSERT_TRUE(run->playUntil([] { return isInGame() && Curriculum::The && !Curriculum::The->GetEarned().empty(); }));
    const std::string word = Curriculum::The->GetEarned().at(0);
    // The assertions inside signOut only leave signOut itself; this wrapper makes the test stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(signOut());
    run->restartGame();
    ASSERT_TRUE(signIn());
    const Standing after = Standing::now();
    EXPECT_EQ(std::tuple(after.lesson, after.half, after.mode), std::tuple(5, 2, 4));
    EXPECT_EQ(after.coins, coinsAtSignOut);
    // Without this, two empty purses would satisfy the comparison above.
    EXPECT_GT(after.coins, 0);

    // Gathers the latest clip at each step of a game until the mode moves on from word building.
    // An earned "Cat" would show up here as "cwords_cat".
    std::set<std::string> said;
    ASSERT_TRUE(run->playUntil([&] {
        if (isInGame() && !run->child().heard().empty()) said.insert(run->child().heard().back().name());
        return PuxMain::GetModeI() != Curriculum::eWordBuilding;
    }));
    // Some word has to be heard at all, or the absence of the earned one would mean nothing.
    EXPECT_THAT(said, testing::Contains(testing::StartsWith("cwords_")));
    EXPECT_THAT(said, testing::Not(testing::Contains("cwords_" + text::lower(word))));
}

TEST_F(Journey, QuittingAfterTheLastPageOfACheckLeadsToAModeThatTheNextLessonHas) {
    begin({.lesson = 6, .mode = Curriculum::eLessonTest, .language = "es", .recording = false});
    // Stops in the reward room once the last page is reached but the lesson is still 6, so that
    // the change of lesson is left to the restart.
    ASSERT_TRUE(run->playUntil([] {
        return scene::name() == "Rewardroom" && Prefs::GetInt("lstbookpage") >= Prefs::GetInt("targetPageNum");
    }));
    ASSERT_EQ(PuxMain::GetLesson(), 6);
    run->restartGame();
    ASSERT_TRUE(playUntilBoard());
    const Standing after = Standing::now();
    // Lesson 7 is entered in half 2, so a standing that takes half 1 for granted would be wrong
    // here.
    EXPECT_EQ(std::tuple(after.lesson, after.half, after.mode), std::tuple(7, 2, 6));
}

TEST_F(Journey, ALessonThatAPreLevelTestLeadsToBeginsAtItsBeginning) {
    begin({.lesson = 20, .mode = Curriculum::eWorkbook, .prepare = withoutHero});
    ASSERT_TRUE(run->playUntilScene("movie_graduation"));
    // The hook is set only after the graduation, so it bears on the test that follows: calls 1 to
    // 10 answer right, and from call 11 on the answers are wrong.
    int answers = 0;
    PoolPlayer::answersRight = [&] { return ++answers <= 10; };
    ASSERT_TRUE(playUntilLesson(29));
    EXPECT_EQ(Curriculum::GetWorkbookData(), 0);
    EXPECT_EQ(Prefs::GetString("lcrec"), "0.0") << "the lines that were recorded belong to lesson 20";
    run->restartGame();
    ASSERT_TRUE(playUntilBoard());
    const Standing after = Standing::now();
    EXPECT_EQ(std::tuple(after.lesson, after.half, after.mode), std::tuple(29, 1, PuxMain::getModeList(29).front()));
}

/// All that is the signed-in learner's own.
auto belongings() {
    // Reward time counts only as present or absent, so a different remainder does not make two
    // snapshots unequal.
    return std::tuple(Standing::now(), PlayerData::DumpCurriculumBraced(), PlayerData::DumpInventoryBraced(),
                      Prefs::GetString("assessall"), PuxMain::GetRewardTime() > 0);
}

TEST_F(Journey, TwoLearnersTakeTurnsAndNothingOfOneReachesTheOther) {
    begin({.lesson = 12, .mode = Curriculum::eLevelTest, .name = "Ada", .prepare = withoutHero});
    // Both learners belong to the same account, so Run::learnerName alone decides who signs in.
    run->store().addLearner(kEmail, {.name = "Ben"});
    int answers = 0;
    // This is true at each call; the hook is there to count the answers.
    PoolPlayer::answersRight = [&] { return ++answers > 0; };
    // Waits until the fifth answer has been dealt with and the next question is up, so that the
    // snapshot and the sign-out do not fall into the middle of an answer.
    ASSERT_TRUE(run->playUntil([&] { return answers == 5 && !run->child().isBusy(); }));
    ASSERT_TRUE(run->playUntil([&] { return PoolPlayer::isAsked(run->child()); }));
    const auto adas = belongings();
    ASSERT_NO_FATAL_FAILURE(signOut());

    // Ben is new: he gets the opening film and the placement, not the rest of Ada's test.
    Run::learnerName = "Ben";
    // With the hook gone, Ben's answers leave the counter at 5 for Ada's return. The way is
    // emptied so that it holds only Ben's scenes.
    PoolPlayer::answersRight = nullptr;
    way.clear();
    ASSERT_TRUE(signIn());
    EXPECT_EQ(Standing::now(), (Standing{.mode = 1, .coins = 16, .belongings = 2}));
    // These flags are shared by the whole program, and Ada left in the middle of a test.
    EXPECT_FALSE(PoolFlags::IsLevelCheck || PoolFlags::IsAssessment);
    EXPECT_EQ(Prefs::GetString("assessall"), "");
    withoutHero();
    ASSERT_TRUE(playUntilBoard());
    EXPECT_EQ(way, "movie_gameintro movie_select_dog TEST movie_lesson_intro AB ");
    ASSERT_TRUE(run->playUntil([] { return isOnBoard() && ActivityBoardFlags::rewardTime > 0; }));
    run->watch(2);
    tap(*run, "reward room");
    ASSERT_TRUE(run->watchUntil([] { return scene::name() == "Rewardroom"; }));
    run->watch(2);
    // Ben leaves from the reward room, so signOut takes its longer path through the "logout"
    // button.
    const auto bens = belongings();
    ASSERT_NO_FATAL_FAILURE(signOut());

    Run::learnerName = "Ada";
    ASSERT_TRUE(signIn());
    EXPECT_EQ(belongings(), adas);
    EXPECT_FALSE(RewardRoomFlags::cameFromRewardBoard);
    ASSERT_TRUE(playUntilBoard());
    EXPECT_EQ(ActivityBoardFlags::rewardTime, 0);
    EXPECT_THAT(activities(*run), testing::ElementsAre("level check"));
    // The same counter runs on from 5, so a total of 22 means 17 answers in this sitting. A test
    // begun anew would go past that.
    PoolPlayer::answersRight = [&] { return ++answers > 0; };
    ASSERT_TRUE(run->playUntilScene("movie_graduation"));
    EXPECT_EQ(answers, 22) << "the test goes on where she left it";
    ASSERT_TRUE(playUntilBoard());
    ASSERT_NO_FATAL_FAILURE(signOut());

    Run::learnerName = "Ben";
    ASSERT_TRUE(signIn());
    EXPECT_EQ(belongings(), bens);
    ASSERT_TRUE(playUntilBoard());
    // Ben earned reward time before Ada's turn, in which it was 0; it has to be there again on his
    // board.
    EXPECT_GT(ActivityBoardFlags::rewardTime, 0);
}

} // namespace
} // namespace blorvy::autoplay
