#pragma once

#include "bake/models/builder/model.h"

/// The pux rig, shared by the boy, the girl and the coach. A child stands on y = 0, faces +z and is 1.9 tall without
/// its feelers. Joints (_l is at -x):
///
///     Bip01 (hips) > chest > head > feeler_l, feeler_r
///                          > arm_l > forearm_l > hand_l        > pack (behind the back)
///                  > thigh_l > shin_l > foot_l                 shadow (beside Bip01)
namespace blorvy::models::pux {

inline constexpr const char *kBoy = "puxboy/puxboy", *kGirl = "puxgirl/puxgirl", *kCoach = "coach/coach";
/// The file of the clips of both children.
inline constexpr const char* kChildClips = "puxchild/clips";
inline constexpr Color kBoySkin = 0xFFB054, kGirlSkin = 0xC9A0FF, kCoachSkin = 0x62D2C0;
inline constexpr float kHipHeight = 0.52f;
/// The head is this ellipsoid about the origin of `Part::Head`; the eyes reach from y = -0.17 to 0.17.
inline const Vec3 kHead{0.57f, 0.48f, 0.5f};

// Poses, in degrees.

/// Moves the whole figure; its shadow follows on the ground.
Pose travel(Vec3 offset);
inline Pose lift(float height) {
    return travel({0, height, 0});
}
/// Turns the whole figure about its hips: flips, spins, dives.
Pose tumble(float forward, float right = 0, float roll = 0);
/// Bends the upper body.
Pose lean(float forward, float right = 0, float roll = 0);
Pose look(float down, float right = 0, float tilt = 0);
/// `out` raises the arm sideways (110 is as high as the head allows), `elbow` bends it forward, `elbowOut` sideways.
Pose arm(Side side, float out, float forward = 0, float elbow = 0, float elbowOut = 0);
Pose arms(float out, float forward = 0, float elbow = 0, float elbowOut = 0);
Pose leg(Side side, float forward, float knee = 0, float out = 0);
Pose legs(float forward, float knee = 0, float out = 0);
/// Bends the knees with the feet in place; 60 is deep.
Pose crouch(float degrees);
/// Wider and lower; negative stretches.
Pose squash(float amount);
Pose feelers(float forward, float out = 0);
/// Closed, smiling eyes above a weight of one half.
Pose eyesShut(float weight = 1);
/// On the ground with the legs out in front. `lift` puts it on a seat of that height.
Pose seated();
/// Breath and swaying feelers, as a layer that loops over `period`.
Clip::Layer breathing(float period);
/// A walk (`vigour` 0.5) or a run (1) on the spot, as a layer that loops over `period`.
Clip::Layer striding(float period, float vigour);

// Clothes. An outfit is the model "<name>/<name>" with one node for each part of the body that it covers.

/// In the order of the figure's mount points. A part's origin is its joint, and limbs hang along -y; the head's is its
/// centre, and the backpack's the middle of the back.
enum class Part {
    Head,
    Chest,
    ArmL,
    ArmR,
    Hips,
    ThighL,
    ThighR,
    FootL,
    FootR,
    FeelerL,
    FeelerR,
    HandL,
    HandR,
    ShinR,
    ShinL,
    Backpack,
    ForearmR,
    ForearmL
};

/// The outfit's node for a part, made on first use.
Node& wear(Model& outfit, const std::string& name, Part part);
/// The shape of that part of the body, `puff` thicker: a tight garment.
Shape skin(Part part, Color color, float puff = 0.02f);
/// Dresses those parts in one colour.
void cover(Model& outfit, const std::string& name, const std::vector<Part>& parts, Color color, float puff = 0.02f);
/// Lays a shape drawn about the origin of the xy plane, up to 0.15 in radius, on the front of a shirt.
Shape onChest(const Shape& print);

void addShirt(Model& outfit, const std::string& name, Color body, Color trim, const Shape& print = {});
void addShorts(Model& outfit, const std::string& name, Color cloth, Color trim);
void addSkirt(Model& outfit, const std::string& name, Color cloth, Color trim);
void addShoes(Model& outfit, const std::string& name, Color upper, Color sole);
/// For `Part::Head`.
Shape cap(Color crown, Color peak);
/// For `Part::Backpack`.
Shape backpack(Color bag, Color pocket);

/// Moves an outfit's parts onto a figure for good, for figures that are baked dressed.
void dress(Model& figure, const Model& outfit);

/// Adds the clips that every pux has.
void addEverydayClips(Model& figure);

} // namespace blorvy::models::pux
