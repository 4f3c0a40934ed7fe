/*
 * Steers a node between three lanes beside a traveler. A request by SetLane() or a press sets
 * mTargetLane; update() then moves the node step by step until LaneArrive() makes that lane the
 * current one. While mLane and mTargetLane differ a move is under way, and presses are ignored.
 */
#include "games/race/classic/lane_keeper.h"

#include "engine/clock.h"
#include "engine/input.h"

#include <algorithm>

namespace blorvy {

Vec3 dogruntraveler::placeOfTargetLane() const {
    return mRoot->node().position() + mRoot->node().right() * (mLaneWidth * static_cast<float>(mTargetLane));
}

void dogruntraveler::SetLane(int lane, bool smooth) {
    lane = std::clamp(lane, -1, 1);
    // Compared with the target, so repeating a request does not restart its move.
    if (lane == mTargetLane) return;
    if (smooth) return beginMove(lane, 0.9f);
    mLane = mTargetLane = lane;
    node().setPosition(placeOfTargetLane());
}

void dogruntraveler::UpdateLane() {
    if (!input::pressed() || mLane != mTargetLane) return;
    const float x = input::position().x / kScreenWidth;
    const bool right = (mLane == 0 && x >= 0.5f) || (mLane == -1 && x >= 0.3f);
    const bool left = (mLane == 0 && x <= 0.5f) || (mLane == 1 && x <= 0.6f);
    // An outer press can cross two lanes: from lane -1, x = 0.4 leads to 0 and x = 0.7 to 1. From
    // lane 0 the sum may be 2, which beginMove() clamps.
    if (right)
        beginMove(mLane + (x >= 0.6f ? 2 : 1), 0.8f);
    else if (left)
        beginMove(mLane - (x <= 0.3f ? 2 : 1), 0.8f);
}

void dogruntraveler::beginMove(int lane, float sideSpeed) {
    mTargetLane = std::clamp(lane, -1, 1);
    mSideSpeed = sideSpeed;
    mTargetVec = placeOfTargetLane() - node().position();
}

void dogruntraveler::ChangeLane() {
    if (!mRoot->isMoving()) return;
    // The floor of 0.3 keeps a move from crawling when the traveler is slow.
    const float pace = std::max(mRoot->mSpeed / mRoot->mMaxSpeed, 0.3f) * Time::delta();
    const bool isFirstHalf = glm::length(mSideVec) < glm::length(mTargetVec) / 2;
    mYRot += (isFirstHalf ? 120.f : -120.f) * pace;
    mSideSpeed = isFirstHalf ? mSideSpeed + 8 * pace : std::max(mSideSpeed - 8 * pace, 0.5f);

    const float side = mTargetLane > mLane ? 1 : -1;
    mLaneRot = mYRot * side;
    const Vec3 step = mRoot->node().right() * (side * 6 * mSideSpeed * pace);
    node().setPosition(node().position() + step);
    mSideVec += step;
    mSideRatio = clamp01(glm::length(mSideVec) / mLaneWidth);
    // mLane must keep the old lane until arrival, as it gives the length of the move: 40 for two
    // lanes.
    if (glm::length(mSideVec) > mLaneWidth * static_cast<float>(std::abs(mTargetLane - mLane))) LaneArrive();
}

void dogruntraveler::LaneArrive() {
    const Vec3 place = placeOfTargetLane();
    node().setPosition({place.x, node().position().y, place.z});
    mTargetVec = mSideVec = Vec3(0);
    mLane = mTargetLane;
}

void dogruntraveler::update() {
    if (!mRoot) return;
    mLane == mTargetLane ? node().setPosition(placeOfTargetLane()) : ChangeLane();
    if (mRabbit) mRabbit->keepAheadOf(*mRoot);
}

} // namespace blorvy
