/*
 * Slides a racer sideways between lanes and turns it into the slide. SetLane() names the goal,
 * update() moves mCurrentDx towards it, and in a plain change mLane follows only on arrival, so
 * isSettled() is false on the way.
 */
#include "games/race/lane_mover.h"

#include "engine/clock.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr float kTiltThreshold = 0.2f, kLaneEdge = 0.4f;
constexpr float kSwerveDegrees = 22;

} // namespace

void RaceGameTraveler::SetLane(int lane, bool smooth, bool partmove) {
    mTargetLane = std::clamp(lane, -1, 1);
    mPartMove = partmove;
    if (!smooth) LaneArrive();
}

void RaceGameTraveler::LaneArrive() {
    mLane = mTargetLane;
    mCurrentDx = static_cast<float>(mLane);
    node().localPosition.x = mCurrentDx * mLaneWidth;
}

void RaceGameTraveler::ChangeLane() {
    if (!mRoot->isMoving()) return LaneArrive();
    const float step = mSideSpeed * Time::delta();
    if (mPartMove) {
        // With the gain of 1.4, a raw tilt of up to about 0.14 leaves the racer where it is.
        if (std::abs(mMoveDx) > kTiltThreshold) mCurrentDx = moveTowards(mCurrentDx, mMoveDx < 0 ? -1.f : 1.f, step);
        // A position of -0.5 is lane -1, -0.4 and 0.3 are lane 0, and 0.4 is already lane 1.
        mLane = mTargetLane = mCurrentDx < -kLaneEdge ? -1 : mCurrentDx < kLaneEdge ? 0 : 1;
        return;
    }
    mCurrentDx = moveTowards(mCurrentDx, static_cast<float>(mTargetLane), step);
    if (mCurrentDx == static_cast<float>(mTargetLane)) mLane = mTargetLane;
}

void RaceGameTraveler::update() {
    if (Time::delta() == 0) return;
    const float before = mCurrentDx;
    ChangeLane();
    const float swerve = mCurrentDx == before ? mYRot : std::copysign(kSwerveDegrees, mCurrentDx - before);
    mSideRot = lerp(mSideRot, swerve, frames::approach(0.2f));
    node().localPosition.x = mCurrentDx * mLaneWidth;
    node().localRotation = euler(0, mSideRot, 0);

    if (mRabbit) mRabbit->keepAheadOf(*mRoot);
}

} // namespace blorvy
