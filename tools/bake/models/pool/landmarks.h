#pragma once

#include "bake/models/builder/shape.h"

/// The measures of the pool that its set and the pux's clips share, so that the two cannot disagree. The camera looks
/// along +z; the deck is at y = 0 and the diving board at the far end.
namespace blorvy::models::pool {

inline constexpr float kWaterLevel = -0.22f, kFloatLevel = 0.2f;
inline constexpr float kHalfWidth = 3.9f, kNearEdge = -5.55f, kFarEdge = 1.9f;

/// Where the pux's carrier stands, facing the camera, while its clips move the body.
inline const Vec3 kStartPoint{-2.45f, 0, 3.5f};
/// The middle of each tread, and of the top of the tower.
inline const Vec3 kTreads[] = {{-1.6f, 0.42f, 3.5f}, {-0.98f, 0.84f, 3.5f}, {0, 1.25f, 3.5f}};
/// Where the diving board starts to bend, and where the pux stands on it.
inline const Vec3 kHinge{0, 1.25f, 2.9f}, kTip{0, 1.25f, 0.75f};
/// How far a landing presses the tip down.
inline constexpr float kDip = 0.22f;
/// Where a dive meets the water unless the carrier is moved, and where the pux leaves the water.
inline const Vec3 kJumpReference{0, kFloatLevel, -2.4f}, kPoolSide{-2.1f, kWaterLevel, 1.1f};

} // namespace blorvy::models::pool
