/*
 * Runs the studio lights from timers: while the show is on, each UpdateLights adds the frame time
 * to four counters and steps the lights whose wait is over. The nodes are looked up once by find,
 * which must come first; a missing one leaves an empty handle that the other methods pass over.
 */
#include "gameshow/lights.h"

#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "foundation/assets.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy {
namespace {

// Seconds between steps, in the order of lightTime. A counter restarts from 0, so steps fall on
// whole frames: with frames of 0.125 s, the 0.2 s light steps every 0.25 s.
constexpr float LIGHT_FREQ[] = {0.2f, 0.3f, 0.5f, 1.5f};
constexpr int kFramePictures = 3, kArenaSegments = 3;

} // namespace

void StageLights::find() {
    frameLights = scene::find("kivetito_keret_FENY");
    arenaLights = scene::find("korbefuto_FENY");
    floorLight = scene::find("talaj_FENY");
    spot1 = scene::find("SPOTLIGHT1");
    spot2 = scene::find("SPOTLIGHT2");
    SetFloorLights(false);
    for (int number = 1; number <= kLedRows * kLedsInRow; ++number)
        if (Node* led = scene::find(fmt::format("LED_{:02}", number))) {
            // Appends, so find is meant to run once per object; the place in this list decides an
            // LED's row.
            leds.push_back(led);
            led->setActive(false);
        }
}

void StageLights::turnOn() {
    mOn = true;
    frameStep = arenaStep = 0;
    for (const Handle<Node>& spot : {spot1, spot2})
        if (spot && spot->animation().has("searching")) spot->animation().play("searching");
}

void StageLights::turnOff() {
    // Cleared first, because the arena and frame methods below copy mOn into the visibility of
    // their nodes.
    mOn = false;
    ChangeLEDRow();
    SetFloorLights(false);
    ChangeArenaLights();
    ChangeFrameLights();
}

void StageLights::UpdateLights() {
    if (!mOn) return;
    // Counts time as well as testing it, so it must be called once per light in each update.
    const auto isDue = [this](int light) {
        lightTime[light] += Time::delta();
        if (lightTime[light] <= LIGHT_FREQ[light]) return false;
        lightTime[light] = 0;
        return true;
    };
    if (isDue(0)) {
        frameStep = (frameStep + 1) % kFramePictures;
        ChangeFrameLights();
    }
    if (isDue(1)) {
        arenaStep = (arenaStep + 1) % kArenaSegments;
        ChangeArenaLights();
    }
    if (isDue(2)) SetFloorLights(floorLights = !floorLights);
    if (isDue(3)) ChangeLEDRow();
}

void StageLights::ChangeFrameLights() {
    if (!frameLights || frameLights->materials.empty()) return;
    frameLights->visible = mOn;
    frameLights->materials[0].texture = AB::Load<Texture>(fmt::format("gfx/sgs/frame_lights_{}", frameStep + 1));
}

void StageLights::ChangeArenaLights() {
    if (!arenaLights) return;
    arenaLights->visible = mOn;
    for (int segment = 0; segment < std::min<int>(kArenaSegments, arenaLights->materials.size()); ++segment)
        arenaLights->materials[segment].texture =
            AB::Load<Texture>(segment == arenaStep ? "gfx/sgs/arena_lit" : "gfx/sgs/arena_unlit");
}

void StageLights::SetFloorLights(bool visible) {
    if (floorLight) floorLight->setActive(visible);
}

void StageLights::ChangeLEDRow() {
    // Moves the pattern up by one row, the first value going round to the last: 0 1 1 0 ...
    // becomes 1 1 0 ... 0. LEDs 0 to 7 of the list then show value 0, LEDs 8 to 15 value 1.
    std::rotate(ledLightPattern.begin(), ledLightPattern.begin() + 1, ledLightPattern.end());
    for (size_t i = 0; i < leds.size(); ++i)
        if (leds[i]) leds[i]->setActive(ledLightPattern[i / kLedsInRow]);
}

} // namespace blorvy
