#pragma once

#include "bake/models/builder/shape.h"

/// The measures of the pool that its set and the pux's clips share, so that the two cannot disagree. The camera looks
/// along +z; the deck is at y = 0 and the diving board at the far end.
namespace blorvy::models::pool {

inline constexpr float kWaterLevel = -0.22f, kFloatLevel = 0.2f;
inline constexpr float kHalfWidth = 3.9f, kNearEdge = -6.6f, kFarEdge = 2.6f;

/// Where the pux's carrier stands, facing the camera, while its clips move the body.
inline const Vec3 kStartPoint{-3.15f, 0, 3.7f};
/// The middle of each tread, and of the top of the tower.
inline const Vec3 kTreads[] = {{-2.5f, 0.36f, 3.7f}, {-2.0f, 0.72f, 3.7f}, {-1.15f, 1.1f, 3.7f}};
/// Where the diving board starts to bend, and where the pux stands on it.
inline const Vec3 kHinge{-1.0f, 1.1f, 3.2f}, kTip{0, 1.1f, 0.3f};
/// How far a landing presses the tip down.
inline constexpr float kDip = 0.22f;
/// Where a dive meets the water unless the carrier is moved, and where the pux leaves the water.
inline const Vec3 kJumpReference{0, kFloatLevel, -2.6f}, kPoolSide{-2.6f, kWaterLevel, 1.6f};

} // namespace blorvy::models::pool
