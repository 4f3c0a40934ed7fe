#pragma once

#include "engine/math.h"

#include <string>

/// Odd helpers for rotations and letters.
namespace blorvy::U {

/// The rotation whose z axis is `vz` and whose y axis leans towards `vy`.
Quat ZYToQ(Vec3 vz, Vec3 vy);
/// The rotation of a matrix without scale, with w not negative.
Quat MatrixToQuaternion(const Mat4& matrix);

/// Whether the text occurs in "AEIOUaeiou", as "" and "ou" do.
bool IsVowel(std::string_view letter);
/// By the case bit of the first character, so "@" counts too.
bool IsCapital(std::string_view letter);

} // namespace blorvy::U
