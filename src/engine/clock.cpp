#include "engine/clock.h"

#include "engine/inner/world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace blorvy {
namespace {

struct {
    long steps = 0;
    double now = 0, sceneStart = 0;
    float scale = 1;
    /// The first step on which a wait said in this step ends.
    std::optional<long> due;
} gClock;
std::function<double()> gWallClock;

} // namespace

void inner::advanceClock() {
    ++gClock.steps;
    gClock.due.reset();
    gClock.now += gClock.scale / 60.0;
}

std::optional<long> inner::stepsToSaidWait() {
    if (!gClock.due) return std::nullopt;
    return std::max(1L, *gClock.due - gClock.steps);
}

void inner::restartSceneClock() {
    gClock.sceneStart = gClock.now;
}

void inner::resetClock() {
    gClock = {};
}

float Time::delta() {
    return kStep * gClock.scale;
}

float Time::now() {
    return static_cast<float>(gClock.now);
}

float Time::sinceSceneStart() {
    return static_cast<float>(gClock.now - gClock.sceneStart);
}

double Time::real() {
    return gClock.steps / 60.0;
}

long Time::stepCount() {
    return gClock.steps;
}

void Time::dueIn(float seconds) {
    const double perStep = delta();
    if (perStep <= 0) return;
    // A wait adds up floats, whose rounding over the few steps that the loop runs together is far below a step; a wait
    // that ends within a twentieth of a step of a whole one may end on either, and is taken to end on the first.
    const long steps = std::max(1L, static_cast<long>(std::ceil(seconds / perStep - 0.05)));
    gClock.due = std::min(gClock.due.value_or(gClock.steps + steps), gClock.steps + steps);
}

float Time::scale() {
    return gClock.scale;
}

void Time::setScale(float scale) {
    gClock.scale = std::max(scale, 0.f);
}

double Time::wallClock() {
    if (gWallClock) return gWallClock();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Time::setWallClock(std::function<double()> source) {
    gWallClock = std::move(source);
}

float frames::damping(float factor) {
    return std::sqrt(std::max(factor, 0.f));
}

float frames::approach(float fraction) {
    return 1 - damping(1 - fraction);
}

bool frames::isWholeFrame() {
    return gClock.steps % 2 == 0;
}

} // namespace blorvy
