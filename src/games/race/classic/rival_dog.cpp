/*
 * Drives a rival dog one frame at a time. While the game waits for an answer, the dog runs up to
 * the station, stands there trying lanes until its own is the right one, then jumps and runs on;
 * at other times it only sets off once the pux is moving.
 */
#include "games/race/classic/rival_dog.h"

#include "engine/clock.h"
#include "engine/random.h"

namespace blorvy {
namespace {

constexpr int kAtStation = 6, kClearOfStation = 11, kAtChild = 4;
constexpr float kChangeEvery = 3;

} // namespace

void dogrunAI::update() {
    if (Time::delta() == 0) return;
    if (mRace->GetGameState() == dogrun::State::WaitInteractive) return waitForChild();
    if (mRace->GetPuxSpeed() > 0) setOff();
}

void dogrunAI::waitForChild() {
    const Vec3 here = mSelf.traveler->node().position();
    const int toStation = mRace->GetCurrentTargetDistanceFrom(here);
    if (toStation <= kAtStation) return tryStation();
    if (mRace->GetPlayerDistanceFrom(here) <= kAtChild && mRace->GetPuxPath() == lane()) return stop();
    // A dog standing 7 to 10 away stays put; only from 11 on does it follow the moving pux.
    if (mRace->GetPuxSpeed() > 0 && toStation >= kClearOfStation && mSelf.mount->isPlaying("stand")) setOff();
}

void dogrunAI::tryStation() {
    if (mRace->IsRightLane(lane())) {
        mSelf.mount->keepPlaying({"staticjump", "run"});
        mSelf.traveler->mSpeed = dogrun::mRunSpeed;
        return;
    }
    stop();
    // The time runs only while "stand" plays. It begins at 0, so the first try comes at once, and
    // later ones 3 seconds apart.
    if (!mSelf.mount->isPlaying("stand") || (mChangeTime -= Time::delta()) >= 0) return;
    changePath();
    mChangeTime = kChangeEvery;
}

void dogrunAI::changePath() {
    if (!mSelf.lanes->isSettled()) return;
    const int wanted = Random::range(-1, 1);
    if (wanted != mOtherAITraveler->mLane) mSelf.lanes->SetLane(wanted, mSelf.traveler->mSpeed > 0);
}

void dogrunAI::setOff() {
    if (mSelf.traveler->mSpeed > 0) return;
    mSelf.mount->playSequence({"run"});
    mSelf.traveler->mSpeed = dogrun::mRunSpeed;
}

void dogrunAI::stop() {
    if (mSelf.traveler->mSpeed == 0) return;
    mSelf.mount->playSequence({"sudden_stop_turn", "stand"});
    mSelf.traveler->mSpeed = 0;
}

} // namespace blorvy
