#pragma once

#include "engine/math.h"

/// The game's one coin counter, for `onGui`. Its button is named "coins".
namespace blorvy {

inline constexpr Rect kCoinCorner{0, 0, 90, 100};

/// The purse in the top left corner; a tap says it aloud. Hidden while the game is paused.
void DrawCoinDisplay();
/// The same showing another number, somewhere else, or scaled by `pulse`.
void DrawCoinDisplay(int shown, Rect rect = kCoinCorner, float pulse = 1);

/// Only the coin, scaled by `pulse`, with the number on it. True when it is tapped.
bool coinButton(Rect rect, int shown, float pulse = 1);

} // namespace blorvy
