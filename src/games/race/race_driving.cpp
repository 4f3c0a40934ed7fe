// Steering a race, and running into what lies on its track.

#include "coach/sound_manager.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "games/race/race_game.h"

namespace blorvy {
namespace {

constexpr float kTapPause = 0.5f, kArrowPause = frames::toSeconds(10);
constexpr float kTiltThreshold = 0.2f;
constexpr float kPowerUpReach = 10, kPowerUpSeconds = 2;
constexpr float kTripDistance = 2, kLongJumpReach = 10, kHopReach = 5;

} // namespace

// A selecting tap closes input until mIsTargetSelected is cleared, so the choice cannot be changed
// on the way to the ramps.
bool RaceGame::acceptsInput() const {
    const bool isWaiting = mGameState == State::WaitForCloudEnd || mGameState == State::WaitForHelpEnd;
    return pack.mRound > 0 && !mIsTargetSelected && !isWaiting && !isFinishing() && isFreeToTouch();
}

void RaceGame::onGui() {
    if (!acceptsInput()) return;
    for (const int side : {-1, 1}) {
        const Rect rect = Rect::around({kScreenWidth / 2 + 262.f * static_cast<float>(side), 560}, Vec2(88));
        if (!ui::iconButton(rect, side < 0 ? ui::Icon::Left : ui::Icon::Right)) continue;
        // Holds back UpdateCollosion() for a moment, so that a press on the arrow does not also
        // count as a tap on the track behind it.
        mCollosionTime = Time::now() + kArrowPause;
        const int lane = GetPuxPath() + side;
        // Steps start from the target lane but are limited by mLane: with mLane 0 and target 1,
        // another step right would be 2 away and is dropped, while a step left leads back to 0.
        if (std::abs(lane - player.lanes->mLane) <= 1) player.lanes->SetLane(lane);
    }
}

// Takes the first hit that handleTap() understands and passes over the others; the pause starts
// only after a tap that was used.
void RaceGame::UpdateCollosion() {
    if (Time::now() < mCollosionTime || !acceptsInput() || player.mount->isOutOfControl()) return;
    for (const RayHit& hit : CheckCollision()) {
        if (!handleTap(*hit.node)) continue;
        mCollosionTime = Time::now() + kTapPause;
        return;
    }
}

// Lanes are read from the last character of the name: bubbles '0' to '2' and zones 'A' to 'C' both
// give -1 to 1. Renaming those nodes breaks steering.
bool RaceGame::handleTap(const Node& hit) {
    if (hit.name.starts_with("DogrunBubble")) {
        UserInteract(hit.name.back() - '1', true);
    } else if (hit.name.starts_with("lane_")) {
        UserInteract(hit.name.back() - 'B', false);
    } else if (const auto rampLane = obstacles->laneOfRamp(hit)) {
        // A ramp counts as an answer only while answers are offered; otherwise the tap merely
        // steers.
        UserInteract(*rampLane, mIsOffering);
    } else if (const auto lane = obstacles->laneOfObstacle(hit)) {
        UserInteract(*lane, false);
        if (dogrunzavaro* obstacle = obstacles->obstacleIn(*lane)) obstacle->OnClicked = true;
    } else {
        return false;
    }
    return true;
}

void RaceGame::UserInteract(int lane, bool selectedtarget) {
    player.lanes->SetLane(lane);
    if (!selectedtarget) return;
    // An empty mPrevPath differs from every lane, so the first choice locks. Tapping the lane of
    // the last mishap steers there but leaves the choice open.
    mIsTargetSelected = lane != mPrevPath;
    if (rules.choosingSpeedsUp && player.traveler->isMoving()) setBoost(true);
}

void RaceGame::steerByTilt() {
    const bool canSteer = acceptsInput() && player.traveler->isMoving() && !player.mount->isOutOfControl() &&
                          !(mStunts && mStunts->isInTheAir());
    const float tilt = canSteer && std::abs(Common::GetAccX()) > kTiltThreshold ? Common::GetAccX() : 0;
    if (tilt != 0) player.lanes->mPartMove = true;
    player.lanes->SetDx(tilt);
}

void RaceGame::setBoost(bool boost) {
    if (boost && !mSpeedUp && rules.hasEngine) SoundManager::Play("sfx/get_speed");
    mSpeedUp = boost;
    if (mFlameParticle) mFlameParticle->setActive(boost);
}

void RaceGame::checkPowerUp() {
    // Only a collected power-up sets this timer; a boost from choosing a lane has none and lasts
    // until something else ends it.
    if (mPowerUpTime && (*mPowerUpTime -= Time::delta()) <= 0) {
        mPowerUpTime.reset();
        setBoost(false);
    }
    Node* powerUp = obstacles->powerUpIn(GetPuxPath());
    if (!powerUp || std::abs(distanceTo(powerUp->position())) >= kPowerUpReach) return;
    powerUp->setActive(false);
    burst(powerUp->position() + kUp * 2.f, {.count = 14, .life = 0.5f, .size = 0.6f, .speed = 9, .colors = {ui::kSun}});
    mPowerUpTime = kPowerUpSeconds;
    // Has to precede setBoost(), which sets mSpeedUp: a runner already boosted keeps the current
    // clip.
    if (!mSpeedUp) player.mount->playSequence({rules.boost, rules.run});
    setBoost(true);
}

void RaceGame::checkObstacle() {
    dogrunzavaro* obstacle = obstacles->obstacleIn(GetPuxPath());
    if (!obstacle || obstacle->OnJumped || !player.lanes->isSettled()) return;
    const float distance = distanceTo(obstacle->node().position());
    // Only an obstacle still ahead and within reach counts. At distance 7 it is handled if
    // obstacles trip (reach 10), but not yet otherwise (reach 5).
    if (distance <= 0 || distance >= (rules.obstaclesTrip ? kLongJumpReach : kHopReach)) return;

    // Without a tap or a chosen lane, a tripping obstacle is left alone until it is nearer than 2,
    // which leaves time to tap it. Where obstacles do not trip, the runner hops unasked, unless
    // mPrevPath already names this lane.
    if (!obstacle->OnClicked && !mIsTargetSelected) {
        if (rules.obstaclesTrip) {
            if (distance < kTripDistance) trip(*obstacle);
            return;
        }
        if (mPrevPath == GetPuxPath()) return;
        mPrevPath = GetPuxPath();
    }
    // Leaving before OnJumped is set lets a later step still jump over an obstacle that was
    // tapped.
    if (player.mount->isOutOfControl()) return;
    obstacle->OnJumped = true;
    jump();
}

void RaceGame::trip(dogrunzavaro& obstacle) {
    // Marks it as dealt with, so that the next step does not trip over it again.
    obstacle.OnClicked = obstacle.OnJumped = true;
    mPrevPath = GetPuxPath();
    const bool hopsFirst = rules.vehicle == Vehicle::Dog && !obstacle.JumpIt;
    player.mount->playSequence(hopsFirst ? rules.wrong : ClipList{rules.stumble, rules.run});
    obstacle.node().animation().play("hit");
    SoundManager::Play("sfx/slide_dirt_01");
}

void RaceGame::startJump(Stunts::Jump jump) {
    Mount& mount = *player.mount;
    // Stunts are added at the first jump and kept, on the "stunts" node if the mount has one, else
    // on the mount itself.
    if (!mStunts) {
        Node* pivot = mount.node().find("stunts");
        mStunts = (pivot ? *pivot : mount.node()).add<Stunts>(mount, rules.stunts);
    }
    if (mount.isPlaying(rules.wait)) mount.playSequence({rules.run});
    mStunts->startJump(jump);
}

void RaceGame::jump() {
    if (rules.doesStunts()) return startJump(Stunts::Jump::Backflip);
    player.mount->playSequence({rules.jump, rules.run});
}

void RaceGame::playEngine() {
    mSfxPlayer.CheckPause();
    const float speed = player.traveler->mMaxSpeed;
    const std::string loop = speed > rules.mRunSpeed ? "carengine2" : speed > 0 ? "carengine" : "";
    // Called at every late update, so the loop is restarted only when the choice changes; an empty
    // name means silence at a standstill.
    if (loop == mEngineLoop) return;
    mEngineLoop = loop;
    mSfxPlayer.StopAll();
    if (!loop.empty()) mSfxPlayer.PlaySfxLooped(loop, "sfx/", true);
}

} // namespace blorvy
