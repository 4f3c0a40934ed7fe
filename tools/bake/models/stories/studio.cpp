/*
 * Builds the studio scene out of a padded wall, a loudspeaker, a mixing desk and two hanging
 * microphones, with nodes for two figures and the camera. The Shape helpers model their pieces
 * around their own origins and studio() sets them in place; addMicrophone() makes a named node
 * instead, so each microphone can be found by name.
 */
#include "bake/models/kit/kit.h"

/// The recording studio. The screen's card covers its upper half, so the figures and the equipment stand low.
namespace blorvy::models {
namespace {

constexpr Color kWall = 0x5B4BB5, kCase = 0x3A3470;

Shape paddedWall() {
    Shape wall;
    // Pads are 0.95 apart and 0.88 wide, which leaves gaps of 0.07; seven columns run from -2.85
    // to 2.85.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 7; ++column)
            wall += box({0.88f, 0.88f, 0.2f}, (row + column) % 2 ? kViolet : kViolet.mix(kPink, 0.4f), 0.09f)
                        .at(column * 0.95f - 2.85f, 0.5f + row * 0.95f, 0);
    return wall;
}

Shape loudspeaker() {
    // Built facing up, then turned to face -z, where the front of the box is.
    const auto cone = [](float radius) {
        return (torus(radius, 0.05f, kSun) + dome({radius, 0.05f, radius}, kInk) + sphere(radius * 0.3f, kStone, 8))
            .turn(-90, 0, 0);
    };
    return box({0.95f, 1.9f, 0.7f}, kCase, 0.1f).at(0, 0.95f, 0) + cone(0.33f).at(0, 0.6f, -0.36f) +
           cone(0.2f).at(0, 1.42f, -0.36f) + shadow(0.8f);
}

Shape mixingDesk() {
    Shape top = box({1.7f, 0.16f, 0.75f}, kCase, 0.06f);
    for (int channel = 0; channel < 6; ++channel) {
        const float x = -0.65f + 0.26f * channel;
        top += box({0.03f, 0.02f, 0.38f}, kInk).at(x, 0.08f, -0.1f) +
               box({0.14f, 0.08f, 0.09f}, festive(channel)).at(x, 0.11f, scatter(channel, -0.25f, 0.05f)) +
               cylinder(0.06f, 0.08f, kPaper, 8).at(x, 0.08f, 0.23f);
    }
    // The tilt comes after the controls are on, so they lean with the top, whose front edge goes
    // down.
    return top.turn(-28, 0, 0).at(0, 0.5f, 0) + box({1.5f, 0.4f, 0.5f}, kWater, 0.06f).at(0, 0.2f, 0.05f) +
           shadow(1.1f);
}

/// Hangs from the ceiling; its head is 1.5 below its node.
void addMicrophone(Model& m, const std::string& name, float x, Side towards) {
    // Starts at its own origin, so the tilt below swings it about the end of the rod.
    const Shape head = capsule({0, 0, 0}, {0, -0.3f, 0}, 0.07f, kCoral, 8, 0.09f) +
                       ellipsoid({0.16f, 0.19f, 0.16f}, kStone.lighter()).at(0, -0.45f, 0) +
                       torus(0.155f, 0.025f, kSun, 12).at(0, -0.43f, 0);
    // With the node at 4, the rod's upper end at 5 reaches the ceiling at 9.
    m.child(name, {x, 4, -0.7f}) +=
        rod({0, 5, 0}, {0, -1.2f, 0}, 0.025f, kInk) + head.turn(0, 0, towards * 35).at(0, -1.2f, 0);
}

void studio(Model& m) {
    m += kit::room({10, 9, 12}, kWall).at(0, 0, -3.5f) + paddedWall().at(0, 0, 2.4f);
    m += loudspeaker().turn(0, 15, 0).at(2.15f, 0, 1.5f) + kit::rug(1.15f, kWater).at(0.65f, 0, 0);
    m += mixingDesk().size(0.8f).at(-1.15f, 0, -0.9f);
    addMicrophone(m, "studio_mic1", -0.3f, Right);
    addMicrophone(m, "studio_mic2", 1.55f, Left);
    m.child("UserPux", {0.65f, 0, 0}, {0, 186, 0});
    m.child("coach_pos", {-1.4f, 0, 0.3f}, {0, 160, 0}).size(0.92f);
    m.child("camera", {0, 3.6f, -10}).lookAt({0, 2.6f, 0});
}

} // namespace

BLORVY_MODELS {
    define("stories/studio", studio);
}

} // namespace blorvy::models
