#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

/// Measurements of the game as the simulated child plays it. Each needs a process of its own.
namespace blorvy::bench {

/// The scenes that the simulated child can open by name.
std::vector<std::string> playableScenes();

/// Plays the scene with drawing: "frame" (95th percentile, ms), "load" (s), "triangles" and "memory" (peak, MB).
nlohmann::ordered_json measureScene(const std::string& scene);

/// Plays the whole course without drawing: "finished", "minutes", "game_hours", "scenes", "step" (mean, ms), "memory"
/// (peak, MB) and "growth" (MB, from lesson 10 to the end).
nlohmann::ordered_json measureCourse();

} // namespace blorvy::bench
