/*
 * Moves one ball through its flight, its knocks and its landing. While it is Moving, update first
 * works out a next place from the tap or the tilt, then lets the glide, the crate or the walls and
 * platform correct it or end the step, and only then stores it. Speeds persist between steps, so
 * each correction of a place usually goes with one of mSpeed. The landing is reported through the
 * callback last of all, since the listener may change the ball.
 */
#include "games/words/bump/ball.h"

#include "engine/clock.h"
#include "engine/random.h"
#include "foundation/common.h"
#include "games/words/bump/playfield.h"

namespace blorvy::bump {
namespace {

constexpr float kFrame = 0.034f, mGravity = 0.001f, kFastestFall = 0.03f;
// The radius is taken off, so that the ball's edge and not its middle meets the wall. In the crate
// this leaves the middle 0.2 to either side.
constexpr float kWall = kScreenWidth / kScreenHeight * 1.6f - BallLogic3D::mRadius, kCeiling = 2.45f;
constexpr float kCrateSide = 0.45f - BallLogic3D::mRadius, kCrateFloor = 1.72f, kCrateLid = 2.25f, kHardKnock = 0.02f;
constexpr int mWatchHitMum = 25;

Vec2 unit(Vec2 vector) {
    return normalized({vector, 0});
}

} // namespace

// Resets what all three starts share, but neither the place nor a tapped point, which are left to
// the callers.
void BallLogic3D::launch() {
    mState = State::Moving;
    mSpeed = {Random::range(-0.02f, 0.02f), 0};
    mShootUp = mLittleBox = mIsFollowingTargetPosition = false;
    mHitCntr = mFailCntr = 0;
    mTargetX.reset();
    mInGame = true;
    ResetFade();
}

void BallLogic3D::create() {
    position = {Random::range(-0.5f, 0.5f), 3};
    launch();
}

// launch makes the ball visible and Moving, so the crate's own values have to come after it.
void BallLogic3D::createEmpty() {
    launch();
    position = {0, 2};
    mSpeed.x /= 2;
    itemAlpha = 0;
    mLittleBox = true;
    mState = State::StandStill;
}

void BallLogic3D::blimpStart() {
    clearTargetPosition();
    launch();
}

void BallLogic3D::setLetter(const std::string& item, TexturePtr picture) {
    mLetter = item;
    letterTexture = std::move(picture);
}

void BallLogic3D::ResetFade() {
    itemAlpha = skinAlpha = 1;
    mFadeTimer = 0;
}

// A tap is ignored while the ball glides to its goal or shoots up. Otherwise it starts a new
// throw, even in the middle of another.
void BallLogic3D::setTargetPosition(Vec2 point) {
    const bool onItsWayOut = (mTargetX || mShootUp) && mState != State::Arrived;
    if (onItsWayOut) return;
    mTargetPosition = point;
    mIsFollowingTargetPosition = false;
}

// The first goal holds until launch or ShootUp clears it; later calls only drop the tap.
void BallLogic3D::GoToTarget(float x) {
    if (!mTargetX) mTargetX = x;
    clearTargetPosition();
}

// Keeps the slant but turns it upwards, at a fixed 0.045 per frame: (0.04, -0.03) becomes (0.036,
// 0.027).
Vec2 BallLogic3D::GetWrongAnswerSpeed() {
    clearTargetPosition();
    return unit({mSpeed.x, std::abs(mSpeed.y)}) * mGravity * 45.f;
}

void BallLogic3D::bounceBack() {
    position.y = kLandingHeight;
    mSpeed = GetWrongAnswerSpeed();
    mState = State::Moving;
}

void BallLogic3D::ShootUp() {
    clearTargetPosition();
    mTargetX.reset();
    mSpeed = {0, mGravity * 240};
    mShootUp = true;
    mState = State::Moving;
    Common::PlaySFX("fx/throw");
}

// Takes one second. Fading ends in Arrived, while BubbleFading returns to DownWait with the item
// still showing.
void BallLogic3D::fade() {
    mFadeTimer += Time::delta();
    skinAlpha = clamp01(1 - mFadeTimer);
    if (mState == State::Fading) itemAlpha = skinAlpha;
    if (mFadeTimer >= 1) mState = mState == State::Fading ? State::Arrived : State::DownWait;
}

void BallLogic3D::update(Playfield& field, const WallHit& onWallHit) {
    if (mState == State::Fading || mState == State::BubbleFading) fade();
    if (!mInGame || mState != State::Moving) return;

    Vec2 next = mTargetPosition ? flyToTap() : followTilt();
    if (mTargetX && !glide(next, field)) return;
    if (mLittleBox) {
        rattle(next, field, onWallHit);
    } else if (!mShootUp) {
        hitWalls(next, onWallHit);
        // Whoever hears of the landing may move the ball.
        if (field.mGapGame && hitsPlatform(next, field)) return onWallHit(Wall::Bottom);
        // Brings back an item hidden by createEmpty: after more than 25 knocks each failed landing
        // adds a twentieth, so five show it at 0.25.
        if (itemAlpha < 1 && mHitCntr > mWatchHitMum && mFailCntr >= 1) itemAlpha = clamp01(mFailCntr / 20.f);
    }
    position = next;
    if (mShootUp && isOutOfSight()) mState = State::Off;
}

Vec2 BallLogic3D::flyToTap() {
    const float dt = Time::delta(), toGo = mTargetPosition->x - position.x;
    if (mLittleBox) {
        mSpeed = {0, -1};
        // The origin lies below the crate's floor, so rattle takes it for a hard knock at speed 1.
        return frames::isWholeFrame() ? Vec2(0) : position;
    }
    if (!mIsFollowingTargetPosition) {
        mIsFollowingTargetPosition = true;
        // Rising at 2.5 against a pull of 5, the ball is back at its starting height after 1 s,
        // just when it has covered toGo sideways.
        mSpeed = {toGo, 2.5f};
        return position;
    }
    mSpeed.y -= 5 * dt;
    if (toGo * mSpeed.x <= 0) mSpeed.x = 0;
    return position + mSpeed * dt;
}

Vec2 BallLogic3D::followTilt() {
    const float share = Time::delta() / kFrame, tilt = Common::GetAccX();
    // Only the direction of the tilt counts, since the pull is brought to length 1: a tilt of 0.25
    // with -1 downwards gives (0.71, -0.71).
    const Vec2 pull =
        unit({std::copysign(std::pow(std::abs(4 * tilt), 1.5f), tilt), std::min(Common::GetAccY(), 0.2f)});
    if (mTargetX) mSpeed.x = 0;
    mSpeed += pull * mGravity * (mLittleBox ? 3 * share : share);
    mSpeed.y = std::max(mSpeed.y, -kFastestFall);
    return position + mSpeed * share;
}

bool BallLogic3D::glide(Vec2& next, const Playfield& field) {
    next.x = moveTowards(next.x, *mTargetX, 1.5f * Time::delta());
    // Sideways arrival is not enough; the ball must also have sunk below the rest height. On false
    // update stores nothing more, so the place is set here.
    if (next.x != *mTargetX || next.y >= field.restHeight()) return true;
    position.x = next.x;
    mSpeed.y = 0;
    mState = field.hasAlphabet() ? State::DownWait : State::Fading;
    return false;
}

void BallLogic3D::rattle(Vec2& next, Playfield& field, const WallHit& onWallHit) {
    const auto knock = [&](int axis, float side) {
        mSpeed[axis] = -mSpeed[axis];
        onWallHit(Wall::Side);
        if (std::abs(mSpeed[axis]) <= kHardKnock) return false;
        field.MoveCrate(axis, side);
        ++mHitCntr;
        return true;
    };
    if (std::abs(next.x) > kCrateSide) {
        if (!knock(0, std::copysign(1.f, next.x))) mSpeed.x = 0;
        next.x = std::copysign(kCrateSide, next.x);
    }
    if (next.y > kCrateLid && mSpeed.y > 0) knock(1, 1);
    if (next.y < kCrateFloor) {
        knock(1, -1);
        next.y = kCrateFloor;
    }
    field.crateKnocks = mHitCntr;
    mLittleBox = mHitCntr < Playfield::kKnocksToBreak;
}

void BallLogic3D::hitWalls(Vec2& next, const WallHit& onWallHit) {
    // The ceiling counts only on the way up, so a ball that create has put at 3, above it, can
    // fall in unhindered.
    const bool side = std::abs(next.x) > kWall, ceiling = next.y > kCeiling && mSpeed.y > 0;
    if (side) {
        next.x = std::copysign(kWall, next.x);
        mSpeed.x *= -0.8f;
    }
    if (ceiling) {
        next.y = kCeiling;
        mSpeed.y *= -0.5f;
    }
    mHitCntr += side + ceiling;
    if (side || ceiling) onWallHit(Wall::Side);
}

bool BallLogic3D::hitsPlatform(Vec2 next, const Playfield& field) {
    constexpr float kOnPlatform = Playfield::kPlatformTop + mRadius;
    // Only the step that crosses the platform's top from above counts. A ball with a goal falls
    // through, which is how GoToTarget lets it pass the gap.
    if (mTargetX || position.y < kOnPlatform || next.y >= kOnPlatform) return false;
    if (std::abs(next.x - field.gapMiddle) <= (field.mGapsize - 1) * mRadius) {
        GoToTarget(field.gapMiddle);
        return false;
    }
    position = {next.x, kOnPlatform};
    ++mHitCntr;
    ++mFailCntr;
    mSpeed = GetWrongAnswerSpeed();
    return true;
}

} // namespace blorvy::bump
