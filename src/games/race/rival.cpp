/*
 * Steers one racer by its distance to the child, which lead() gives as positive when the racer is
 * ahead. In each step update() lets keepUp() close a large gap, hands over to race() or finish()
 * by the game's state, and then sets speed and size. During the race, lane changes go through
 * changePath(), which may refuse; mPathChange puts one off until the run clip plays again.
 */
#include "games/race/rival.h"

#include "coach/sound_manager.h"
#include "engine/clock.h"
#include "engine/random.h"

namespace blorvy {
namespace {

using State = RaceGame::State;

constexpr float kLongestLead = 120, kLongestLag = 10;
/// Further behind the child it would stand in front of the camera.
constexpr float kVisibleLag = 4;
constexpr float kSprintSeconds = 3;
constexpr float kRampReach = 7, kClearOfRamp = 11, kFarFromRamp = 20;
constexpr float kMakeWayDistance = 6, kBumpDistance = 5, kObstacleReach = 5, kRunOut = 5;

} // namespace

void Rival::update() {
    if (Time::delta() == 0) return;
    const RaceRules& rules = mRace->rules;
    const State state = mRace->GetGameState();
    if (lead() > kLongestLead) {
        play({rules.wait});
    } else {
        keepUp();
        if (state == State::WaitGameEnd || state == State::WaitHappy)
            finish();
        else if (state != State::WaitForCloudEnd && state != State::WaitForHelpEnd)
            race();
    }
    // Stored only after race() has compared it, so the change from RoundInit to Interactive is
    // seen in a single step.
    mSeenState = state;
    mSelf.mount->setSpeed(*mSelf.traveler, mSpeedUpTime > 0 ? rules.mPowerUpSpeed : rules.mRunSpeed);

    // Full size down to 4 behind the child, nothing at 5.5 behind: a lead of -4.75 gives 0.5. The
    // scale itself stops at 0.01, and the layer does the hiding.
    const float size = clamp01(1 + (lead() + kVisibleLag) / 1.5f);
    Node& racer = mSelf.lanes->node();
    racer.localScale = Vec3(std::max(size, 0.01f));
    if ((size > 0) != (racer.layer == 0)) racer.setLayerRecursively(size > 0 ? 0 : RoundGame::kHiddenLayer);
}

void Rival::keepUp() {
    const Traveler& child = *mRace->player.traveler;
    if (!child.isMoving()) return;
    if (lead() < -kLongestLag) {
        mSelf.traveler->setToPoint(child.getCurrentPoint() - 1);
        changePath();
    } else if (mPathChange && mSelf.mount->isPlaying(mRace->rules.run)) {
        changePath();
        mPathChange = false;
    }
}

void Rival::race() {
    const RaceRules& rules = mRace->rules;
    const Vec3 here = mSelf.traveler->node().position(), ramps = mRace->obstacles->rampsPosition();
    // A ramp that is hidden or already passed counts as 20 away. That is beyond kClearOfRamp, so
    // it neither sets off a jump nor keeps a waiting racer from running.
    const float toRamp = mRace->obstacles->isVisible() && here.z <= ramps.z ? glm::distance(here, ramps) : kFarFromRamp;
    const float toChild = glm::distance(mSelf.lanes->node().position(), mRace->player.lanes->node().position());
    const bool childMoves = mRace->player.traveler->isMoving(), choosing = mRace->GetGameState() == State::Interactive;
    const bool roundBegins = choosing && mSeenState == State::RoundInit;

    if ((roundBegins && childMoves) || (toChild < kMakeWayDistance && lane() == mRace->GetPuxPath())) changePath();
    mSpeedUpTime -= Time::delta();
    if (choosing) sprint();
    if (meetObstacle()) return;

    const bool moving = mSelf.traveler->isMoving();
    if (toRamp < kRampReach) {
        if (isInRightLane()) return play({rules.jump, rules.run});
        if (moving) play({rules.jump, rules.stumble, rules.run});
        mPathChange |= moving;
    } else if (toChild < kBumpDistance && lane() == mRace->GetPuxPath()) {
        if (moving) play({rules.stumble, rules.wait});
    } else if ((childMoves || choosing) && toRamp >= kClearOfRamp && mSelf.mount->isPlaying(rules.wait)) {
        play({rules.run});
    }
}

void Rival::sprint() {
    const Traveler& self = *mSelf.traveler;
    const bool isOutrun = mRace->player.traveler->mMaxSpeed > self.mMaxSpeed && lead() < kBumpDistance;
    // Sets the full time anew in each step that qualifies; update() uses the power-up speed while
    // any of it is left.
    if (isOutrun && self.isMoving() && isInRightLane()) mSpeedUpTime = kSprintSeconds;
}

bool Rival::meetObstacle() {
    const RaceRules& rules = mRace->rules;
    const dogrunzavaro* obstacle = mRace->obstacles->obstacleIn(lane());
    // Only a running racer reacts, so a jump or stumble under way is not drawn again.
    if (!obstacle || !mSelf.mount->isPlaying(rules.run)) return false;
    if (std::abs(obstacle->node().position().z - mRace->GetPuxZ()) >= kObstacleReach) return false;
    play({Random::range(0, 2) == 0 ? rules.jump : rules.stumble, rules.run});
    return true;
}

void Rival::finish() {
    mSpeedUpTime = 0;
    mSelf.lanes->SetLane(mHomeLane);
    // The stages are home lane, then the run-out past the line, then pose and sound, which
    // mFinished limits to one time.
    if (mFinished || !mSelf.lanes->isSettled()) return;
    if (mSelf.traveler->z() <= mRace->mFinishLine->position().z + kRunOut) {
        if (mSelf.mount->isPlaying(mRace->rules.wait)) play({mRace->rules.run});
        return;
    }
    mFinished = true;
    play(mRace->rules.finish);
    mSelf.lanes->mYRot = 165.f * static_cast<float>(-mHomeLane);
    SoundManager::Play("sfx/slide_gravel_01");
}

void Rival::changePath() {
    // Goes round the lanes -1, 0, 1: from 1, (1 + 2) % 3 - 1 gives -1. The child's lane is barred
    // while the two are less than 10 apart.
    const int next = (lane() + 2) % 3 - 1;
    if (next == mRace->GetPuxPath() && std::abs(lead()) < kLongestLag) return;
    if (!mSelf.lanes->isSettled() || mOther.lanes->mLane == next || mSelf.mount->isPlaying(mRace->rules.stumble))
        return;
    mSelf.lanes->SetLane(next);
}

} // namespace blorvy
