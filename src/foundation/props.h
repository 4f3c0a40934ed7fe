#pragma once

#include "engine/node.h"

#include <array>

// Small behaviours that bring a set to life.
namespace blorvy {

/// Bobs its node up and down once, in about 0.6 s.
class Jiggle final : public Component {
public:
    float mPiMulLimit = 2; ///< the length of the bob in half turns

    /// Does nothing while a bob runs.
    void StartJiggle();
    void update() override;

private:
    bool mJiggle = false;
    float mJiggleHelper = 0;
    Vec3 mStartPosition{0};
};

/// A flip-book of three materials on the first slot of `target`.
class IflEmulation final : public Component {
public:
    IflEmulation(Node& target, std::array<Material, 3> frames, float secondsPerFrame = 0.1f)
        : mTarget(target), mFrames(std::move(frames)), mInterval(secondsPerFrame) {}

    void update() override;

private:
    Handle<Node> mTarget;
    std::array<Material, 3> mFrames;
    float mInterval, mElapsed = 0;
    size_t mFrame = 1;
};

/// Hangs one node under another as it is created, at a local position and angles. Either node may be null.
class RuntimeParent final : public Component {
public:
    RuntimeParent(Node* child, Node* parent, Vec3 offset = Vec3(0), Vec3 angles = Vec3(0));
};

/// Pops its node up from one local height to another and down again, every 8 to 23 s.
class Alien final : public Component {
public:
    Alien(float downY, float upY) : mDownY(downY), mUpY(upY) {}

    void update() override;

private:
    enum class State { Hide, WaitHide, Up, Down };
    State mState = State::Hide;
    float mDownY, mUpY, mWait = 0;
};

/// Scrolls the picture of its node's first material as waves, and that of a second, if there is one, as finer ones.
class WaterSimple2 final : public Component {
public:
    Vec4 WaveSpeed{9, 4.5f, -8, -3.5f}; ///< x and y of the first material, then of the second
    float WaveScale = 0.0625f;          ///< at this value the picture keeps its size

    void update() override;
};

} // namespace blorvy
