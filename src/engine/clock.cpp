#include "engine/clock.h"

#include "engine/inner/world.h"

#include <chrono>

namespace blorvy {
namespace {

struct {
    long steps = 0;
    double now = 0, sceneStart = 0;
    float scale = 1;
} gClock;
std::function<double()> gWallClock;

} // namespace

void inner::advanceClock() {
    ++gClock.steps;
    gClock.now += gClock.scale / 60.0;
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
