/*
 * Moves a node through jumps by a small state machine: startJump() picks the state, and update()
 * advances it until fall() reports the landing. A ramp jump has two parts, climb() and then fly(),
 * while the backflip and the failed jump only rise and fall. All share mHeight, which update()
 * writes to the node in every step that is not paused.
 */
#include "games/race/stunts.h"

#include "coach/sound_manager.h"
#include "engine/clock.h"
#include "foundation/common.h"

namespace blorvy {
namespace {

// In units and seconds.
constexpr float kRampSeconds = 0.3f, kRampClimb = 4;
constexpr float kTakeOff = 9, kRampGravity = 15, kHopGravity = 30;
constexpr float kLandingHeight = 0.4f;
constexpr float kFlipTilt = 0.3f, kFlipDegrees = 240;

} // namespace

void Stunts::play(const ClipList& clips) {
    if (!clips.empty()) mMount->playSequence(clips);
}

void Stunts::startJump(Jump jump) {
    if (mStyle.whooshes) SoundManager::Play("sfx/movies/Whoosh_Up_01");
    // Serves the backflip and the failed jump: 9 up against a gravity of 30 lasts about 0.6
    // seconds and peaks near 1.35. For a ramp, climb() replaces it with rampTakeOff.
    mVelocityY = kTakeOff;
    switch (jump) {
    case Jump::Ramp:
        mJumpState = State::Ramp;
        mJumpTime = kRampSeconds;
        break;
    case Jump::Backflip:
        mJumpState = State::Backflip;
        play(mStyle.backflip);
        SoundManager::Play("sfx/movies/Whoosh_Down_01");
        SoundManager::Play("sfx/pux_emote_01");
        break;
    case Jump::Fail:
        mJumpState = State::Fall;
        if (mStyle.whooshes) SoundManager::Play("sfx/movies/Falling_Whistle_01");
        break;
    }
}

void Stunts::climb() {
    // At 4 a second for 0.3 seconds, the flight begins about 1.2 up.
    mHeight += kRampClimb * Time::delta();
    mJumpTime -= Time::delta();
    if (mJumpTime > 0) return;
    mJumpState = State::Flight;
    mVelocityY = mStyle.rampTakeOff;
    play(mStyle.ramp);
    if (mStyle.whooshes) SoundManager::Play("sfx/movies/Whoosh_Down_01");
    SoundManager::Play("sfx/pux_emote_02");
}

bool Stunts::fall(float gravity) {
    mHeight += mVelocityY * Time::delta();
    mVelocityY -= gravity * Time::delta();
    if (mHeight > 0) return false;
    mHeight = 0;
    mJumpState = State::None;
    return true;
}

void Stunts::fly() {
    // The stronger tilt chooses the axis, and a tie goes to the side trick.
    const float tiltX = std::abs(Common::GetAccX()), tiltY = std::abs(Common::GetAccY());
    if (mHeight > kLandingHeight && std::max(tiltX, tiltY) > kFlipTilt)
        mJumpRot += (tiltY > tiltX ? kRight : mStyle.sideTrick) * (kFlipDegrees * Time::delta());
    if (fall(kRampGravity)) SoundManager::Play("sfx/mud_splat_01");
}

void Stunts::update() {
    if (Common::IsPaused()) return;
    if (mJumpState == State::Ramp) {
        climb();
    } else if (mJumpState == State::Flight) {
        fly();
    } else if (mJumpState == State::Backflip) {
        if (fall(kHopGravity)) SoundManager::Play("sfx/mud_splat_01");
    } else if (mJumpState == State::Fall && fall(kHopGravity)) {
        play(mStyle.fall);
        SoundManager::Play("sfx/coach/ios_crash_sfx");
    }
    // Near the ground a flip is finished, or undone, by the shorter way.
    if (mHeight <= kLandingHeight)
        for (float* angle : {&mJumpRot.x, &mJumpRot.y, &mJumpRot.z})
            *angle = lerpAngle(*angle, 0, frames::approach(0.5f));
    // The height is in world units but the position is in the parent's, so it is divided by the
    // parent's vertical scale: 1.2 becomes 0.6 under a scale of 2.
    node().localPosition.y = mRestHeight + mHeight / glm::length(node().parent()->matrix()[1]);
    node().localRotation = euler(mJumpRot);
}

} // namespace blorvy
