/*
 * Moves, turns over or scrolls things a little on each update, timed by the frame's length or by
 * the clock. Each component keeps its own progress and writes the result straight into a node's
 * transform or materials. RuntimeParent differs: it does all its work in the constructor.
 */
#include "foundation/props.h"

#include "engine/clock.h"
#include "engine/random.h"

namespace blorvy {

void Jiggle::StartJiggle() {
    if (mJiggle) return;
    mJiggle = true;
    mStartPosition = node().localPosition;
}

void Jiggle::update() {
    if (!mJiggle) return;
    // The phase grows by 10 a second, so the default limit of 2 * 3.14 is passed after about 0.63
    // s; the bob reaches 1/15 unit each way.
    mJiggleHelper += 10 * Time::delta();
    if (mJiggleHelper <= mPiMulLimit * 3.14f) {
        node().localPosition.y = mStartPosition.y + std::sin(mJiggleHelper) / 15;
        return;
    }
    mJiggle = false;
    mJiggleHelper = 0;
    node().localPosition = mStartPosition;
}

void IflEmulation::update() {
    mElapsed += Time::delta();
    if (mElapsed <= mInterval) return;
    // Taking off the interval, not zeroing, carries the remainder over, so the average pace holds.
    mElapsed -= mInterval;
    mFrame = (mFrame + 1) % mFrames.size();
    if (mTarget && !mTarget->materials.empty()) mTarget->materials[0] = mFrames[mFrame];
}

RuntimeParent::RuntimeParent(Node* child, Node* parent, Vec3 offset, Vec3 angles) {
    if (!child || !parent) return;
    child->setParent(parent);
    child->localPosition = offset;
    child->localRotation = euler(angles);
}

void Alien::update() {
    const float travel = 6 * Time::delta();
    float& y = node().localPosition.y;
    switch (mState) {
    case State::Hide:
        mWait = static_cast<float>(Random::range(8, 24));
        mState = State::WaitHide;
        break;
    case State::WaitHide:
        mWait -= Time::delta();
        if (mWait < 0) mState = State::Up;
        break;
    case State::Up:
        if (y < mUpY)
            y += travel;
        else
            mState = State::Down;
        break;
    case State::Down:
        if (y > mDownY)
            y -= travel;
        else
            mState = State::Hide;
        break;
    }
}

void WaterSimple2::update() {
    const float scale = WaveScale * 16;
    if (scale == 0) return;
    // The fraction keeps the offset from 0 up to 1 however long the clock has run, also for
    // negative speeds.
    const Vec4 offset = glm::fract(WaveSpeed / 8.f * (scale * Time::now() / 20));
    const std::pair<Vec2, float> layers[] = {{{offset.x, offset.y}, 1}, {{offset.z, offset.w}, 0.45f}};
    auto& materials = node().materials;
    for (size_t i = 0; i < std::size(layers) && i < materials.size(); ++i) {
        materials[i].textureOffset = layers[i].first;
        materials[i].textureScale = Vec2(layers[i].second / scale);
    }
}

} // namespace blorvy
