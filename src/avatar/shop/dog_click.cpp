/*
 * Turns the release of a finger into a trick of the learner's own dog. start switches the
 * component off on other dogs and gives this one the box and the layer that isUnderPointer casts
 * its ray against. update notes where a press began, and on the release perform fades to a trick
 * and queues the way back to "idle".
 */
#include "avatar/shop/dog_click.h"

#include "avatar/avatar.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"

namespace blorvy {
namespace {

constexpr int kDogLayer = 8;
constexpr float kSwipeHeight = 180;
constexpr std::string_view kTricks[] = {"smallbark", "ear", "sitlook", "backflip"};

const ResetAtEndOf kReset{Lifetime::Scene, [] { DogClick::clickAllowed = true; }};

} // namespace

void DogClick::start() {
    // A friend's dog is not the child's to pet.
    enabled = &node() == Avatar::mDog.get();
    if (!enabled) return;
    node().collider = Collider::box({0, 1, 0}, {1.5f, 2, 1.5f});
    node().layer = kDogLayer;
}

void DogClick::update() {
    if (!clickAllowed || Common::IsPaused()) return;
    // A press beside the dog clears the spot, so no swipe can come of it.
    if (input::pressed()) mHelperPos = isUnderPointer() ? std::optional(input::position()) : std::nullopt;
    const Animation& animation = node().animation();
    if (!input::released() || !(animation.isPlaying("idle") || animation.isPlaying("sitlook"))) return;

    // y grows downwards: from a press at 700 to a release at 500 is 200 upwards, more than 180.
    // The finger may have left the dog by then.
    if (mHelperPos && mHelperPos->y - input::position().y > kSwipeHeight)
        perform("backflip");
    else if (isUnderPointer())
        perform(kTricks[Random::range(0, static_cast<int>(std::size(kTricks)))]);
}

bool DogClick::isUnderPointer() const {
    const Camera* camera = Camera::main();
    return camera && scene::raycast(camera->screenRay(input::position()), 1e30f, 1u << kDogLayer);
}

void DogClick::perform(std::string_view trick) {
    Animation& animation = node().animation();
    animation.crossFade(trick);
    if (trick == "backflip") animation.crossFadeQueued("sitdown");
    animation.crossFadeQueued("idle");
}

} // namespace blorvy
