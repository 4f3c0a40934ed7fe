#pragma once

#include "games/race/follow_camera.h"
#include "games/race/mount.h"
#include "games/race/obstacles.h"
#include "games/race/stunts.h"

namespace blorvy {

/// All that sets one race apart from the others. Speeds are in path time a second.
struct RaceRules {
    const char* module;
    const char* gameType; ///< whose wording the coach uses
    TrackTheme track;
    Obstacles::Layout obstacles;
    CameraRig camera;
    Vehicle vehicle;

    float mRunSpeed = 0.2f, mPowerUpSpeed = 0.4f;
    float sideSpeed = 1.2f;
    bool choosingSpeedsUp = true;
    bool hasLaneZones = false; ///< a tap on the road steers
    bool hasEngine = false;
    bool showsWarmupOnBoard = false;
    /// It has rivals, and pays by place.
    bool isContest = false;
    /// An obstacle that the child has not tapped stops the runner; otherwise it is jumped all the same.
    bool obstaclesTrip = false;

    float gateDistance = 10; ///< from the ramps, where the lane is judged
    float roundEndDelay = 1, retryDelay = 2, happyDelay = 4;
    bool happyWaitsForCoach = false;
    const char* finishSound = nullptr;

    // The vehicle's clips. One without `jump` and `wrong` does its stunts instead.
    std::string_view run, wait, jump = {}, stumble = {}, boost = {};
    ClipList wrong = {}, finish;
    StuntStyle stunts = {};

    bool doesStunts() const { return jump.empty(); }
};

extern const RaceRules kDogRun, kSnowboard, kGoKart, kBicycle;

} // namespace blorvy
