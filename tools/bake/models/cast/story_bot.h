#pragma once

#include "bake/models/builder/model.h"

/// The story bot's rig. It stands on y = 0, faces +z and is 2.5 tall with its funnel. Joints (_l is at -x):
///
///     bot_base > bot_body > bot_head > bot_funnel (its origin is the throat), bot_eyes, bot_mouth
///                         > bot_arm_l > bot_forearm_l > bot_hand_l      bot_slot (where books come out)
namespace blorvy::models::bot {

inline constexpr const char* kModel = "storybot/storybot";

Pose lean(float forward, float right = 0, float roll = 0);
Pose look(float down, float right = 0, float tilt = 0);
Pose arm(Side side, float out, float forward = 0, float elbow = 0, float elbowOut = 0);
Pose arms(float out, float forward = 0, float elbow = 0, float elbowOut = 0);
/// Rises on its spring; negative sinks.
Pose bob(float height);
Pose eyesShut(float weight = 1);

} // namespace blorvy::models::bot
