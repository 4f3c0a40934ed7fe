/*
 * Drives the world step by step. Each step first pumps web requests and registered outside work,
 * so that answers that have come in are there when the world's components run.
 */
#include "engine/engine.h"

#include "engine/ahead.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/inner/world.h"

#include <algorithm>

namespace blorvy::engine {
namespace {

bool gQuitRequested = false;

std::vector<OutsideWork*>& outsideWork() {
    static auto& all = *std::make_unique<std::vector<OutsideWork*>>().release(); // outlives static members
    return all;
}

} // namespace

OutsideWork::OutsideWork() {
    outsideWork().push_back(this);
}

OutsideWork::~OutsideWork() {
    std::erase(outsideWork(), this);
}

bool pumpOutside() {
    http::client().poll();
    // The index and the size are read anew each turn, because a pump may register more work and so
    // move the list's memory.
    for (size_t i = 0; i < outsideWork().size(); ++i) World::guarded(nullptr, [i] { outsideWork()[i]->pump(); });
    return http::client().isBusy() || std::ranges::any_of(outsideWork(), &OutsideWork::isBusy);
}

void step() {
    pumpOutside();
    World::get().step();
}

void stepFor(float seconds) {
    for (int left = roundToInt(seconds / Time::kStep); left > 0; --left) step();
}

void requestQuit() {
    gQuitRequested = true;
}

bool isQuitRequested() {
    return gQuitRequested;
}

void setApplicationPaused(bool paused) {
    for (Component* component : std::vector(World::get().components))
        if (component->isAlive()) World::guarded(component, [=] { component->onApplicationPause(paused); });
}

void shutDown() {
    // The world goes first, so that files written as it shuts down are on the disk when
    // `finishWriting` returns.
    World::get().shutDown();
    ahead::stop();
    files::finishWriting();
    gQuitRequested = false;
}

} // namespace blorvy::engine
