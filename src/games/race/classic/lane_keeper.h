#pragma once

#include "games/race/travel_path.h"

namespace blorvy {

/// Holds a node that is not the traveler's child in the lane -1, 0 or 1 beside it. A change of lane gathers pace up to
/// its middle and loses it again, and stands still while the traveler does.
class dogruntraveler final : public Component {
public:
    explicit dogruntraveler(Traveler& root) : mRoot(root) {}

    Handle<Traveler> mRoot;
    Handle<Traveler> mRabbit; ///< if there is one, it is kept one control point ahead
    int mLane = 0, mTargetLane = 0;
    float mLaneWidth = 20;
    float mSideRatio = 0; ///< the share of a lane's width that the move has covered
    float mLaneRot = 0;   ///< how far a runner would turn into the move, in degrees

    void SetLane(int lane, bool smooth = true);
    /// Lets a press in this step choose the lane, by where it lies across the screen.
    void UpdateLane();

    void update() override;
    int order() const override { return RaceOrder::kLaneMover; }

private:
    void beginMove(int lane, float sideSpeed);
    void ChangeLane();
    void LaneArrive();
    Vec3 placeOfTargetLane() const;

    Vec3 mTargetVec{0}, mSideVec{0}; ///< the whole move, and the part of it that is done
    float mSideSpeed = 0, mYRot = 0;
};

} // namespace blorvy
