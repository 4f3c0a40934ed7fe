/*
 * Places the camera each frame from the runner's position: a blended anchor, a yaw that may follow
 * the track, then a step back along the camera's own axes.
 */
#include "games/race/follow_camera.h"

#include "engine/clock.h"

namespace blorvy {
namespace {

constexpr float kSwitchSeconds = 0.5f;
constexpr int kPointsLookedAhead = 10;

} // namespace

void RaceGameCamera::setPos() {
    mBlend = moveTowards(mBlend, showsSpeedUp ? 1.f : 0.f, Time::delta() / kSwitchSeconds);
    const Vec3 runner = mRunner->node().position();
    if (mRig.turns) {
        const Vec3 ahead = mRunner->getNextPoint(kPointsLookedAhead).position() - runner;
        // A track heading equally along x and z gives 45 degrees, straight along z gives 0.
        mYaw = lerp(mYaw, std::atan2(ahead.x, ahead.z) * 180 / kPi, Time::delta());
    }
    const Vec3 anchor = runner + euler(0, mYaw, 0) * lerp(mRig.normal, mRig.speedUp, easeInOut(mBlend));
    node().setRotation(euler(mRig.pitch, mYaw, 0));
    node().setPosition(anchor + node().rotation() * mRig.stepBack);
}

} // namespace blorvy
