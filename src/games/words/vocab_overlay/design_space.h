#pragma once

#include "engine/math.h"

/// The overlay is laid out in a space of 700 x 960, which is squeezed onto the screen.
namespace blorvy::vocab {

constexpr float GetX(float x) {
    return kScreenWidth * x / 700;
}
constexpr Rect GetRect(float x, float y, float width, float height) {
    return {GetX(x), y, GetX(width), height};
}

/// Of a cell of a 3 x 3 grid.
constexpr int GetRow(int cell) {
    return cell / 3;
}
constexpr int GetCol(int cell) {
    return cell % 3;
}

} // namespace blorvy::vocab
