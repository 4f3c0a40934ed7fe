#pragma once

#include "games/race/track.h"

#include <array>

namespace blorvy {

class TargetPack;

/// Marks something to jump over.
struct dogrunzavaro final : Component {
    bool OnClicked = false; ///< the child has tapped it, or run into it
    bool OnJumped = false;  ///< it has been dealt with
    bool JumpIt = false;    ///< running into it is a stumble alone, without a jump first
};

/// Shows printed letters or a picture on a square quad, in their own proportions; null hides it.
void showOnQuad(Node& quad, const TexturePtr& picture);

/// What stands on the track in a round: three ramps, before them one obstacle, and before that one power-up.
/// Lanes are -1 to 1.
class Obstacles final : public Component {
public:
    struct Layout {
        bool lettersOnRamps = false, powerUps = false;
        /// Control points from the runner to the obstacle; without it, the obstacle stands six before the ramps.
        std::optional<int> obstaclePoint = {};
    };

    Obstacles(const TrackTheme& theme, Layout layout) : mTheme(theme), mLayout(layout) {}

    /// At the first point from `pointsAhead` on that can carry ramps, with newly drawn lanes.
    void place(const Track& track, const Traveler& runner, int pointsAhead);
    void hide();
    bool isVisible() const { return mIsVisible; }
    void showLetters(const TargetPack& pack);

    Vec3 rampsPosition() const { return mJump->position(); }
    /// Null when the lane is free.
    dogrunzavaro* obstacleIn(int lane) const;
    Node* powerUpIn(int lane) const;
    /// The lane of the ramp or obstacle that this node is a part of.
    std::optional<int> laneOfRamp(const Node& part) const;
    std::optional<int> laneOfObstacle(const Node& part) const;

    void onCreate() override;
    void update() override;

private:
    const TrackTheme& mTheme;
    Layout mLayout;
    Handle<Node> mJump, mZavaroPos, mPowerupPos;
    std::array<Handle<Node>, 3> mRamps;
    std::array<Handle<dogrunzavaro>, 2> mZavarok;
    Handle<dogrunzavaro> mEnabledZavaro;
    Handle<Node> mPowerUp;
    int mZavaroLane = 0, mPowerUpLane = 0;
    bool mIsVisible = false;
    float mAge = 0;
};

/// Makes `thing` a child of the control point that far ahead of the runner, facing along the track.
void standOnTrack(Node& thing, const Traveler& runner, int pointsAhead);

} // namespace blorvy
