#pragma once

#include <cstdint>

namespace blorvy::models {

/// An sRGB colour, usually written as 0xRRGGBB.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(std::uint32_t rgb)
        : r(float(rgb >> 16 & 255) / 255), g(float(rgb >> 8 & 255) / 255), b(float(rgb & 255) / 255) {}
    constexpr Color(float red, float green, float blue, float opacity) : r(red), g(green), b(blue), a(opacity) {}

    constexpr Color mix(Color other, float t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    constexpr Color lighter(float t = 0.3f) const { return mix({1, 1, 1, a}, t); }
    /// Darkens towards the ink colour, so that shades stay lively.
    constexpr Color darker(float t = 0.2f) const { return mix({0.17f, 0.15f, 0.31f, a}, t); }
    /// A shape with any opacity below 1 is blended.
    constexpr Color alpha(float opacity) const { return {r, g, b, opacity}; }

    bool operator==(const Color&) const = default;
};

inline constexpr Color kSky = 0x8FD8FF, kHorizon = 0xE6F7FF, kGrass = 0x6CCB5F, kWater = 0x29B6E8, kSun = 0xFFC93C,
                       kWood = 0xD9974F, kInk = 0x2B2650, kPaper = 0xFFF8E7, kGo = 0x2DBE6C, kCoral = 0xFF7A59,
                       kViolet = 0x8A63F2, kPink = 0xFF6FAE, kWhite = 0xFFFFFF, kRed = 0xF0504F, kBlue = 0x3D8BF2,
                       kLeaf = 0x45B356, kSand = 0xF5DEA3, kStone = 0xB9BED3;

/// One of six party colours, for any index.
constexpr Color festive(int index) {
    constexpr Color kColors[] = {kCoral, kSun, kGo, kWater, kViolet, kPink};
    return kColors[(index % 6 + 6) % 6];
}

} // namespace blorvy::models
