#pragma once

#include "games/race/obstacles.h"

namespace blorvy {

/// The closed track of the classic dog run, and the station in play: three ramps, each with a sign that shows its
/// answer, and one hurdle before them.
class Oval final : public Component {
public:
    static constexpr float kLaneWidth = 5;
    static constexpr int kStartPoint = 36;

    /// The lanes are mirrored: the first answer is on the right. The same turns an answer's index into its lane.
    static constexpr int targetOf(int lane) { return 1 - lane; }
    static bool isCurve(int point) { return (point >= 8 && point <= 14) || (point >= 28 && point <= 34); }

    std::shared_ptr<const TravelPath> path() const { return mPath; }

    int mCurrentObstacle = 0; ///< the station in play

    /// The next station that is at least 40 ahead.
    int findCurrentObstacle(Vec3 runner) const;
    /// In whole units. The number wraps around the stations.
    int GetTargetDistance(int num, Vec3 from) const;

    /// Shows the station in play with these answers, and a new hurdle in lane 0 or 1.
    void SetObstacles(const TargetPack& pack);
    void HideObstacles();
    bool isShown() const { return mStation->isActiveSelf(); }
    /// The signs are for reading from afar, and would be in the way of the jump.
    void hideSigns();
    Node& station() const { return *mStation; }

    /// Null when the lane is free.
    dogrunzavaro* hurdleIn(int lane) const;

    void onCreate() override;
    void lateUpdate() override;

private:
    void SetZavaro();
    void turnSignsTo(const Node& camera);

    std::shared_ptr<TravelPath> mPath = std::make_shared<TravelPath>();
    std::vector<Handle<Node>> mObstaclePos, mScenery;
    Handle<Node> mStation, mSigns, mHurdles;
    std::array<Handle<Node>, 3> mRamps, mSign;
    std::array<Handle<dogrunzavaro>, 2> mZavaro; ///< by the index of the answer whose lane it blocks
    int ZavaroPath = 0;
    float mAge = 0;
};

} // namespace blorvy
