/*
 * Builds three ramps, two obstacle variants and, if the layout asks for it, a power-up once, then
 * reuses them by moving three holder nodes to other control points of the track. place() draws
 * lanes, clears what the last placement left and shows the holders; update() derives their
 * visibility and size from mIsVisible and mAge. The race asks by lane what is in the runner's way,
 * and by node what a tap has hit. onCreate() has to come first, since it fills the handles that
 * the rest uses.
 */
#include "games/race/obstacles.h"

#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "rounds/target_pack.h"

namespace blorvy {
namespace {

/// The models are made for lanes of this width.
constexpr float kModelLane = 5;
constexpr int kPointsToObstacle = 6, kPointsToPowerUp = 11;

bool isPartOf(const Node& part, const Node& whole) {
    return &part == &whole || (part.parent() && isPartOf(*part.parent(), whole));
}

// In model units: lane -1 is 5 to one side. The holder's scale turns this into the track's own
// width, so with laneWidth 2.5 the scale is 0.5 and the offset becomes 2.5.
Vec3 inLane(int lane) {
    return kRight * (kModelLane * static_cast<float>(lane));
}

} // namespace

void showOnQuad(Node& quad, const TexturePtr& picture) {
    quad.visible = picture != nullptr;
    if (!picture) return;
    quad.materials.assign(1, Material::sprite(picture));
    // The longer side becomes 1: a picture of 200 by 100 gives a scale of 1 by 0.5.
    quad.localScale = Vec3(picture->size() / std::max(picture->width(), picture->height()), 1);
}

void standOnTrack(Node& thing, const Traveler& runner, int pointsAhead) {
    Node& point = runner.getNextPoint(pointsAhead);
    thing.setParent(&point, Node::Keep::LocalPose);
    thing.localPosition = Vec3(0);
    // The points after this one may still wait behind the runner.
    const Vec3 onward = runner.getNextPoint(pointsAhead + 2).position() - point.position();
    thing.localRotation = onward.z > 0 ? lookRotation(onward) : kNoRotation;
}

void Obstacles::onCreate() {
    mJump = node().createChild("Ugrato1");
    mZavaroPos = node().createChild("Zavaropos");
    mPowerupPos = node().createChild("Poweruppos");
    for (int index = 0; index < 3; ++index) {
        Node& ramp = scene::instantiate(mTheme.model("ramp" + std::to_string(index)), mJump.get());
        ramp.name = "racegame_jump" + std::to_string(index);
        ramp.localPosition = inLane(index - 1);
        mRamps[index] = ramp;
    }
    for (int variant = 0; variant < 2; ++variant) {
        Node& obstacle = scene::instantiate(mTheme.model("obstacle" + std::to_string(variant + 1)), mZavaroPos.get());
        obstacle.name = "zavaro";
        mZavarok[variant] = obstacle.add<dogrunzavaro>();
        mZavarok[variant]->JumpIt = variant == 1;
    }
    if (mLayout.powerUps) {
        mPowerUp = scene::instantiate("race/power_up", mPowerupPos.get());
        mPowerUp->animation().play("spin");
    }
    hide();
}

// Skipping unsuitable points moves the others along: if 14 becomes 15, the power-up goes to 4, and
// the obstacle to 9 unless the layout fixes its point.
void Obstacles::place(const Track& track, const Traveler& runner, int pointsAhead) {
    while (track.wrongPoint(runner.getNextPoint(pointsAhead))) ++pointsAhead;
    standOnTrack(*mJump, runner, pointsAhead);
    standOnTrack(*mZavaroPos, runner, mLayout.obstaclePoint.value_or(pointsAhead - kPointsToObstacle));
    standOnTrack(*mPowerupPos, runner, pointsAhead - kPointsToPowerUp);

    mZavaroLane = Random::range(-1, 2);
    mEnabledZavaro = Random::pick(mZavarok);
    for (const auto& obstacle : mZavarok) {
        // The same two obstacles serve again and again, so a leftover OnJumped would make
        // checkObstacle() ignore the new one.
        obstacle->OnClicked = obstacle->OnJumped = false;
        obstacle->node().setActive(obstacle == mEnabledZavaro);
        obstacle->node().localPosition = inLane(mZavaroLane);
        obstacle->node().animation().play("rest");
    }
    mPowerUpLane = Random::range(-1, 2);
    if (mPowerUp) {
        mPowerUp->setActive(true);
        mPowerUp->localPosition = inLane(mPowerUpLane);
    }
    mIsVisible = true;
    mAge = 0;
    // Applies visibility and the small starting size at once instead of leaving the old ones until
    // the next step.
    update();
}

void Obstacles::hide() {
    mIsVisible = false;
    update();
}

void Obstacles::update() {
    mAge += Time::delta();
    // Only the height grows, and the floor of 0.01 keeps it from becoming zero or negative.
    const float size = mTheme.laneWidth / kModelLane, risen = std::max(0.01f, overshoot(mAge / 0.4f));
    for (Node* holder : {mJump.get(), mZavaroPos.get(), mPowerupPos.get()}) {
        holder->setActive(mIsVisible);
        holder->localScale = size * Vec3(1, risen, 1);
    }
}

void Obstacles::showLetters(const TargetPack& pack) {
    for (int index = 0; index < 3; ++index)
        if (Node* letter = mRamps[index]->find("letter"))
            showOnQuad(*letter, mLayout.lettersOnRamps ? pack.picture(index) : nullptr);
}

dogrunzavaro* Obstacles::obstacleIn(int lane) const {
    return mIsVisible && lane == mZavaroLane ? mEnabledZavaro.get() : nullptr;
}

Node* Obstacles::powerUpIn(int lane) const {
    // A collected power-up is inactive while its holder is still shown, so it is not found twice;
    // place() activates it again.
    return mIsVisible && lane == mPowerUpLane && mPowerUp && mPowerUp->isActiveSelf() ? mPowerUp.get() : nullptr;
}

std::optional<int> Obstacles::laneOfRamp(const Node& part) const {
    for (int index = 0; index < 3; ++index)
        if (isPartOf(part, *mRamps[index])) return index - 1;
    return std::nullopt;
}

std::optional<int> Obstacles::laneOfObstacle(const Node& part) const {
    return isPartOf(part, *mZavaroPos) ? std::optional(mZavaroLane) : std::nullopt;
}

} // namespace blorvy
