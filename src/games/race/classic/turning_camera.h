#pragma once

#include "games/race/travel_path.h"

namespace blorvy {

/// Swings around a point above the runner, to look along the track or at a target.
class dogruncamera final : public Component {
public:
    enum class Mode { SetPlayerFollow, PlayerFollow, TargetFollow };

    explicit dogruncamera(Traveler& runner) : mRunner(runner) {}

    /// The first looks along the track at once; the others turn smoothly.
    Mode mCamPos = Mode::SetPlayerFollow;
    Handle<Node> mTarget;

    void update() override;
    int order() const override { return RaceOrder::kCamera; }

private:
    Handle<Traveler> mRunner;
};

} // namespace blorvy
