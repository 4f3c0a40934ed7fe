#pragma once

#include <string>

/// Set-up, not play: puts the learner who has just signed in somewhere in the course.
namespace blorvy::autoplay {

/// Past the opening films and the placement, at the start of that lesson.
void placeInLesson(int lesson);
/// In the present lesson. `half` 0 is the one in which the mode first comes.
void placeInMode(int mode, int half);

/// A text that changes whenever the learner gets on.
std::string progressMark();

} // namespace blorvy::autoplay
