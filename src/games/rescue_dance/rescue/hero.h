#pragma once

#include "engine/math.h"

#include <vector>

/// What the costume award and the rescue share.
namespace blorvy::rescue {

/// The model that holds the hero's clips; they fit the boy and the girl.
inline constexpr const char* kHeroClips = "rescue/hero_clips";
/// How long the child has to choose, and how often it is reminded.
inline constexpr float MAX_TIME = 90, MAX_IAP_TIME = 10;

bool isBoy();
/// Adds the pieces to what the learner's pux wears, in place of whatever is in their way.
void putOn(const std::vector<int>& costumeIds);
/// From a GUI pass: the countdown, with the face of that number (0 to 89) around the whole seconds left.
void drawClock(Rect rect, int face, int seconds);

} // namespace blorvy::rescue
