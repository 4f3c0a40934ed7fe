#pragma once

#include "games/race/mount.h"

namespace blorvy {

/// The bicycle's jumps. Its node is the one that holds bicycle and rider at their centre of gravity.
class Stunts final : public Component {
public:
    enum class Jump { Ramp, Backflip, Fail };

    explicit Stunts(Mount& bicycle) : mBicycle(bicycle) {}

    /// Replaces a jump that is under way.
    void startJump(Jump jump);
    bool isInTheAir() const { return mJumpState != State::None; }

    void onCreate() override { mRestHeight = node().localPosition.y; }
    void update() override;
    int order() const override { return RaceOrder::kLaneMover; }

private:
    enum class State { None, Ramp, Flight, Backflip, Fall };

    void climb();
    void fly();
    /// True on landing.
    bool fall(float gravity);

    Handle<Mount> mBicycle;
    State mJumpState = State::None;
    float mRestHeight = 0, mHeight = 0, mVelocityY = 0, mJumpTime = 0;
    Vec3 mJumpRot{0};
};

} // namespace blorvy
