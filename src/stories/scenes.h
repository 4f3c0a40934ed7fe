#pragma once

namespace blorvy {

/// "movie_storybot_pump", "viru" and "Recording_fgc".
void addStoryScenes();
/// Lets the session stop a take in the recording studio.
void connectStoryHooks();

} // namespace blorvy
