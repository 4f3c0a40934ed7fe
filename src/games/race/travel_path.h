#pragma once

#include "engine/node.h"

#include <array>

namespace blorvy {

/// The order of a race's components within a step.
struct RaceOrder {
    static constexpr int kMount = 5, kGame = 10, kTraveler = 20, kCamera = 25, kLaneMover = 30, kRival = 40;
};

/// A uniform cubic B-spline over control points that may move. It is measured in path time, 0.1 for each point.
struct TravelPath {
    static constexpr int gResolution = 10; ///< steps for each control point
    static constexpr float gSegmentTime = 0.01f, kPointTime = gResolution * gSegmentTime;

    std::vector<Handle<Node>> mCtrlPoints;
    bool mContinous = true;    ///< the first point follows the last
    std::vector<Vec3> mPoints; ///< the samples of `PreCalc`

    int size() const { return static_cast<int>(mCtrlPoints.size()); }
    float GetPathTime() const { return kPointTime * static_cast<float>(size()); }
    bool IsPointValid(int point) const { return mContinous || point + 3 < size(); }
    /// On a continuous path segment c runs from near point c + 1 to near c + 2; on an open one from near c to c + 1.
    Vec3 CalcPoint(int segment, float step) const;
    Vec3 at(float time) const;
    /// Two points of the path, with the control points found once when both lie in one segment.
    std::array<Vec3, 2> at(float first, float second) const;
    /// Appends the nodes "p1", "p2" and so on below `group`.
    void addPointsOf(Node& group);
    /// Takes the control points of these paths, in their order, in place of its own.
    void join(const std::vector<TravelPath>& ctrlGroups);
    /// Samples every step once. From then on the path no longer follows control points that move.
    void PreCalc();

private:
    bool followsControlPoints(int segment) const;
    void controlPositions(int segment, Vec3 (&positions)[4]) const;
    static Vec3 blend(const Vec3 (&positions)[4], float step);
};

/// Carries its node along a path, facing the way it goes.
class Traveler final : public Component {
public:
    enum class LookMode { FWD, BWD, BEFORE };

    explicit Traveler(std::shared_ptr<const TravelPath> path) : mPath(std::move(path)) {}

    std::shared_ptr<const TravelPath> mPath;
    float mTime = 0;
    int mRound = 0;                  ///< laps
    float mSpeed = 0, mMaxSpeed = 0; ///< path time a second
    bool mSpeedUp = true;            ///< the speed climbs gently to `mMaxSpeed`, and drops to it at once
    float mYOffset = 0;
    LookMode mLookMode = LookMode::FWD;

    bool isMoving() const { return mMaxSpeed > 0; }
    float z() const { return node().position().z; }
    int getCurrentPoint() const;
    /// That many control points ahead; never the path's first.
    Node& getNextPoint(int num) const;
    std::string getNextPointName(int num) const { return getNextPoint(num).name; }
    std::string getNextPointParentName(int num) const;
    /// A negative number counts from the end.
    void setToPoint(int num);
    void RePos();
    /// By one control point, at the same speed.
    void keepAheadOf(const Traveler& other);

    void update() override;
    int order() const override { return RaceOrder::kTraveler; }
};

} // namespace blorvy
