#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

/// Measurements of the game as the simulated child plays it. Each needs a process of its own.
namespace blorvy::bench {

/// The scenes that the simulated child can open by name.
std::vector<std::string> playableScenes();

/// Plays the scene in a window, with smoothed or hard edges, and times every frame as the window's loop makes it, the
/// step, the drawing and the handing to the window: "frame" (99th percentile, ms), "mean" (ms), "processor" (the mean
/// processor time of a frame over all the process's threads, ms, which moves less than the others with what else runs
/// on the computer), "worst" (ms), "frames", "over" (how
/// many took more than a 60th of a second), "load" (the frame that built the scene, s), "triangles" and "memory"
/// (peak, MB).
nlohmann::ordered_json measureScene(const std::string& scene, bool smoothed);

/// Plays the course from its start for that many steps without drawing: "steps".
nlohmann::ordered_json measureSteps(long count);

/// The value at `share` percent of the sorted values, by the nearest rank.
double percentile(const std::vector<double>& sorted, int share);

/// Opens the scene in a real window and leaves it alone: "processor" is the share of one core that it takes over 10 s,
/// in percent, once it has stood still for a while.
nlohmann::ordered_json measureStill(const std::string& scene, bool smoothed);

/// Plays ordinary lessons from lesson 10 on in a real window at its usual size, a step each 60th of a second as the
/// window's loop keeps them, each shown as the window shows it, for `seconds`: "processor" (user and system, s, of this
/// process, which holds the game and its account server, and of all that it started, from the first step on),
/// "seconds" (of the clock), "game_seconds" (of play), "scenes" (those played), "lesson" (the one reached) and
/// "stalled".
nlohmann::ordered_json measurePlay(double seconds);

/// Plays the whole course without drawing: "finished", "minutes", "game_hours", "scenes", "step" (mean, ms), "memory"
/// (peak, MB) and "growth" (MB, from lesson 10 to the end).
nlohmann::ordered_json measureCourse();

} // namespace blorvy::bench
