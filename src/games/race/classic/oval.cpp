/*
 * Builds the track and moves one set of ramps, signs and a hurdle from station to station instead
 * of having a set at each. The caller picks a station with findCurrentObstacle(), stores it in
 * mCurrentObstacle and then calls SetObstacles(), which hangs the set there and fills in the
 * answers. After that lateUpdate() holds the signs before the camera for as long as the station is
 * shown, and shows or hides the roadside by what the camera can see.
 */
#include "games/race/classic/oval.h"

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "rounds/target_pack.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr int kShortestRunUp = 40;
/// Here, signs that are a lane apart fill the width of the screen above the station.
const Vec3 kInFrontOfCamera{0, 3.9f, 21.5f};
/// Smaller and nearer by this much, so that no tree or rider covers them.
constexpr float kSignSize = 0.4f;
constexpr float kSight = 112, kRiseDistance = 25;

Vec3 inLaneOf(int target) {
    return kRight * (Oval::kLaneWidth * static_cast<float>(Oval::targetOf(target)));
}

} // namespace

void Oval::onCreate() {
    Node& track = scene::instantiate("race/oval", &node());
    mPath->addPointsOf(track.require("path"));
    for (Node* place : track.require("stations").children()) mObstaclePos.emplace_back(place);
    for (Node* stretch : track.require("roadside").children()) mScenery.emplace_back(stretch);

    mStation = node().createChild("station");
    mSigns = mStation->createChild("signs");
    for (int target = 0; target < TargetPack::kSize; ++target) {
        // Looks go by lane and names by answer: answer 0 stands in lane 1, so it gets look 2 but
        // the name ending in 1, which the game reads back from a tap.
        const std::string look = std::to_string(targetOf(target) + 1);
        mRamps[target] = scene::instantiate("race/park_ramp" + look, mStation.get());
        mSign[target] = scene::instantiate("race/oval_sign" + look, mSigns.get());
        for (Node* answer : {mRamps[target].get(), mSign[target].get()}) {
            answer->name = "ugrato_obstacle" + std::to_string(target + 1);
            answer->localPosition = inLaneOf(target);
        }
    }
    mHurdles = node().createChild("hurdles");
    for (int target = 0; target < std::ssize(mZavaro); ++target) {
        const std::string number = std::to_string(target + 1);
        Node& hurdle = scene::instantiate("race/park_obstacle" + number, mHurdles.get());
        hurdle.name = "zavaro" + number;
        hurdle.localPosition = inLaneOf(target);
        mZavaro[target] = hurdle.add<dogrunzavaro>();
    }
    // The second is a puddle, which a dog can wade through.
    mZavaro[0]->JumpIt = true;
    // The station must start hidden, since isShown() tells the game whether there are answers to
    // judge.
    HideObstacles();

    Environment& air = scene::environment();
    air.haze = Color::hex(0xCDF0D8);
    air.hazeStart = 130;
    air.hazeEnd = 700;
}

int Oval::GetTargetDistance(int num, Vec3 from) const {
    const int count = static_cast<int>(mObstaclePos.size());
    // The double remainder also wraps negative numbers: with 10 stations, -1 becomes 9.
    return static_cast<int>(glm::distance(mObstaclePos[(num % count + count) % count]->position(), from));
}

int Oval::findCurrentObstacle(Vec3 runner) const {
    const int count = static_cast<int>(mObstaclePos.size());
    const auto distance = [&](int num) { return GetTargetDistance(num, runner); };
    int taken = 0;
    for (int num = 1; num < count; ++num)
        if (distance(num) < distance(taken)) taken = num;
    // If the next station is no farther than the previous one, the runner is beyond the nearest.
    // With stations at 0, 100 and 200 on a straight and the runner at 110, the distances are 110
    // and 90, so 200 is taken. At 170 the nearest is 200 and still ahead, but 30 is too short a
    // run-up, so the one after it is taken.
    const bool isPassed = distance(taken - 1) >= distance(taken + 1);
    if (isPassed) ++taken;
    if (distance(taken) < kShortestRunUp) ++taken;
    return taken % count;
}

void Oval::SetObstacles(const TargetPack& pack) {
    Node& place = *mObstaclePos.at(mCurrentObstacle);
    // Keeping the local pose makes the set jump to the new place; keeping the world pose would
    // leave it at the old station.
    mStation->setParent(&place, Node::Keep::LocalPose);
    mHurdles->setParent(&place.require("hurdle"), Node::Keep::LocalPose);
    for (int target = 0; target < TargetPack::kSize; ++target)
        for (Node* answer : {mRamps[target].get(), mSign[target].get()})
            showOnQuad(answer->require("letter"), pack.picture(target));
    mStation->setActive(true);
    mSigns->setActive(true);
    mAge = 0;
    SetZavaro();
}

void Oval::SetZavaro() {
    mHurdles->setActive(true);
    // Index 0 blocks lane 1 and index 1 blocks lane 0, so lane -1 is always free.
    ZavaroPath = Random::range(0, 2);
    for (const auto& hurdle : mZavaro) {
        hurdle->OnClicked = hurdle->OnJumped = false;
        hurdle->node().setActive(hurdle == mZavaro[ZavaroPath]);
    }
}

void Oval::HideObstacles() {
    mStation->setActive(false);
    mHurdles->setActive(false);
}

void Oval::hideSigns() {
    // The station itself stays active, so isShown() remains true and the ramps can still be seen.
    mSigns->setActive(false);
}

dogrunzavaro* Oval::hurdleIn(int lane) const {
    return isShown() && targetOf(lane) == ZavaroPath ? mZavaro[ZavaroPath].get() : nullptr;
}

void Oval::turnSignsTo(const Node& camera) {
    // They ride with the camera, so that a child can read them for the whole run-up, also round a curve.
    mAge += Time::delta();
    mSigns->setPosition(camera.toWorld(kInFrontOfCamera * kSignSize));
    mSigns->setRotation(camera.rotation());
    mSigns->localScale = Vec3(kSignSize * std::max(0.01f, overshoot(mAge / 0.4f)));
}

void Oval::lateUpdate() {
    const Node& camera = Camera::main()->node();
    if (isShown()) turnSignsTo(camera);
    for (const Handle<Node>& stretch : mScenery) {
        const Vec3 seen = camera.toLocal(stretch->position());
        // The view widens with distance: at 50 ahead, a stretch is shown up to 52 to either side.
        // The constant 32 leaves room for stretches whose middle is out of view.
        stretch->setActive(seen.z > 0 && seen.z < kSight && std::abs(seen.x) < 0.4f * seen.z + 32);
        // It rises from the ground, so as not to appear all at once.
        stretch->localScale.y = std::max(0.01f, easeInOut((kSight - seen.z) / kRiseDistance));
    }
}

} // namespace blorvy
