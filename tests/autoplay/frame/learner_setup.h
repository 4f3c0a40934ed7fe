#pragma once

#include <string>

/// Set-up, not play: puts the learner who has just signed in somewhere in the course.
namespace blorvy::autoplay {

/// Past the opening films and the placement, at the start of that lesson.
void placeInLesson(int lesson);
/// In the present lesson. `half` 0 is the one in which the mode first comes.
void placeInMode(int mode, int half);

/// What a learner must find again after a sign-in.
struct Standing {
    int lesson = 0, half = 0, mode = 0;
    int step = 0; ///< how far into the lesson that is
    int coins = 0, belongings = 0;
    int bucket = -1, bucketGame = 0;

    static Standing now();
    /// A sign-in may move the learner past what was already done, and never back.
    bool keeps(const Standing& earlier) const;
    std::string toText() const;
    bool operator==(const Standing&) const = default;
};

/// A text that changes whenever the learner gets on.
std::string progressMark();

} // namespace blorvy::autoplay
