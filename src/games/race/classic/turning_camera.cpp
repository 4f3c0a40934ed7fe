/*
 * Each frame turns the camera towards its goal, then hangs it behind and above a pivot near the
 * runner.
 */
#include "games/race/classic/turning_camera.h"

#include "engine/clock.h"

namespace blorvy {
namespace {

/// From the runner.
const Vec3 kPivot{0, 0.8f, -3}, kAhead{0, -2, 30};
const Vec3 kStepBack{0, 8, -21};

} // namespace

void dogruncamera::update() {
    const Node& runner = mRunner->node();
    const Vec3 pivot = runner.toWorld(kPivot);
    const Vec3 goal = mCamPos == Mode::TargetFollow && mTarget ? mTarget->position() : runner.toWorld(kAhead);
    const float turn = mCamPos == Mode::SetPlayerFollow ? 1 : Time::delta();
    node().setRotation(slerp(node().rotation(), lookRotation(goal - pivot), turn));
    // Uses the rotation just set, so the turn must come first for the pivot to keep its place in
    // view.
    node().setPosition(pivot + node().rotation() * kStepBack);
}

} // namespace blorvy
