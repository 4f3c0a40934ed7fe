#pragma once

#include <string>

namespace blorvy {

/// Whole minutes and seconds: 125.7 is "2:05".
std::string rewardClockText(double seconds);
/// From a GUI pass: the reward time that is left, at the top of the screen, while it runs.
void drawRewardTime();

} // namespace blorvy
