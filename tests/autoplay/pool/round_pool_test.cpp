#include "assessment/remediation_scene.h"
#include "autoplay/race/round_scenario.h"
#include "coach/score_board.h"

namespace blorvy::autoplay {
namespace {

using RoundPool = RoundScenario;

TEST_F(RoundPool, OnlyARightBoardGetsASplashAndOldBoardsGo) {
    open({.lesson = 1, .mode = 1, .scene = "poolnew"});
    const auto boards = [] {
        return std::ranges::count_if(scene::roots(), [](Node* root) { return root->name == "ring"; });
    };
    const Answer right = pickAnswer(waitForAnswers(), true);
    run->watch(1);
    answer(false);
    child().tap(right.place);
    run->watch(0.1f);
    EXPECT_EQ(QuestManager::RigthSolusions, 0) << "a tap during the hint";
    EXPECT_EQ(pickAnswer(waitForAnswers(), true).shown, right.shown);
    run->watch(2);
    EXPECT_EQ(timesHeard("splash"), 0);

    for (int round = 1; round <= 3; ++round) {
        answer(true);
        waitForAnswers();
        run->watch(2);
        EXPECT_EQ(timesHeard("splash"), round);
        EXPECT_EQ(boards(), 3);
    }

    const long asked = timesHeard("coach_find_the_letter");
    run->watch(7);
    EXPECT_EQ(timesHeard("coach_find_the_letter"), asked);
    run->watch(1.5f);
    EXPECT_EQ(timesHeard("coach_find_the_letter"), asked + 1);
}

TEST(RemediationScene, GoesOnToTheExerciseAfterAWordPop) {
    autoplay::Run run({.scene = "remediation"});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.watchUntil([] { return TeachingFlags::working; }));
    ASSERT_TRUE(run.playUntil([] { return !TeachingFlags::working; }, 300));
    scene::findComponent<remediationmain>()->begin(remediationmain::Step::WordPop);
    EXPECT_TRUE(VocabModeFlags::isPlaying);
    EXPECT_FALSE(TeachingFlags::working);
    ASSERT_TRUE(run.playUntil([] { return TeachingFlags::working; }, 300));
    EXPECT_FALSE(VocabModeFlags::isPlaying);
    EXPECT_TRUE(ScoreBoard::onlyWelding);
    EXPECT_THAT(run.report().faults(), testing::IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
