/*
 * Turns the finger's movement into one speed, touchDeltaPosition, and hands it to the strip or the
 * pux, whichever the finger last moved over. While the finger moves, the speed is its step;
 * afterwards it fades, which makes the glide. A new press stops the glide at once.
 */
#include "avatar/shop/home_input.h"

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "foundation/common.h"

namespace blorvy::shop {
namespace {

constexpr float mRotSpeed = -0.4f, kGlide = 0.95f, kStill = 0.00001f;
constexpr float kBraking = frames::increment(5);

} // namespace

void PuxHomeInput::update(Strip& strip) {
    if (input::pressed()) {
        strip.grab();
        touchDeltaPosition = 0;
    } else if (const float step = Common::GetInputDelta().x; step != 0) {
        clickedOn = Common::GetTouchPos().y < kScreenHeight / 6 ? Target::Strip : Target::Pux;
        touchDeltaPosition = step;
    } else {
        touchDeltaPosition *= frames::damping(kGlide);
        if (std::abs(touchDeltaPosition) < kStill) touchDeltaPosition = 0;
    }
    if (clickedOn == Target::Strip) strip.scroll(touchDeltaPosition);
    if (clickedOn == Target::Pux) turnPux();

    if (input::released() && scene::raycast(Camera::main()->screenRay(input::position()), 1e30f, 1u << kPuxLayer))
        wave();
}

void PuxHomeInput::turnPux() {
    const bool isPushed = touchDeltaPosition != 0;
    // Once the push is over, each step takes kBraking off the turn. The clamp takes no more than
    // is left, so the turn ends at exactly 0 and does not swing back.
    mRot = isPushed ? touchDeltaPosition * mRotSpeed : mRot - std::clamp(mRot, -kBraking, kBraking);
    if (Avatar::mPuxPositionGO) Avatar::mPuxPositionGO->rotate(0, isPushed ? 2 * mRot : mRot, 0);
}

} // namespace blorvy::shop
