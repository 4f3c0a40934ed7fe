/*
 * Checks the curves that travelers follow and the way racers change lanes on them. The expected
 * positions follow from the weights of a cubic spline over evenly spaced points, where the curve
 * runs at an even pace. The lane tests depend on speed, because a standing traveler and a running
 * one treat SetLane differently, so they set the speed before they ask for a lane.
 */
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
    // The members are set up before this body runs, so the traveler is spawned on a path that is
    // still empty and gets its points here.
    Travel() {
        for (int i = 0; i < 8; ++i)
            path->mCtrlPoints.emplace_back(scene::create("p" + std::to_string(i)))->localPosition.z = 5.f * i;
    }

    std::shared_ptr<TravelPath> path = std::make_shared<TravelPath>();
    Traveler& traveler = scene::spawn<Traveler>(path);
    RaceGameTraveler& lanes = traveler.node().createChild("racer").add<RaceGameTraveler>(traveler, 0.5f, 1.3f);
};

TEST_F(Travel, SegmentsJoinAndAnOpenPathHoldsAtItsEnd) {
    // Three points share the start of a segment, weighted 1, 4 and 1: (0 + 4 * 5 + 10) / 6 = 5.
    EXPECT_FLOAT_EQ(path->CalcPoint(0, 0).z, 5);
    EXPECT_FLOAT_EQ(path->CalcPoint(1, 10).z, path->CalcPoint(2, 0).z);
    EXPECT_EQ(traveler.getNextPoint(0).name, "p1");
    traveler.setToPoint(-1);
    EXPECT_EQ(traveler.getNextPoint(3).name, "p2");
    path->mContinous = false;
    // An open path counts from one point earlier. Segment 2 runs from 10 to 15 and is halfway at
    // step 5 of 10; on the closed path it would run from 15 to 20.
    EXPECT_FLOAT_EQ(path->CalcPoint(2, 5).z, 12.5f);
    EXPECT_FLOAT_EQ(path->at(3).z, 35);
}

TEST_F(Travel, SampledCurvesStayWhereTheirPointsWere) {
    TravelPath twice;
    twice.join({*path, *path});
    twice.PreCalc();
    auto& spline = scene::spawn<Spline>(Spline::Settings{.mResolution = 4, .mPreCalculate = true}, path->mCtrlPoints);
    path->mCtrlPoints[3]->localPosition.z = 99;
    // Segment 9 of the 16 joined points runs from 10 to 15 in the second copy, and 2.5 of 10 steps
    // is a quarter of it: 11.25.
    EXPECT_NEAR(twice.CalcPoint(9, 2.5f).z, 11.25f, 1e-4f);
    EXPECT_NEAR(spline.CalcPoint(2, 2).z, 12.5f, 1e-4f);
    // This path was not sampled beforehand, so it follows the moved point: (10 + 4 * 99 + 20) / 6
    // = 71.
    EXPECT_GT(path->CalcPoint(2, 0).z, 50);
}

TEST_F(Travel, APointOnTheCurveIsWhereThePositionsOfItsControlPointsPutIt) {
    // Two stages of a track, turned, moved and scaled as a whole, whose points lie in a group of each.
    Node& track = scene::create("track");
    track.localRotation = euler(0, 30, 0);
    track.localScale = Vec3(1.5f);
    TravelPath stages;
    Node* groups[2];
    for (int g = 0; g < 2; ++g) {
        Node& stage = track.createChild("stage");
        stage.localPosition = {0, 0.5f, 40.f * g};
        groups[g] = &stage.createChild("path");
        groups[g]->localRotation = euler(0, -10, 5);
        for (int i = 0; i < 5; ++i)
            stages.mCtrlPoints.emplace_back(&groups[g]->createChild("p"))->localPosition = {0.7f * i, 0.1f * i,
                                                                                            7.f * i};
    }
    const auto walked = [&](float time) {
        const float points = time / TravelPath::kPointTime, segment = std::floor(points);
        // Multiplying and dividing by the same number can change the last bit of t. The
        // comparisons below are exact, so this must not be simplified.
        const float t = (points - segment) * TravelPath::gResolution / TravelPath::gResolution, s = 1 - t;
        // The weights add up to 6 for every t, hence the division at the end. At t = 0 they are 1,
        // 4, 1 and 0.
        const float weights[] = {s * s * s, (3 * t - 6) * t * t + 4, (3 * s - 6) * s * s + 4, t * t * t};
        Vec3 sum(0);
        // A glance back from time 0 gives a negative segment, which the second remainder brings
        // back among the ten points.
        for (int k = 0; k < 4; ++k)
            sum +=
                stages.mCtrlPoints[((static_cast<int>(segment) + k) % stages.size() + stages.size()) % stages.size()]
                    ->position() *
                weights[k];
        return sum / 6.f;
    };
    // The changes add up, as none is undone. The same path answers after each of them, so a
    // position it had kept from before would show.
    const std::function<void()> changes[] = {
        [] {},
        [&] { groups[0]->parent()->localPosition.z += 80; }, // the hindmost stage laid ahead
        [&] {
            track.localPosition = {3, 0, -2};
        }, // all of it
        [&] {
            stages.mCtrlPoints[6]->localScale = {1, 2, 1};
        }, // a point scaled unevenly
        [&] {
            groups[1]->localScale = {1, 1, 3};
        },                                                    // a group scaled unevenly
        [&] { stages.mCtrlPoints[2]->localPosition.x = -4; }, // a point moved
    };
    for (std::size_t change = 0; change < std::size(changes); ++change) {
        changes[change]();
        for (const float time : {0.f, 0.05f, 0.1f, 0.33f, 0.35f, 0.5f, 0.61f, 0.799f, 0.95f}) {
            EXPECT_EQ(stages.at(time), walked(time)) << "change " << change << " at " << time;
            // As a traveler asks, for where it is and where it looks, in one segment or across two.
            for (const float glance : {0.01f, -0.01f, 0.06f}) {
                const auto [here, ahead] = stages.at(time, time + glance);
                EXPECT_EQ(here, walked(time)) << "change " << change << " at " << time;
                EXPECT_EQ(ahead, walked(time + glance)) << "change " << change << " at " << time + glance;
            }
        }
    }
}

TEST_F(Travel, SpeedClimbsGentlyAndDropsAtOnce) {
    traveler.mMaxSpeed = 0.2f;
    engine::stepFor(frames::toSeconds(50));
    // That is 0.002 for each of the 50 frames, and the tolerance allows for one frame more or
    // less.
    EXPECT_NEAR(traveler.mSpeed, 0.1f, 0.002f);
    traveler.mMaxSpeed = 0.05f;
    engine::step();
    EXPECT_FLOAT_EQ(traveler.mSpeed, 0.05f);
}

TEST_F(Travel, AGlideSettlesAndStartsWhereAStandingChangeLeftOff) {
    lanes.SetLane(5);
    engine::step();
    // Lane 5 is held to 1, and a standing traveler's racer is there after one step.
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
    // While the traveler stands, -4 is held to lane -1, at x = -20, and the later call for lane 1
    // has to wait.
    keeper.SetLane(-4, false);
    keeper.SetLane(1);
    engine::stepFor(1);
    EXPECT_FLOAT_EQ(keeper.node().position().x, -20);

    // The speed is set along with its limit, since it would otherwise climb from 0 in small steps.
    traveler.mSpeed = traveler.mMaxSpeed = 0.01f;
    engine::stepFor(0.5f);
    EXPECT_EQ(keeper.mLane, -1);
    engine::stepFor(3);
    EXPECT_EQ(keeper.mLane, 1);
    EXPECT_FLOAT_EQ(keeper.node().position().x, 20);
}

} // namespace
} // namespace blorvy
