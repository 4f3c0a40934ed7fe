#pragma once

#include "games/race/travel_path.h"

namespace blorvy {

/// Moves a racer between the lanes -1, 0 and 1. Its node is a child of the traveler's. While the traveler stands, a
/// change of lane takes no time.
class RaceGameTraveler final : public Component {
public:
    RaceGameTraveler(Traveler& root, float laneWidth, float sideSpeed)
        : mRoot(root), mLaneWidth(laneWidth), mSideSpeed(sideSpeed) {}

    Handle<Traveler> mRoot;
    Handle<Traveler> mRabbit; ///< if there is one, it is kept one control point ahead
    float mLaneWidth;
    float mSideSpeed; ///< lanes a second
    int mLane = 0, mTargetLane = 0;
    float mCurrentDx = 0;   ///< in lanes
    bool mPartMove = false; ///< the tilt steers, and the lane follows the position
    float mYRot = 0;        ///< the racer turns this way when it is not changing lane

    bool isSettled() const { return mLane == mTargetLane; }
    void SetLane(int lane, bool smooth = true, bool partmove = false);
    void SetDx(float tilt) { mMoveDx = tilt * kTiltGain; }
    float GetDx() const { return mMoveDx / kTiltGain; }
    /// Ends a change of lane at once.
    void LaneArrive();

    void update() override;
    int order() const override { return RaceOrder::kLaneMover; }

private:
    static constexpr float kTiltGain = 1.4f;

    void ChangeLane();

    float mMoveDx = 0, mSideRot = 0;
};

} // namespace blorvy
