/*
 * Turns the seconds of reward time that are left into a clock text and draws it, as long as some
 * are left.
 */
#include "coach/reward_clock.h"

#include "flow/flags.h"
#include "foundation/ui.h"

#include <fmt/format.h>

namespace blorvy {

std::string rewardClockText(double seconds) {
    // Fractions are cut off, so 0.9 seconds reads "0:00".
    const int whole = static_cast<int>(seconds);
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

void drawRewardTime() {
    constexpr Rect rewardTimeRect{260, 15, 120, 50};
    if (ActivityBoardFlags::rewardTime <= 0) return;
    gui::fill(rewardTimeRect, ui::kInk, 25);
    ui::text(rewardTimeRect, rewardClockText(ActivityBoardFlags::rewardTime), 34, {0.4f, 1, 0.5f, 1});
}

} // namespace blorvy
