#pragma once

#include "bake/models/kit/kit.h"

/// The one builder of race tracks. It works to the scale of lanes 5 wide, where a rider is about 6 tall.
namespace blorvy::models::race {

struct Stage {
    std::string path;
    float length;
};

struct Theme {
    std::string name;
    std::vector<Stage> stages; ///< the last is an S-bend
    float laneWidth = 5;

    // Each pair alternates along the track, which is what makes speed felt.
    Color ground[2], road[2], kerb[2];
    Color line, speckle;

    /// What stands beside, or spans, 16 units of road about the origin. Neighbouring stretches have successive seeds.
    std::function<Shape(int seed)> scenery;
    /// Unlit, around z = 0; it is put far ahead of the runner.
    Shape skyline;
    /// To run into after a jump, and to slip on.
    Shape obstacles[2];
    float rampHeight = 2.4f;
    Color rampSide = kWood;
};

Theme park();
Theme snow();
Theme circuit();
Theme country();

/// The colour of a lane's ramp and bubble, by lane index.
constexpr Color laneColor(int index) {
    constexpr Color kColors[] = {kCoral, kWater, kViolet};
    return kColors[index];
}

/// Road, kerbs and lane lines between two points of the centre line, each with the unit vector to its right; `step`
/// alternates the colours. With a `verge`, also that much ground on both sides.
Shape roadPiece(const Theme& theme, Vec3 from, Vec3 fromRight, Vec3 to, Vec3 toRight, int step, float verge = 0);

// Cheap scenery that several themes use.

/// Posts and two rails along z, 16 long.
Shape railFence(Color color);
/// A pole with a pennant that points to +x.
Shape flagPole(Color flag, float height = 8);
/// Bunting between two poles, high over the road.
Shape arch();
/// A row of flat, round-topped hills, unlit.
Shape ridge(Color color, float height, int seed);
/// Clouds and the sun.
Shape sky();
/// For the even seeds the right of the road, for the odd the left.
constexpr float sideOf(int seed) {
    return seed % 2 ? -1.f : 1.f;
}

} // namespace blorvy::models::race
