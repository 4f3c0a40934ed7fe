/*
 * Lays the stages end to end, joins their control points into one path, and then keeps the road
 * going by moving the hindmost stage to the front. lateUpdate() does this around the runner named
 * in follow(); without one, nothing moves.
 */
#include "games/race/track.h"

#include "engine/scene.h"

#include <algorithm>

namespace blorvy {
namespace {

/// From the runner back to the start of a stage that may be moved.
constexpr float kRecycleDistance = 130;
/// Short stages are laid twice, so that the road always reaches the haze.
constexpr float kShortestCycle = 280;
constexpr float kRiseDistance = 30;

} // namespace

void Track::onCreate() {
    Vec3 start(0);
    do {
        for (const std::string& name : mTheme.stages) {
            Node& stage = scene::instantiate(name, &node());
            stage.localPosition = start;
            mStages.push_back({stage, stage.require("centerline_end")});
            start = mStages.back().end->position();

            const int first = mPath->size();
            mPath->addPointsOf(stage.require("path"));
            // All points of the last stage count, and two of a stage with the first one's name,
            // which follows the bend once the track repeats. The last is known by its address, so
            // `name` must stay a reference.
            const int wrong = &name == &mTheme.stages.back() ? mPath->size() - first : name == mTheme.stages[0] ? 2 : 0;
            for (int i = 0; i < wrong; ++i) mWrongPoints.push_back(mPath->mCtrlPoints.at(first + i));
            for (Node* child : stage.children())
                if (child->name.starts_with("scenery")) mScenery.emplace_back(child, stage);
        }
    } while (start.z < kShortestCycle);

    mBackdrop = scene::instantiate(mTheme.model("backdrop"), &node());
    Environment& air = scene::environment();
    air.haze = mTheme.haze;
    air.hazeStart = 70;
    air.hazeEnd = 260;
}

bool Track::wrongPoint(const Node& point) const {
    return std::ranges::any_of(mWrongPoints, [&](const Handle<Node>& wrong) { return wrong == &point; });
}

void Track::recycle(float runnerZ) {
    Node& hindmost = *mStages[mCurrentStage].node;
    if (hindmost.position().z >= runnerZ - kRecycleDistance) return;
    // The stage before the hindmost in the ring is the foremost: with 4 stages and index 0, that
    // is 3. The index may only advance after this.
    hindmost.setPosition(mStages[(mCurrentStage + mStages.size() - 1) % mStages.size()].end->position());
    mCurrentStage = (mCurrentStage + 1) % mStages.size();
}

void Track::lateUpdate() {
    if (!mRunner) return;
    const Vec3 runner = mRunner->node().position();
    recycle(runner.z);
    mBackdrop->setPosition(runner);
    // Comes after recycle(), so that the scenery of a moved stage is judged at its new place. It
    // starts to rise 122 ahead and is at full height 92 ahead.
    for (const auto& [scenery, stage] : mScenery) {
        const float ahead = stage->localPosition.z + scenery->localPosition.z - runner.z;
        scenery->setActive(ahead > -kSightBehind && ahead < kSightAhead);
        // It rises from the ground, so as not to appear all at once.
        scenery->localScale.y = std::max(0.01f, easeInOut((kSightAhead - ahead) / kRiseDistance));
    }
}

} // namespace blorvy
