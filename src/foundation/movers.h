#pragma once

#include "engine/node.h"

#include <deque>

namespace blorvy {

/// Moves its node in a straight line from one marker's pose to another's, playing a clip on the way ("" and "none" keep
/// the one that plays) and "idle" at the end. A move with a missing marker is dropped.
class MoveCharacter final : public Component {
public:
    /// A marker: a node, or the name of an active one.
    struct Marker {
        Marker(Node* marker) : node(marker), name(marker ? marker->name : "") {}
        Marker(Node& marker) : node(&marker), name(marker.name) {}
        Marker(const std::string& name);
        Marker(const char* name) : Marker(std::string(name)) {}

        Node* node;
        std::string name;
    };

    /// Moves and turns the node's parent, facing the way it goes. `MovePux` sets it for good.
    bool isPux = false;

    /// At once, in place of any move under way.
    void Move(Marker from, Marker to, float seconds, const std::string& clip);
    /// After the moves before it.
    void AddMove(std::string from, std::string to, float seconds, std::string clip);
    void MoveObject(const std::string& from, const std::string& to, float seconds, const std::string& clip);
    /// Queued, when both markers are names.
    void MovePux(const std::string& from, const std::string& to, float seconds, const std::string& clip);
    /// At once.
    void MovePux(Marker from, Node& to, float seconds, const std::string& clip);

    bool isMoving() const { return curTime >= 0; }
    bool hasQueuedMoves() const { return !moveList.empty(); }

    void update() override;

private:
    struct CharacterMovement {
        std::string from, to;
        float time;
        std::string anim;
    };

    void advance();
    void crossFade(const std::string& clip);

    Vec3 mBasePosition{0}, mTargetPosition{0};
    Quat mBaseRotation = kNoRotation, mTargetRotation = kNoRotation;
    float travelTime = 0, curTime = -1;
    std::deque<CharacterMovement> moveList;
};

/// Where a camera is to glide, and in how many seconds.
struct VIruCamTrg {
    Vec3 mPosition{0};
    Quat mRotation = kNoRotation;
    float mTime = 1;

    static VIruCamTrg at(const Node& marker, float seconds) { return {marker.position(), marker.rotation(), seconds}; }

    /// From `SetTarget` until the glide ends.
    static inline bool mIsCameraMoving = false;
};

/// Glides its node, evenly, from where it last came to rest; so a new target during a glide makes it jump back.
class VIruCamera final : public Component {
public:
    void SetTarget(const VIruCamTrg& target);
    /// The same for the main camera; nothing when that has no such component.
    static void setMainTarget(const VIruCamTrg& target);

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Vec3 mBasePosition{0};
    Quat mBaseRotation = kNoRotation;
    std::optional<VIruCamTrg> mTarget;
    float mDTime = 0;
};

} // namespace blorvy
