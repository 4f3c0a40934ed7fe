#include "engine/clock.h"
#include "games/race/classic/lane_keeper.h"
#include "games/race/lane_mover.h"
#include "games/race/spline.h"
#include "support/engine_fixture.h"

namespace blorvy {
namespace {

/// A traveler on eight points, 5 apart along z.
class Travel : public test::EngineTest {
protected:
    Travel() {
        for (int i = 0; i < 8; ++i)
            path->mCtrlPoints.emplace_back(scene::create("p" + std::to_string(i)))->localPosition.z = 5.f * i;
    }

    std::shared_ptr<TravelPath> path = std::make_shared<TravelPath>();
    Traveler& traveler = scene::spawn<Traveler>(path);
    RaceGameTraveler& lanes = traveler.node().createChild("racer").add<RaceGameTraveler>(traveler, 0.5f, 1.3f);
};

TEST_F(Travel, SegmentsJoinAndAnOpenPathHoldsAtItsEnd) {
    EXPECT_FLOAT_EQ(path->CalcPoint(0, 0).z, 5);
    EXPECT_FLOAT_EQ(path->CalcPoint(1, 10).z, path->CalcPoint(2, 0).z);
    EXPECT_EQ(traveler.getNextPoint(0).name, "p1");
    traveler.setToPoint(-1);
    EXPECT_EQ(traveler.getNextPoint(3).name, "p2");
    path->mContinous = false;
    EXPECT_FLOAT_EQ(path->CalcPoint(2, 5).z, 12.5f);
    EXPECT_FLOAT_EQ(path->at(3).z, 35);
}

TEST_F(Travel, SampledCurvesStayWhereTheirPointsWere) {
    TravelPath twice;
    twice.join({*path, *path});
    twice.PreCalc();
    auto& spline = scene::spawn<Spline>(Spline::Settings{.mResolution = 4, .mPreCalculate = true}, path->mCtrlPoints);
    path->mCtrlPoints[3]->localPosition.z = 99;
    EXPECT_NEAR(twice.CalcPoint(9, 2.5f).z, 11.25f, 1e-4f);
    EXPECT_NEAR(spline.CalcPoint(2, 2).z, 12.5f, 1e-4f);
    EXPECT_GT(path->CalcPoint(2, 0).z, 50);
}

TEST_F(Travel, SpeedClimbsGentlyAndDropsAtOnce) {
    traveler.mMaxSpeed = 0.2f;
    engine::stepFor(frames::toSeconds(50));
    EXPECT_NEAR(traveler.mSpeed, 0.1f, 0.002f);
    traveler.mMaxSpeed = 0.05f;
    engine::step();
    EXPECT_FLOAT_EQ(traveler.mSpeed, 0.05f);
}

TEST_F(Travel, AGlideSettlesAndStartsWhereAStandingChangeLeftOff) {
    lanes.SetLane(5);
    engine::step();
    EXPECT_EQ(lanes.mLane, 1);

    traveler.mMaxSpeed = 0.1f;
    lanes.SetLane(0);
    engine::step();
    EXPECT_NEAR(lanes.node().localPosition.x, 0.49f, 0.005f);
    engine::stepFor(0.8f);
    EXPECT_EQ(lanes.mLane, 0);
    EXPECT_EQ(lanes.node().localPosition.x, 0);
}

TEST_F(Travel, ALaneKeeperChangesLaneOnlyWhileItsTravelerRuns) {
    auto& keeper = scene::spawn<dogruntraveler>(traveler);
    traveler.setToPoint(1);
    keeper.SetLane(-4, false);
    keeper.SetLane(1);
    engine::stepFor(1);
    EXPECT_FLOAT_EQ(keeper.node().position().x, -20);

    traveler.mSpeed = traveler.mMaxSpeed = 0.01f;
    engine::stepFor(0.5f);
    EXPECT_EQ(keeper.mLane, -1);
    engine::stepFor(3);
    EXPECT_EQ(keeper.mLane, 1);
    EXPECT_FLOAT_EQ(keeper.node().position().x, 20);
}

} // namespace
} // namespace blorvy
