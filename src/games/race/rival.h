#pragma once

#include "games/race/race_game.h"

namespace blorvy {

/// A friend who races beside the child: keeps near, makes way, and sprints, jumps or stumbles by what its lane holds.
class Rival final : public Component {
public:
    Rival(RaceGame& race, Racer self, Racer other)
        : mRace(race), mSelf(self), mOther(other), mHomeLane(self.lanes->mLane) {}

    void update() override;
    int order() const override { return RaceOrder::kRival; }

private:
    void keepUp();
    void race();
    void sprint();
    bool meetObstacle();
    void finish();
    void changePath();
    int lane() const { return mSelf.lanes->mTargetLane; }
    float lead() const { return mSelf.traveler->z() - mRace->GetPuxZ(); }
    bool isInRightLane() const { return mRace->pack.isRight(lane() + 1); }
    void play(const ClipList& clips) { mSelf.mount->keepPlaying(clips); }

    Handle<RaceGame> mRace;
    Racer mSelf, mOther;
    int mHomeLane; ///< at the start and at the finish
    RaceGame::State mSeenState = RaceGame::State::RoundInit;
    bool mPathChange = false; ///< as soon as it runs again
    bool mFinished = false;
    float mSpeedUpTime = 0;
};

} // namespace blorvy
