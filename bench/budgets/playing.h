#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

/// Measurements of the game as the simulated child plays it. Each needs a process of its own.
namespace blorvy::bench {

/// The scenes that the simulated child can open by name.
std::vector<std::string> playableScenes();

/// Plays the scene with drawing, with smoothed or hard edges: "frame" (95th percentile, ms), "load" (s), "triangles"
/// and "memory" (peak, MB).
nlohmann::ordered_json measureScene(const std::string& scene, bool smoothed);

/// Opens the scene in a real window and leaves it alone: "processor" is the share of one core that it takes over 10 s,
/// in percent, once it has stood still for a while.
nlohmann::ordered_json measureStill(const std::string& scene, bool smoothed);

/// Plays the whole course without drawing: "finished", "minutes", "game_hours", "scenes", "step" (mean, ms), "memory"
/// (peak, MB) and "growth" (MB, from lesson 10 to the end).
nlohmann::ordered_json measureCourse();

} // namespace blorvy::bench
