/*
 * Carries out the geometry behind poses, cameras and screen layout, as functions without shared
 * state. Angles come in and go out in degrees and become radians just around the trigonometry.
 * Several functions lean on `normalized`, `clamp01` and `wrap`, which give a defined result for
 * zero-length, out-of-range or negative input.
 */
#include "engine/math.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace blorvy {

Rect Rect::fitted(Vec2 shape) const {
    if (shape.x <= 0 || shape.y <= 0) return *this;
    return around(center(), shape * std::min(width / shape.x, height / shape.y));
}

Rect Rect::intersected(Rect other) const {
    const float left = std::max(x, other.x), top = std::max(y, other.y);
    return {left, top, std::max(0.f, std::min(right(), other.right()) - left),
            std::max(0.f, std::min(bottom(), other.bottom()) - top)};
}

void Bounds::include(Vec3 point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void Bounds::include(const Bounds& other, const Mat4& transform) {
    if (other.empty()) return;
    for (int corner = 0; corner < 8; ++corner)
        include(
            transformPoint(transform, glm::mix(other.min, other.max, Vec3(corner & 1, corner >> 1 & 1, corner >> 2))));
}

Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kPi / 180, normalized(axis));
}

Quat euler(float x, float y, float z) {
    return angleAxis(y, {0, 1, 0}) * angleAxis(x, {1, 0, 0}) * angleAxis(z, {0, 0, 1});
}

Quat euler(Vec3 degrees) {
    return euler(degrees.x, degrees.y, degrees.z);
}

Vec3 eulerAngles(Quat rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    const float sineOfX = std::clamp(-m[2].y, -1.f, 1.f);
    // With x near 90 or -90, y and z turn about the same axis and cannot be told apart, so z is
    // taken as 0 and y holds the whole turn.
    const bool upright = std::abs(sineOfX) < 0.99999f;
    const Vec3 radians{std::asin(sineOfX), upright ? std::atan2(m[2].x, m[2].z) : std::atan2(-m[0].z, m[0].x),
                       upright ? std::atan2(m[0].y, m[1].y) : 0};
    // Rounding noise just below 0 would otherwise wrap to almost 360.
    const auto degrees = [](float angle) { return std::abs(angle) < 1e-6f ? 0 : wrap(angle * 180 / kPi, 360); };
    return {degrees(radians.x), degrees(radians.y), degrees(radians.z)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = normalized(forward);
    if (z == Vec3(0)) return {1, 0, 0, 0};
    Vec3 x = normalized(glm::cross(up, z));
    // Reached when `up` is zero or lies along `z`. Looking straight up or straight down, the
    // substitute makes x (1, 0, 0) in both cases.
    if (x == Vec3(0)) x = normalized(glm::cross(std::abs(z.y) > 0.9f ? Vec3(0, 0, -z.y) : Vec3(0, 1, 0), z));
    return glm::normalize(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

Mat4 compose(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    return {Vec4(m[0] * scale.x, 0), Vec4(m[1] * scale.y, 0), Vec4(m[2] * scale.z, 0), Vec4(position, 1)};
}

Mat4 inverse(const Mat4& matrix) {
    return glm::determinant(matrix) == 0 ? Mat4(1) : glm::inverse(matrix);
}

Mat4 projection(Vec2 halfExtent, float nearClip, float farClip, bool orthographic) {
    const float range = farClip - nearClip;
    Mat4 matrix(0);
    matrix[0][0] = 1 / halfExtent.x;
    matrix[1][1] = 1 / halfExtent.y;
    // Depth runs from -1 at `nearClip` to 1 at `farClip` in both kinds; the perspective one gets
    // there after the division by w, which equals z.
    matrix[2][2] = orthographic ? 2 / range : (farClip + nearClip) / range;
    matrix[3][2] = orthographic ? -(farClip + nearClip) / range : -2 * farClip * nearClip / range;
    (orthographic ? matrix[3][3] : matrix[2][3]) = 1;
    return matrix;
}

Vec3 transformPoint(const Mat4& matrix, Vec3 point) {
    return matrix * Vec4(point, 1);
}

Vec3 normalized(Vec3 vector) {
    const float length = glm::length(vector);
    return length > 1e-9f ? vector / length : Vec3(0);
}

float clamp01(float value) {
    return value > 0 ? std::min(value, 1.f) : 0;
}

float lerp(float from, float to, float t) {
    return glm::mix(from, to, clamp01(t));
}

Vec2 lerp(Vec2 from, Vec2 to, float t) {
    return glm::mix(from, to, clamp01(t));
}

Vec3 lerp(Vec3 from, Vec3 to, float t) {
    return glm::mix(from, to, clamp01(t));
}

Color lerp(Color from, Color to, float t) {
    return {lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t), lerp(from.a, to.a, t)};
}

Quat slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, clamp01(t)));
}

float lerpAngle(float from, float to, float t) {
    // Takes the short way: from 350 to 10 the difference becomes 200 - 180 = 20, so halfway is
    // 360. The result is not wrapped.
    return from + (wrap(to - from + 180, 360) - 180) * clamp01(t);
}

float easeInOut(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

float overshoot(float t) {
    const float left = clamp01(t) - 1;
    // `left` runs from -1 to 0, giving 0 at the start and 1 at the end, with a peak of about 1.1
    // near t = 0.58.
    return 1 + left * left * (2.7f * left + 1.7f);
}

float moveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    return glm::distance(from, to) <= maxStep ? to : from + normalized(to - from) * maxStep;
}

float wrap(float value, float length) {
    // Flooring makes -30 in 360 come out as 330. The clamp catches rounding, through which the
    // result can equal `length` itself.
    return length > 0 ? std::clamp(value - std::floor(value / length) * length, 0.f, length) : 0;
}

float pingPong(float value, float length) {
    // With length 3, a value of 4 stays 4 within 0..6 and gives 3 - 1 = 2, on the way back.
    return length - std::abs(wrap(value, 2 * length) - length);
}

int roundToInt(float value) {
    return static_cast<int>(std::lrint(value));
}

} // namespace blorvy
