#include "autoplay/race/round_scenario.h"
#include "avatar/avatar.h"
#include "coach/score_board.h"
#include "engine/clock.h"

namespace blorvy::autoplay {
namespace {

using FourSquare = RoundScenario;
using testing::AnyOf;

TEST_F(FourSquare, ThreeRightAnswersWinEachLetterAndTheSetEndsOnce) {
    open({.lesson = 1, .mode = 1, .scene = "foursquare"});
    const int coins = PuxMain::mCoinNum;
    ASSERT_TRUE(hear("coach_find_the_letter"));
    EXPECT_EQ(timesHeard("new_scaff_letters_1"), 0);

    std::map<std::string, int> found;
    while (timesSent(QuestEvents::ROUND_OVER) == 0 && Time::sinceSceneStart() < 200) {
        const std::string letter = text::lower(answer(true).shown.substr(5));
        ASSERT_TRUE(child().lastHeard("letternames/m_"));
        EXPECT_EQ(child().lastHeard("letternames/m_")->name(), "m_" + letter);
        ++found[letter];
    }
    EXPECT_EQ(found, (std::map<std::string, int>{{"a", 3}, {"b", 3}, {"c", 3}}));
    EXPECT_TRUE(run->play());
    EXPECT_EQ(timesSent(QuestEvents::ROUND_OVER), 1);
    EXPECT_EQ(timesHeard("times_up_clockbeat"), 1);
    EXPECT_EQ(PuxMain::mCoinNum, coins + 4);
}

TEST_F(FourSquare, SevenMissesClimbTheLadderOfHints) {
    open({.lesson = 1, .mode = 1, .scene = "foursquare"});
    waitForAnswers();
    const std::string missed = QuestManager::ActiveTargetPhoneme->data;
    for (int miss = 1; miss <= 5; ++miss) {
        answer(false);
        if (miss != 3 && miss != 5) continue;
        ASSERT_TRUE(run->watchUntil([] { return IAFlags::mWorking; }));
        run->watch(1);
        EXPECT_EQ(child().button("next").has_value(), miss == 3) << miss;
    }

    answer(false);
    for (int round = 0; round < 3; ++round) {
        EXPECT_THAT(waitForAnswers(), testing::Each(testing::Truly(isAskedFor)));
        EXPECT_EQ(timesSent(QuestEvents::STOP_WARMUP), 0);
        answer(true);
    }
    EXPECT_EQ(timesSent(QuestEvents::STOP_WARMUP), 1);
    EXPECT_EQ(QuestManager::ActiveTargetPhoneme->data, missed);

    answer(false);
    waitForAnswers();
    EXPECT_NE(QuestManager::ActiveTargetPhoneme->data, missed);
    answer(true);
    EXPECT_THAT(child().lastHeard("sfx/coach/")->name(), AnyOf("coachrev58", "coachrev64", "tm_1_19_3"));
}

TEST_F(FourSquare, AWordThatIsBegunOutlastsTheClock) {
    open({.lesson = 3, .mode = 4, .scene = "foursquare"});
    const int coins = PuxMain::mCoinNum;
    answer(true);
    ASSERT_TRUE(run->watchUntil([] { return ScoreBoard::The->IsTimeout(); }, 160));
    run->watch(5);
    EXPECT_EQ(timesSent(QuestEvents::ROUND_OVER), 0);

    EXPECT_TRUE(run->play());
    EXPECT_EQ(timesSent(QuestEvents::ROUND_OVER), 1);
    EXPECT_EQ(timesHeard("cwtr_pickups_09_21_09 48"), 1);
    EXPECT_EQ(timesHeard("times_up_clockbeat"), 0);
    EXPECT_EQ(PuxMain::mCoinNum, coins + 1) << "for the word alone";
}

TEST_F(FourSquare, ThePuxKeepsItsSquareUntilAMiss) {
    open({.lesson = 1, .mode = 1, .scene = "foursquare"});
    const Vec3 puxStart = Avatar::mPux->position(), dogStart = Avatar::mDog->position();
    const Vec2 taken = answer(true).place;
    for (const Answer& next : waitForAnswers()) EXPECT_GT(glm::distance(next.place, taken), 50);
    EXPECT_GT(glm::distance(Avatar::mPux->position(), puxStart), 1);
    EXPECT_GT(glm::distance(Avatar::mDog->position(), dogStart), 1);

    const size_t clips = run->clips().size();
    child().tap(taken);
    run->watch(9);
    EXPECT_EQ(run->clips().size(), clips);
    run->watch(1.2f);
    EXPECT_EQ(run->clips().back(), "sfx/coach/coach_find_the_letter");

    answer(false);
    run->watch(1);
    EXPECT_LT(glm::distance(Avatar::mPux->position(), puxStart), 0.01f);
    EXPECT_LT(glm::distance(Avatar::mDog->position(), dogStart), 0.01f);
}

} // namespace
} // namespace blorvy::autoplay
