#pragma once

#include <glm/common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <cstdint>

// The world is left-handed: x right, y up, z forward. Angles are in degrees.
// The screen is 640 x 960 logical units with its origin at the top left, y down, for drawing and for input alike.
namespace blorvy {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kScreenWidth = 640, kScreenHeight = 960;
inline const Vec3 kRight{1, 0, 0}, kUp{0, 1, 0}, kForward{0, 0, 1};
inline const Quat kNoRotation{1, 0, 0, 0};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color hex(std::uint32_t rgb, float alpha = 1) {
        return {(rgb >> 16 & 255) / 255.f, (rgb >> 8 & 255) / 255.f, (rgb & 255) / 255.f, alpha};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};
inline constexpr Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kTransparent{0, 0, 0, 0};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    /// Takes any mix of integers and floats.
    constexpr Rect(auto left, auto top, auto w, auto h)
        : x(static_cast<float>(left)), y(static_cast<float>(top)), width(static_cast<float>(w)),
          height(static_cast<float>(h)) {}
    static Rect around(Vec2 center, Vec2 size) {
        return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    }

    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y + height; }
    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    constexpr bool overlaps(Rect o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
    constexpr Rect moved(float dx, float dy) const { return {x + dx, y + dy, width, height}; }
    constexpr Rect inset(float dx, float dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
    constexpr Rect inset(float by) const { return inset(by, by); }
    /// About the centre.
    Rect scaled(float factor) const { return around(center(), size() * factor); }
    /// The largest centred rectangle inside this one that has the proportions of `shape`.
    Rect fitted(Vec2 shape) const;
    Rect intersected(Rect other) const;
    bool operator==(const Rect&) const = default;
};
inline constexpr Rect kScreen{0, 0, kScreenWidth, kScreenHeight};

/// Between screen positions counted from the top and from the bottom.
inline Vec2 flipY(Vec2 p) {
    return {p.x, kScreenHeight - p.y};
}

struct Bounds {
    Vec3 min{1e30f}, max{-1e30f};

    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) / 2.f; }
    Vec3 size() const { return empty() ? Vec3(0) : max - min; }
    void include(Vec3 point);
    void include(const Bounds& other, const Mat4& transform);
};

struct Ray {
    Vec3 origin{0}, direction{0, 0, 1};

    Vec3 at(float distance) const { return origin + direction * distance; }
};

/// Turns about z, then x, then y. Positive y turns forward to the right; positive x turns it down.
Quat euler(float x, float y, float z);
Quat euler(Vec3 degrees);
/// The inverse of `euler`, each angle in 0..360.
Vec3 eulerAngles(Quat rotation);
Quat angleAxis(float degrees, Vec3 axis);
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
Mat4 compose(Vec3 position, Quat rotation = kNoRotation, Vec3 scale = Vec3(1));
Mat4 inverse(const Mat4& matrix);
/// From view space to clip space, for a view that reaches `halfExtent` each way at a distance of 1, or everywhere when
/// `orthographic`.
Mat4 projection(Vec2 halfExtent, float nearClip, float farClip, bool orthographic);
Vec3 transformPoint(const Mat4& matrix, Vec3 point);
/// Zero for a vector without length.
Vec3 normalized(Vec3 vector);

// These hold `t` to 0..1.
float lerp(float from, float to, float t);
Vec2 lerp(Vec2 from, Vec2 to, float t);
Vec3 lerp(Vec3 from, Vec3 to, float t);
Color lerp(Color from, Color to, float t);
Quat slerp(Quat from, Quat to, float t);
float lerpAngle(float from, float to, float t);
float easeInOut(float t);
/// Reaches 1 by way of a little more.
float overshoot(float t);

float clamp01(float value);
float moveTowards(float from, float to, float maxStep);
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep);
/// Into 0..length, also for negative values.
float wrap(float value, float length);
float pingPong(float value, float length);
/// Halves go to the even neighbour.
int roundToInt(float value);

} // namespace blorvy
