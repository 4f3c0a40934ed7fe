#pragma once

#include "games/race/travel_path.h"

namespace blorvy {

struct CameraRig {
    Vec3 normal, speedUp; ///< its two anchors, from the runner
    Vec3 stepBack;        ///< from the anchor, along the camera's own axes
    float pitch = 8;
    bool turns = false; ///< it looks along the track; otherwise always straight ahead
};

/// Keeps its node behind a traveler, and glides between the normal and the speed-up view in half a second.
class RaceGameCamera final : public Component {
public:
    RaceGameCamera(Traveler& runner, const CameraRig& rig) : mRunner(runner), mRig(rig) {}

    bool showsSpeedUp = false;

    void setPos();

    void update() override { setPos(); }
    int order() const override { return RaceOrder::kCamera; }

private:
    Handle<Traveler> mRunner;
    CameraRig mRig;
    float mBlend = 0, mYaw = 0;
};

} // namespace blorvy
