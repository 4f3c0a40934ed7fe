#pragma once

#include "bake/models/builder/shape.h"

#include <map>

namespace blorvy::models {

/// A figure's side, as the sign of x.
using Side = int;
inline constexpr Side Left = -1, Right = 1;

/// How far one node is from its rest pose.
struct Offset {
    Vec3 move{0}; ///< In the parent's axes.
    Vec3 turn{0}; ///< Degrees, in the node's own axes. Blended as numbers, so 360 is a whole flip.
    Vec3 grow{0}; ///< Scale factor less 1.
};

/// Offsets by node name. Poses add up and scale; `Pose{}` is the rest pose.
struct Pose {
    std::map<std::string, Offset> offsets;

    Pose& operator+=(const Pose& other);
    friend Pose operator+(Pose a, const Pose& b) { return std::move(a += b); }
    Pose operator*(float weight) const;
    /// The same pose for a figure that was placed with a name prefix.
    Pose prefixed(const std::string& prefix) const;
};

Pose shift(const std::string& node, Vec3 offset);
Pose turn(const std::string& node, Vec3 degrees);
Pose scale(const std::string& node, Vec3 factors);
Pose scale(const std::string& node, float factor);

/// How a key is reached from the one before. Back overshoots and returns; Spring wobbles to rest; Step jumps.
enum class Ease { Smooth, Linear, In, Out, Back, Spring, Bounce, Step };
float ease(Ease kind, float t);

struct Key {
    double time;
    Pose pose;
    Ease ease = Ease::Smooth;
};

/// sin over `period` seconds, delayed by `lag` periods.
float wave(float time, float period, float lag = 0);
/// 0 outside from..to and 1 inside, eased over `edge` seconds at both ends.
float during(float time, float from, float to, float edge = 0.2f);
/// A thrown thing's height: 0 at `from` and `to`, 1 halfway.
float hop(float time, float from, float to);
/// 0 before `from`, 1 after `to`.
float ramp(float time, float from, float to, Ease kind = Ease::Smooth);

enum class Wrap { Once, Loop, Clamp };

/// The sum of its layers, sampled 30 times a second when baked.
struct Clip {
    using Layer = std::function<Pose(float seconds)>;

    std::string name;
    float length = 1;
    Wrap wrap = Wrap::Once;
    std::vector<Layer> layers;

    /// Key frames in order of time; the first and the last hold outside their range.
    Clip& keys(std::vector<Key> keys);
    /// A pose for every moment. It runs after the recipe has returned: capture by value.
    Clip& motion(Layer layer);
    Clip& hold(Pose pose);
    /// Plays another clip between two moments, blended in and out, on the figure placed with `prefix`.
    Clip& play(const Clip& other, float from, float to, const std::string& prefix = "");

    Pose at(float seconds) const;
};

} // namespace blorvy::models
