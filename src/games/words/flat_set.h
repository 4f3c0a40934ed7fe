#pragma once

#include "engine/node.h"

/// A set of flat layers that the learner's pux can stand between. Its ground line lies near the bottom of the screen.
namespace blorvy::flat_set {

inline constexpr float kUnit = 80, kGroundLine = 880;

inline Vec2 toScreen(Vec2 place) {
    return {kScreenWidth / 2 + place.x * kUnit, kGroundLine - place.y * kUnit};
}
inline Vec2 toWorld(Vec2 screen) {
    return Vec2(screen.x - kScreenWidth / 2, kGroundLine - screen.y) / kUnit;
}

/// The main camera's node.
Node& createCamera(Color skyTop, Color skyBottom);
/// For this step. The pux stands at depth 0; a greater depth is farther away. A negative width mirrors the picture.
void drawLayer(std::string_view picture, Rect onScreen, float depth);
/// The learner's pux without its name, facing the child, under a new node "pux_pos".
Node& createPux(float scale);

} // namespace blorvy::flat_set
