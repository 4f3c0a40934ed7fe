#pragma once

#include "games/race/travel_path.h"

#include <deque>
#include <span>

namespace blorvy {

/// A clip of a vehicle, and what its crew plays meanwhile.
struct MountClip {
    std::string_view name, rider;
    std::optional<float> pace; ///< the share of the running speed; without one the speed stays as it is
    std::string_view passenger = {};
    std::string_view variant = {}; ///< played instead, half of the time
    bool playsOut = false;         ///< whatever is asked for meanwhile waits for its end
};
using ClipList = std::vector<std::string_view>;

enum class Vehicle { Dog, Snowboard, Kart, Bicycle };

/// A vehicle with its crew, who play their clips together. The dog counts as a vehicle.
class Mount final : public Component {
public:
    /// Builds it below `parent`: for `rival` 0 with the learner's pux and dog, for 1 or 2 with a friend's.
    static Mount& create(Vehicle vehicle, Node& parent, int rival = 0);

    /// One after another; the last repeats.
    void playSequence(const ClipList& clips);
    /// The same, but a first clip that is already playing is not started again.
    void keepPlaying(const ClipList& clips);
    /// Every clip that it can play.
    std::span<const MountClip> clips() const { return mClips; }
    bool isPlaying(std::string_view clip) const { return mClip && mClip->name == clip; }
    /// Nothing may interrupt its clip.
    bool isOutOfControl() const { return mClip && mClip->playsOut; }
    /// Sets the traveler's speed from the clip that plays.
    void setSpeed(Traveler& traveler, float runningSpeed) const;

    void update() override;
    void lateUpdate() override;
    int order() const override { return RaceOrder::kMount; }

private:
    void begin(std::string_view name);

    std::span<const MountClip> mClips;
    Handle<Node> mRider, mPassenger;
    /// The face parts by the node that they hang from, whose pose in the world is asked once a step for all.
    struct FaceParts {
        Handle<Node> holder;
        std::vector<Handle<Node>> parts;
    };
    std::vector<FaceParts> mFaces;
    unsigned mSteps = 0; ///< late updates so far, from the rival's number on
    const MountClip* mClip = nullptr;
    std::deque<std::string_view> mQueue;
    std::optional<float> mTimeLeft; ///< a loop has no end
};

} // namespace blorvy
