#pragma once

#include "engine/math.h"

/// The colours of the game's world.
namespace blorvy::ui {

inline constexpr Color kInk = Color::hex(0x2B2650);   ///< all text
inline constexpr Color kPaper = Color::hex(0xFFF8E7); ///< cards
inline constexpr Color kSky = Color::hex(0x8FD8FF), kHaze = Color::hex(0xE6F7FF);
inline constexpr Color kGrass = Color::hex(0x6CCB5F), kWater = Color::hex(0x29B6E8);
inline constexpr Color kSun = Color::hex(0xFFC93C), kWood = Color::hex(0xD9974F);
inline constexpr Color kGo = Color::hex(0x2DBE6C);    ///< go, right
inline constexpr Color kAgain = Color::hex(0xFF7A59); ///< try again
inline constexpr Color kPurple = Color::hex(0x8A63F2), kPink = Color::hex(0xFF6FAE);

} // namespace blorvy::ui
