#pragma once

#include "games/race/mount.h"

namespace blorvy {

/// How a vehicle looks and sounds in the air. Without clips it plays on as it was.
struct StuntStyle {
    ClipList ramp = {}, backflip = {}, fall = {};
    float rampTakeOff = 6; ///< units a second
    Vec3 sideTrick = kUp;  ///< the axis that a sideways tilt turns it about
    bool whooshes = false;
};

/// A runner's jumps. Its node holds vehicle and rider, at best at their centre of gravity.
class Stunts final : public Component {
public:
    enum class Jump { Ramp, Backflip, Fail };

    Stunts(Mount& mount, const StuntStyle& style) : mMount(mount), mStyle(style) {}

    /// Replaces a jump that is under way.
    void startJump(Jump jump);
    bool isInTheAir() const { return mJumpState != State::None; }

    void onCreate() override { mRestHeight = node().localPosition.y; }
    void update() override;
    int order() const override { return RaceOrder::kLaneMover; }

private:
    enum class State { None, Ramp, Flight, Backflip, Fall };

    void play(const ClipList& clips);
    void climb();
    void fly();
    /// True on landing.
    bool fall(float gravity);

    Handle<Mount> mMount;
    const StuntStyle& mStyle;
    State mJumpState = State::None;
    float mRestHeight = 0, mHeight = 0, mVelocityY = 0, mJumpTime = 0;
    Vec3 mJumpRot{0};
};

} // namespace blorvy
