#pragma once

#include "coach/coach.h"

namespace blorvy {

/// The coach points at the score board's clock and tells how long a game lasts. What the time is for is said next.
/// A learner hears it told once in a session; later games only show the clock running out.
void explainClock(Coach& coach);

} // namespace blorvy
