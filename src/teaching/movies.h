#pragma once

#include <string>

/// Full-screen movies. There are no movie files: a movie is the teaching page or story video that matches its name
/// ("07_cvc_teaching_a.mp4", "panvid.mp4"), and needs no `Teaching` in the scene.
namespace blorvy::AB {

/// Returns at once, but the scene stands still, and a requested change of scene waits, until the movie is over: the
/// caller's next update comes after it. Several calls play one after another. A tap ends a skippable movie, and any in
/// demo mode. Without a matching page there is only a log line.
void PlayMovieSafe(const std::string& fileName, bool skippable = false);
/// The same, skippable in demo mode only.
void PlayMovie(const std::string& fileName);
/// The movies of the lesson's teaching entries, without its exercises.
void PlayIntroTeachingMovie(int lesson);
/// "07_cvc/teaching_A.swf" gives "07_cvc_teaching_a.mp4".
std::string movieOfEntry(const std::string& entry);
/// False when the last movie had no page or its page failed.
bool wasLastMovieShown();

} // namespace blorvy::AB
