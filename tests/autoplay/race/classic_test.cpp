#include "autoplay/race/round_scenario.h"
#include "games/race/classic/dog_run.h"
#include "games/race/free_bubble.h"

namespace blorvy::autoplay {
namespace {

class ClassicDogRun : public RoundScenario {
protected:
    void SetUp() override { open({.lesson = 1, .mode = 1, .scene = "dogrun_classic"}); }

    static dogrun& race() { return *scene::findComponent<dogrun>(); }
    static bool plays(std::string_view clip) { return race().player.mount->isPlaying(clip); }
    static int hurdleLane() { return race().oval->hurdleIn(0) ? 0 : 1; }

    /// By a tap on the road in front of the dog.
    void steerTo(int lane) {
        child().tap(child().placeOf(race().player.traveler->node().toWorld({5.f * static_cast<float>(lane), 0, 6})));
        run->watch(0.1f);
    }
};

TEST_F(ClassicDogRun, TheNextStationIsAheadAllRoundTheLapAndNoHurdleIsOnTheLeft) {
    waitForAnswers();
    Oval& oval = *race().oval;
    const TravelPath& path = *oval.path();
    std::set<int> stations;
    for (float time = 0; time < path.GetPathTime(); time += 0.02f) {
        const int next = oval.findCurrentObstacle(path.at(time));
        stations.insert(next);
        EXPECT_GE(oval.GetTargetDistance(next, path.at(time)), 40) << time;
        EXPECT_LT(oval.GetTargetDistance(next, path.at(time + 0.2f)), oval.GetTargetDistance(next, path.at(time)));
        oval.SetObstacles(race().pack);
        EXPECT_FALSE(oval.hurdleIn(-1));
    }
    EXPECT_EQ(stations, (std::set{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ClassicDogRun, LanesAreMirroredAndAMissMovesTheSameAnswersOn) {
    const std::vector<Answer> offered = waitForAnswers();
    const int station = race().oval->mCurrentObstacle, wrong = isAskedFor(offered[0]) ? 2 : 0;
    EXPECT_GT(offered[0].place.x, offered[2].place.x);
    child().tap(offered[wrong].place);
    ASSERT_TRUE(run->watchUntil([] { return plays("sudden_stop_turn"); }));
    EXPECT_EQ(race().player.lanes->mLane, wrong == 0 ? 1 : -1);

    const std::vector<Answer> again = waitForAnswers();
    EXPECT_NE(race().oval->mCurrentObstacle, station);
    for (int index = 0; index < 3; ++index) EXPECT_EQ(again[index].shown, offered[index].shown);
    answer(true);
    EXPECT_TRUE(run->watchUntil([] { return QuestManager::RigthSolusions == 1; }, 15));
    EXPECT_GT(scene::find("SzellemKutyaAI1")->get<Traveler>()->mSpeed, 0);
}

TEST_F(ClassicDogRun, AHurdleStopsTheDogUnlessItWasTapped) {
    for (const bool tapped : {false, true}) {
        waitForAnswers();
        dogrunzavaro& hurdle = *race().oval->hurdleIn(hurdleLane());
        steerTo(hurdleLane());
        if (tapped) {
            run->watchUntil([&] { return race().GetPlayerDistanceFrom(hurdle.node().position()) < 18; });
            child().tap(child().placeOf(hurdle.node().position() + kUp));
        }
        ASSERT_TRUE(run->watchUntil([&] { return hurdle.OnJumped; }, 15));
        EXPECT_TRUE(plays(tapped ? "staticjump" : "sudden_stop_turn"));
        ASSERT_TRUE(run->watchUntil([&] { return answersOnShow(child()).empty(); }));
    }
}

TEST_F(ClassicDogRun, AFreeBubbleCarriesItsShell) {
    auto& bubble = bubbleletter::CreateBubbleLetter("b", "lowercase");
    bubble.SetPos({0, 0, 0});
    const Handle<Node> shell = bubble.mBubble;
    EXPECT_LT(glm::distance(shell->position(), Vec3(0, -0.84f, -0.21f)), 1e-4f);
    EXPECT_EQ(bubble.coll->get<bubbleclick>()->str, "b");
    bubble.node().destroy();
    run->watch(0.1f);
    EXPECT_FALSE(shell);
}

} // namespace
} // namespace blorvy::autoplay
