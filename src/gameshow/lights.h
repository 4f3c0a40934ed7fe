#pragma once

#include "engine/node.h"

#include <array>

namespace blorvy {

/// The studio's light show: the bulbs round the screen, the ring round the stage, the floor's star and the wall of
/// LEDs, each stepping at its own pace, and two spotlights. A light that the set lacks is left out.
class StageLights {
public:
    /// Looks the lights up in the scene, and switches the floor and the LEDs off.
    void find();
    void turnOn();
    /// The LEDs keep their pattern, and the spotlights finish their sweep.
    void turnOff();
    void UpdateLights();

private:
    static constexpr int kLedRows = 14, kLedsInRow = 8;

    void ChangeFrameLights();
    void ChangeArenaLights();
    void SetFloorLights(bool visible);
    void ChangeLEDRow();

    bool mOn = true;
    std::array<float, 4> lightTime{}; ///< frame, arena, floor, LEDs
    int frameStep = 0, arenaStep = 0;
    bool floorLights = false;
    std::array<bool, kLedRows> ledLightPattern{0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1};
    Handle<Node> frameLights, arenaLights, floorLight, spot1, spot2;
    std::vector<Handle<Node>> leds;
};

} // namespace blorvy
