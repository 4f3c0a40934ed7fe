#pragma once

#include <nlohmann/json_fwd.hpp>

#include <sys/types.h>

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
/// many took more than a 60th of a second), "load" (the frame that built the scene, s), "triangles", "memory" (peak,
/// MB) and "peak": what the process held just after the step that brought it there ("when"; "resident", "files", of
/// them "driver_files", "anonymous", "heap_used", of it "heap_mapped", and "heap_free", MB). With `framesTo`, each
/// frame is written there with what happened in it, a line of JSON each.
nlohmann::ordered_json measureScene(const std::string& scene, bool smoothed, const std::string& framesTo = {});

/// Plays the course from its start for that many steps without drawing: "steps".
nlohmann::ordered_json measureSteps(long count);

/// The value at `share` percent of the sorted values, by the nearest rank.
double percentile(const std::vector<double>& sorted, int share);

/// Opens the scene in a real window and leaves it alone: "processor" is the share of one core that it takes over 10 s,
/// in percent, once it has stood still for a while.
nlohmann::ordered_json measureStill(const std::string& scene, bool smoothed);

/// Plays ordinary lessons from lesson 10 on in a real window at its usual size for `settle` and then `seconds`, the
/// steps made, drawn and sounded by the window's own loop in real time: "processor" (user and system, s, of this
/// process, which holds the game and its account server, and of all that it started, over those `seconds`), "display"
/// and "sound" (the same of the servers of the window's screen and of its sound, whose processes are given), "seconds"
/// (of the clock), "game_seconds" (of play in them), "smoothed" and "world_scale" (as the window drew), "scenes" (those
/// played), "lesson" (the one reached), "stalled" and "faults".
nlohmann::ordered_json measurePlay(double seconds, double settle, pid_t display, pid_t sound);

/// Plays the whole course without drawing: "finished", "minutes", "game_hours", "scenes", "step" (mean, ms), "memory"
/// (peak, MB) and "growth" (MB, from lesson 10 to the end).
nlohmann::ordered_json measureCourse();

} // namespace blorvy::bench
