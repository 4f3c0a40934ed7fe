#pragma once

#include "games/race/classic/dog_run.h"

namespace blorvy {

/// A rival in the classic dog run. It keeps one pace, and tries the station itself while the child hears a hint.
class dogrunAI final : public Component {
public:
    dogrunAI(dogrun& race, const Racer& self, RaceGameTraveler& other)
        : mRace(race), mSelf(self), mOtherAITraveler(other) {}

    void update() override;
    int order() const override { return RaceOrder::kRival; }

private:
    void waitForChild();
    void tryStation();
    void changePath();
    void setOff();
    void stop();
    int lane() const { return mSelf.lanes->mTargetLane; }

    Handle<dogrun> mRace;
    Racer mSelf;
    Handle<RaceGameTraveler> mOtherAITraveler;
    float mChangeTime = 0; ///< until it tries another lane
};

} // namespace blorvy
