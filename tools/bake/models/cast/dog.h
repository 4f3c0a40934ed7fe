#pragma once

#include "bake/models/builder/model.h"

/// The dog's rig. At rest it stands on y = 0, faces +z and is 1.6 tall; its "idle" sits. Joints (_l is at -x):
///
///     dog_body > dog_head > dog_ear_l, dog_ear_r, dog_jaw      dog_shadow (beside dog_body)
///              > dog_front_l, dog_front_r, dog_hind_l, dog_hind_r, dog_tail, dog_seat (where a rider sits)
///
/// An item "<name>/<name>" has the nodes "<name>_mount0" (centre of the head), "_mount1" (centre of the body) and
/// "_mount2" (the neck, y along it).
namespace blorvy::models::dog {

inline constexpr const char* kModel = "dog/dog";
/// The radii of the head and the body, and of the neck.
inline const Vec3 kHead{0.46f, 0.40f, 0.40f}, kBody{0.35f, 0.34f, 0.54f};
inline constexpr float kNeck = 0.29f;

// Poses, in degrees.

/// Moves the whole dog; its shadow follows on the ground.
Pose travel(Vec3 offset);
inline Pose lift(float height) {
    return travel({0, height, 0});
}
Pose tumble(float forward, float right = 0, float roll = 0);
Pose look(float down, float right = 0, float tilt = 0);
Pose frontLeg(Side side, float forward, float out = 0);
Pose hindLeg(Side side, float forward, float out = 0);
Pose legs(float frontForward, float hindForward);
Pose ear(Side side, float out, float back = 0);
Pose ears(float out, float back = 0);
/// 0 closed, 1 wide open.
Pose jaw(float open);
Pose eyesShut(float weight = 1);
Pose seated();
/// On its hind legs, for begging and dancing.
Pose upright();
/// Layers that loop over `period`.
Clip::Layer wagging(float period, float degrees = 28);
Clip::Layer galloping(float period);

void addEverydayClips(Model& figure);

} // namespace blorvy::models::dog
