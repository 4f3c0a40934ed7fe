/*
 * Moves a character or a camera between two poses by the share of the travel time that has passed.
 * Character moves can wait in a queue: an `update` either advances the running move or starts the
 * next one. The camera holds one target at a time and shows through the static `mIsCameraMoving`
 * whether a glide is under way.
 */
#include "foundation/movers.h"

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "foundation/basics.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

float progress(float elapsed, float length) {
    // A length of 0 gives 1 at once, with no division.
    return elapsed < length ? elapsed / length : 1;
}

} // namespace

MoveCharacter::Marker::Marker(const std::string& markerName) : node(scene::find(markerName)), name(markerName) {}

void MoveCharacter::Move(Marker from, Marker to, float seconds, const std::string& clip) {
    const std::string move = fmt::format("Move({},{},{},{})", from.name, to.name, seconds, clip);
    // A missing marker drops this move and leaves one that is already running as it was.
    if (!from.node || !to.node) return Common::LogWarning(move + ": no marker " + (from.node ? to.name : from.name));
    Common::Log(move);
    mBasePosition = from.node->position();
    mBaseRotation = from.node->rotation();
    mTargetPosition = to.node->position();
    mTargetRotation = to.node->rotation();
    travelTime = seconds;
    curTime = 0;
    crossFade(clip);
}

void MoveCharacter::AddMove(std::string from, std::string to, float seconds, std::string clip) {
    moveList.push_back({std::move(from), std::move(to), seconds, std::move(clip)});
}

void MoveCharacter::MoveObject(const std::string& from, const std::string& to, float seconds, const std::string& clip) {
    Common::Log("MOVE from: " + from + " to: " + to);
    AddMove(from, to, seconds, clip);
}

void MoveCharacter::MovePux(const std::string& from, const std::string& to, float seconds, const std::string& clip) {
    isPux = true;
    MoveObject(from, to, seconds, clip);
}

void MoveCharacter::MovePux(Marker from, Node& to, float seconds, const std::string& clip) {
    // Starts at once, past the queue and in place of a running move; queued moves follow when it
    // is done.
    isPux = true;
    Move(from, to, seconds, clip);
}

void MoveCharacter::update() {
    if (isMoving()) return advance();
    if (moveList.empty()) return;
    // Moved out first, because `pop_front` destroys the entry.
    const CharacterMovement next = std::move(moveList.front());
    moveList.pop_front();
    Move(next.from, next.to, next.time, next.anim);
}

void MoveCharacter::advance() {
    curTime += Time::delta();
    const float t = progress(curTime, travelTime);
    Node* parent = isPux ? node().parent() : nullptr;
    Node& moved = parent ? *parent : node();
    moved.setPosition(lerp(mBasePosition, mTargetPosition, t));
    // A parent faces along its path until the last step, where slerp at 1 gives the target's
    // rotation. Equal positions leave no direction to look in.
    const bool facesItsWay = parent && t < 1 && mTargetPosition != mBasePosition;
    moved.setRotation(facesItsWay ? lookRotation(mTargetPosition - mBasePosition)
                                  : slerp(mBaseRotation, mTargetRotation, t));
    if (t < 1) return;
    crossFade("idle");
    curTime = -1;
}

void MoveCharacter::crossFade(const std::string& clip) {
    if (Animation& animation = node().animation(); animation.has(clip)) animation.crossFade(clip, 0.3f);
}

void VIruCamera::SetTarget(const VIruCamTrg& target) {
    mTarget = target;
    // The base pose is not touched: a glide starts from the one that `start` or the last finished
    // glide stored.
    mDTime = 0;
    VIruCamTrg::mIsCameraMoving = true;
}

void VIruCamera::setMainTarget(const VIruCamTrg& target) {
    const Camera* camera = Camera::main();
    if (VIruCamera* glide = camera ? camera->node().get<VIruCamera>() : nullptr) glide->SetTarget(target);
}

void VIruCamera::start() {
    mBasePosition = node().position();
    mBaseRotation = node().rotation();
    // A target may have been set before `start`, so the flag follows it instead of simply being
    // cleared.
    VIruCamTrg::mIsCameraMoving = mTarget.has_value();
}

void VIruCamera::update() {
    if (!mTarget) return;
    mDTime += Time::delta();
    const float t = progress(mDTime, mTarget->mTime);
    node().setPosition(lerp(mBasePosition, mTarget->mPosition, t));
    node().setRotation(slerp(mBaseRotation, mTarget->mRotation, t));
    if (t < 1) return;
    // Saved before `reset` destroys the target, as the base of the next glide.
    mBasePosition = mTarget->mPosition;
    mBaseRotation = mTarget->mRotation;
    mTarget.reset();
    VIruCamTrg::mIsCameraMoving = false;
}

void VIruCamera::onDestroy() {
    // A glide cut short never reaches its end in `update`, so its flag has to be cleared here.
    if (mTarget) VIruCamTrg::mIsCameraMoving = false;
}

} // namespace blorvy
