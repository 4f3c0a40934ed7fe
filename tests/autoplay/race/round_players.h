#pragma once

#include "autoplay/frame/player.h"

namespace blorvy::autoplay {

/// An answer that is on show, and where to tap it.
struct Answer {
    std::string shown; ///< what is printed
    Vec2 place;
};

/// The bubbles of a race, from left to right; the signs of the classic dog run, from right to left; the boards in the
/// pool; and the cards on the pux's court in four square.
std::vector<Answer> answersOnShow(const Child& child);
/// Whether this is what the coach has asked for, as a child who knows the lesson would tell.
bool isAskedFor(const Answer& answer);
/// The right answer, or a wrong one; the first when all are right.
Answer pickAnswer(const std::vector<Answer>& answers, bool right);

} // namespace blorvy::autoplay
