#pragma once

#include "coach/coach.h"

namespace blorvy {

/// The coach points at the score board's clock and tells how long a game lasts. What the time is for is said next.
inline void explainClock(Coach& coach) {
    coach.ShowClock();
    coach.ShowTimeOnClock(1);
    coach.Say("clock_intro_1");
    coach.Say("clock_intro_time");
    coach.ShowTimeOnClock(2);
    coach.Say("clock_intro_2");
}

} // namespace blorvy
