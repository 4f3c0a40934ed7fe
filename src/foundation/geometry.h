#pragma once

#include "engine/math.h"

#include <string>

/// Odd helpers for rotations, letters and the network.
namespace blorvy::U {

/// The rotation whose z axis is `vz` and whose y axis leans towards `vy`.
Quat ZYToQ(Vec3 vz, Vec3 vy);
/// The rotation of a matrix without scale, with w not negative.
Quat MatrixToQuaternion(const Mat4& matrix);

/// Whether the text occurs in "AEIOUaeiou", as "" and "ou" do.
bool IsVowel(std::string_view letter);
/// By the case bit of the first character, so "@" counts too.
bool IsCapital(std::string_view letter);

/// The first IPv4 address of the device's host name, dotted; "" when it has none. May wait for a name server.
std::string LocalIPAddress();

} // namespace blorvy::U
