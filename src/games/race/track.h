#pragma once

#include "games/race/travel_path.h"

namespace blorvy {

/// The look of a track. Its models are "race/" + name + "_backdrop", "_ramp0" to "_ramp2", "_obstacle1" and
/// "_obstacle2", and the stages.
struct TrackTheme {
    std::string name;
    /// In their order. Each starts at its origin, ends at its "centerline_end", and holds a "path" with the points
    /// "p1", "p2" and so on, and nodes named "scenery". The last is an S-bend.
    std::vector<std::string> stages;
    float laneWidth = 5;
    Color haze, dust;

    std::string model(const std::string& part) const { return "race/" + name + "_" + part; }
};

/// An endless track: a stage that the runner has left far behind is moved to the front, with its control points.
class Track final : public Component {
public:
    explicit Track(const TrackTheme& theme) : mTheme(theme) {}

    std::shared_ptr<const TravelPath> path() const { return mPath; }
    /// Whose position moves the stages and the backdrop.
    void follow(Traveler& runner) { mRunner = runner; }
    /// Ramps need a straight run-up: none stands in the bend, or at the first two points after it.
    bool wrongPoint(const Node& point) const;
    /// Beyond this, and behind the camera, things are not drawn.
    static constexpr float kSightAhead = 122, kSightBehind = 12;

    void onCreate() override;
    void lateUpdate() override;

private:
    struct Stage {
        Handle<Node> node, end;
    };

    void recycle(float runnerZ);

    const TrackTheme& mTheme;
    std::shared_ptr<TravelPath> mPath = std::make_shared<TravelPath>();
    std::vector<Stage> mStages;
    /// Each with the stage that holds it.
    std::vector<std::pair<Handle<Node>, Handle<Node>>> mScenery;
    std::vector<Handle<Node>> mWrongPoints;
    size_t mCurrentStage = 0; ///< the hindmost
    Handle<Node> mBackdrop;
    Handle<Traveler> mRunner;
};

} // namespace blorvy
