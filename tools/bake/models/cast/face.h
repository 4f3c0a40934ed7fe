#pragma once

#include "bake/models/builder/model.h"

namespace blorvy::models {

/// A low oval bump that faces +z: the stuff of eyes, cheeks and spots.
Shape bump(float halfWidth, float halfHeight, float height, Color color, int sides = 12);

/// Shades a face as if it were turned up to the light, so that no chin looks grey.
Shape uplit(Shape face);

struct EyeStyle {
    Vec2 centre;  ///< Of the eye at +x, from the centre of the head.
    float radius; ///< Half its width.
    Color iris;
    bool lashes = false;
};

/// Adds "<prefix>eyes", which the game squeezes to blink, and closed lids that `shutEyes` swaps in.
void addEyes(Node& head, Vec3 headCentre, Vec3 headRadii, const EyeStyle& style, const std::string& prefix = "");
Pose shutEyes(float weight, const std::string& prefix = "");

} // namespace blorvy::models
