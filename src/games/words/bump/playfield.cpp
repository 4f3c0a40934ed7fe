/*
 * Moves the scene by frame time. Calls such as launchBlimp(), moveTargets() and showWord() set
 * goals, and update() brings the airships, targets, platform edges and markers closer to them,
 * then runs the crate and rhyme timers. mBall points either at mainBall or at a ball inside the
 * blimps array, so code that replaces an airship also has to put mBall back.
 */
#include "games/words/bump/playfield.h"

#include "engine/clock.h"
#include "engine/random.h"
#include "foundation/common.h"

#include <utility>

namespace blorvy::bump {
namespace {

constexpr float mBlimpStartY = 2.3f, mBlimpSideLimit = 1.5f;
/// The targets sink below the flat playfield's edge; they rise and sink at 3 a second, so that a lift still takes about
/// a third of a second.
constexpr float kTargetBottom = -0.6f, kTargetReach = 0.22f;
constexpr float kBobSeconds = 0.6f, kRhymeFadeSeconds = 4.5f;

float MovePlatform(float x, float goal) {
    return moveTowards(x, goal, (std::abs(x - goal) > 0.2f ? 2 : 0.5f) * Time::delta());
}

} // namespace

// A bob under way is not restarted, so quick repeated hits do not make it jump.
void Bob::start() {
    if (Time::now() - since > kBobSeconds) since = Time::now();
}

float Bob::offset() const {
    const float t = (Time::now() - since) / kBobSeconds;
    return t < 1 ? 0.05f * std::sin(2 * kPi * t) : 0;
}

Playfield::Playfield(Level mode) : level(mode), mGapGame(hasAlphabet() || mode == Level::WordBuilding) {}

float Playfield::restHeight() const {
    return hasAlphabet() ? 0.32f : level == Level::WordBuilding ? 0.2f : targetTop();
}

float Playfield::targetTop() const {
    return level == Level::Rhyme ? 0.45f : level == Level::WordBuilding ? 0.27f : 0.35f;
}

void Playfield::launchBlimp(int index, const std::string& item) {
    Airship& blimp = blimps.at(index);
    const float side = Random::value() > 0.5f ? 1 : -1;
    blimp = {.position = {side, mBlimpStartY - 0.4f * index},
             .direction = -side * (Random::value() + 0.5f),
             .visible = true};
    blimp.ball.setLetter(item, Common::GetPhonemeTex(item));
    blimp.ball.position = blimp.position;
    // Replacing the airship also replaced its ball, which mBall may still point at from the last
    // release.
    mBall = &mainBall;
    mBlimpsLeaving = false;
}

void Playfield::releaseBall(int index) {
    mBall = &blimps.at(index).ball;
    mBall->blimpStart();
    mBlimpsLeaving = true;
}

void Playfield::InitialHideBlimps() {
    blimps = {};
    mBall = &mainBall;
}

void Playfield::flyBlimps() {
    for (Airship& blimp : blimps) {
        if (!blimp.visible) continue;
        blimp.position.x += blimp.direction * (mBlimpsLeaving ? 1.5f : 0.5f) * Time::delta();
        if (!blimp.ball.mInGame) blimp.ball.position = blimp.position;
        if (std::abs(blimp.position.x) <= mBlimpSideLimit) continue;
        blimp.visible = !mBlimpsLeaving;
        // Points the blimp inwards by the side it is on; a plain change of sign could turn it
        // outwards again if it is still past the limit in the next frame. At x = 1.52 a direction
        // of 0.8 becomes -0.8.
        blimp.direction = -std::copysign(blimp.direction, blimp.position.x);
    }
}

// Only one move can wait: a further request during a move replaces the waiting one.
void Playfield::moveTargets(int direction) {
    (mTargetMove == 0 ? mTargetMove : mNextTargetMove) = direction;
}

void Playfield::UpdateTargets() {
    if (mTargetMove == 0) return;
    const float goal = mTargetMove > 0 ? targetTop() : kTargetBottom;
    mTargetY = moveTowards(mTargetY, goal, 3 * Time::delta());
    if (mTargetY == goal) mTargetMove = std::exchange(mNextTargetMove, 0);
}

// Needs kTargetX in ascending order. At x = 0.5 the third target is within reach, giving 2; at x =
// 0.3 no target is, and the first one further right is the third, giving 5.
int Playfield::GetHitIndex() const {
    const float x = mBall->position.x;
    for (int i = 0; i < std::ssize(kTargetX); ++i) {
        if (std::abs(x - kTargetX[i]) < kTargetReach) return i;
        if (x < kTargetX[i]) return 3 + i;
    }
    return 6;
}

void Playfield::JiggleTarget(int hitIndex) {
    if (hitIndex >= 3) return poles.at(hitIndex - 3).start();
    ++mBall->mFailCntr;
    targets.at(hitIndex).bob.start();
}

void Playfield::StartRhymeCrossFade(int target) {
    if (mRhymeFadeIndex >= 0) return;
    mRhymeFadeIndex = target;
    mRhymeFadeTimer = 0;
}

float Playfield::letterX(float index) const {
    // A long word closes up, to stay on the screen.
    return -0.2f + index * std::min(0.2f, 1.05f / std::max<float>(word.size() - 1.f, 1));
}

void Playfield::showWord(const std::string& spelling, const std::string& partOfLetter, int part) {
    // Set before letterX() is called below, since the spacing depends on the length of the word.
    word = spelling;
    links = partOfLetter;
    partsPlaced = part;
    int letters = 0, sum = 0;
    for (int i = 0; i < std::ssize(links); ++i) {
        // Each character of links is the digit of the part its letter belongs to.
        if (links[i] - '0' != part) continue;
        ++letters;
        sum += i;
    }
    gapMiddle = std::min(letterX(letters == 0 ? 0 : sum / letters), 0.8f);
}

void Playfield::UpdateGap() {
    const float halfGap = mGapsize * BallLogic3D::mRadius / 2;
    mPlatformEdges = {MovePlatform(mPlatformEdges[0], gapMiddle - halfGap),
                      MovePlatform(mPlatformEdges[1], gapMiddle + halfGap)};
    constexpr float kHome[] = {-0.8f, -0.4f, 0.4f, 0.8f}, kAside[] = {-1.5f, -0.8f, 0.8f, 1.5f};
    for (size_t i = 0; i < markers.size(); ++i) {
        const float goal = mGapsize > mStartWBGapSize ? kAside[i] : kHome[i];
        markers[i].x = moveTowards(markers[i].x, goal, 1.25f * std::abs(kHome[i]) * Time::delta());
    }
}

void Playfield::MoveCrate(int axis, float side) {
    if (mCrateWobble.at(axis).offset() == 0) mCrateSide[axis] = side;
    mCrateWobble[axis].start();
}

void Playfield::sparkle(Vec2 place) {
    mSparklePlace = place;
    mSparkleSince = Time::now();
}

void Playfield::update() {
    const float dt = Time::delta();
    flyBlimps();
    UpdateTargets();
    if (mGapGame) UpdateGap();
    // With the starting values of 8 knocks and 9 seconds no crate shows; a lower crateKnocks
    // brings it up and holds this clock at 0 until it breaks.
    mCrateBrokenFor = crateKnocks < kKnocksToBreak ? 0 : mCrateBrokenFor + dt;
    mRhymeFadeTimer += dt;
    if (mRhymeFadeTimer > kRhymeFadeSeconds) mRhymeFadeIndex = -1;
}

} // namespace blorvy::bump
