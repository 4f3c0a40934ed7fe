#pragma once

#include <functional>

/// The engine's clocks. All but the wall clock count steps, so they are the same in every run.
namespace blorvy::Time {

inline constexpr float kStep = 1.f / 60;

/// Game time of this step: `kStep` times the scale.
float delta();
/// Game time since the program started, and since the scene did.
float now();
float sinceSceneStart();
/// Time since the program started, whatever the scale.
double real();
long stepCount();

/// For a wait that adds up game time in the updates and then starts something, as a clip or a line: says, in this
/// step, that it ends once `seconds` more of game time have passed. The window's loop then runs the step on which it
/// ends on its own and on time, as it does a timer's, rather than late among steps that it runs together. What is
/// said holds for this step only, and a wait said to end a step early costs only that step's own wake.
void dueIn(float seconds);

/// 0 stops game time (animation and timers), but not updates, the GUI or sounds.
float scale();
void setScale(float scale);

/// Seconds since 1970, UTC.
double wallClock();
/// An empty source restores the system's clock.
void setWallClock(std::function<double()> source);

} // namespace blorvy::Time

/// Rules that count frames are meant at 30 frames a second; these convert them to steps.
namespace blorvy::frames {

constexpr float toSeconds(float frameCount) {
    return frameCount / 30;
}
constexpr int toSteps(int frameCount) {
    return frameCount * 2;
}
/// What to add this step for "`amount` is added each frame".
constexpr float increment(float amount) {
    return amount / 2;
}
/// What to multiply by this step for "it is multiplied by `factor` each frame".
float damping(float factor);
/// The fraction to move this step for "it moves `fraction` of the remaining way each frame".
float approach(float fraction);
/// True on every second step, for a rule that is best run as it stands.
bool isWholeFrame();

} // namespace blorvy::frames
