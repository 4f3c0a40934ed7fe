/*
 * A file-level flag, set by the first call and cleared when the Learner lifetime ends, makes later
 * calls return once the clock is shown.
 */
#include "games/words/clock_intro.h"

#include "flow/lifetime.h"

#include <utility>

namespace blorvy {
namespace {

bool toldThisLearner = false;

const ResetAtEndOf kReset{Lifetime::Learner, [] { toldThisLearner = false; }};

} // namespace

void explainClock(Coach& coach) {
    coach.ShowClock();
    if (std::exchange(toldThisLearner, true)) return;
    coach.ShowTimeOnClock(1);
    coach.Say("clock_intro_1");
    coach.Say("clock_intro_time");
    coach.ShowTimeOnClock(2);
    coach.Say("clock_intro_2");
}

} // namespace blorvy
