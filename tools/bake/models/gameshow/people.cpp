// The game show's host, contestants and crowd.

#include "bake/models/cast/pux.h"
#include "bake/models/kit/kit.h"

#include <algorithm>

namespace blorvy::models {
namespace {

using namespace pux;

void tuxedo(Model& m) {
    // Every part below is added under this one name, which ties them together as a single outfit.
    const std::string name = "tuxedo_outfit";
    constexpr Color kCloth = 0x35307A;
    // Flat shapes show their front to -z, but the figure faces +z. The turn also swaps left and
    // right, which doesn't matter for the tie because it is mirrored into a pair.
    const auto facing = [](const Outline& outline, Color color) { return flat(outline, color).turn(0, 180, 0); };
    const Shape front = ellipsoid({0.11f, 0.17f, 0.02f}, kWhite, 8) +
                        facing({{0, 0.09f}, {0.12f, 0.02f}, {0.12f, 0.16f}}, kRed).at(0, 0, 0.04f).pair() +
                        sphere(0.035f, kRed, 6).at(0, 0.09f, 0.04f) +
                        sphere(0.018f, kInk, 5).at(0, -0.02f, 0.02f).row(2, {0, -0.07f, 0});
    addShirt(m, name, kCloth, kSun, front);
    cover(m, name,
          {Part::ArmL, Part::ArmR, Part::ForearmL, Part::ForearmR, Part::Hips, Part::ThighL, Part::ThighR, Part::ShinL,
           Part::ShinR},
          kCloth);
    addShoes(m, name, kInk, kWhite);
    // The microphone belongs to the left hand; the host's clips hold that arm up and gesture with
    // the right.
    wear(m, name, Part::HandL) +=
        (rod({0, 0, -0.1f}, {0, 0, 0.2f}, 0.035f, kInk) + sphere(0.09f, kStone, 8).at(0, 0, 0.26f)).at(0, -0.06f, 0);
    // The band is 0.008 wider than the crown, so it shows around it.
    wear(m, name, Part::Head) +=
        (cylinder(0.27f, 0.04f, kCloth, 14) + cylinder(0.175f, 0.34f, kCloth, 12) + cylinder(0.183f, 0.13f, kRed, 12))
            .turn(10, 0, 0)
            .at(0, 0.44f, 0.12f);
}

void hostClips(Model& m) {
    const Pose microphone = arm(Left, -8, 30, 62);
    m.loop("reader_idle_a", 4.8f).hold(microphone + arm(Right, 0, 4, 12)).motion(breathing(2.4f)).motion([](float t) {
        return look(-4, 7 * wave(t, 4.8f), 3 * wave(t, 4.8f, 0.15f));
    });
    // Each gesture goes from rest to the first pose, holds it until 0.9, takes the second from 1.3
    // to 2 and returns to rest. The empty poses add nothing, so only the microphone arm remains
    // there. The periods 0.6, 1.2 and 2.4 all fit the length a whole number of times, so the
    // swaying ends where it began.
    const auto gesture = [&](const char* name, const Pose& first, const Pose& second) {
        m.clip(name, 2.4f)
            .hold(microphone)
            .keys({{0, {}}, {0.4, first, Ease::Back}, {0.9, first}, {1.3, second, Ease::Back}, {2, second}, {2.4, {}}})
            .motion([](float t) { return look(3 * wave(t, 0.6f) - 4, 5 * wave(t, 2.4f)); })
            .motion(breathing(1.2f));
    };
    gesture("speak_a", arm(Right, 10, 25, 60), arm(Right, 35, 25, 30, 25));
    gesture("speak_b", look(0, 0, 7) + arm(Right, 20, 15, 35), look(0, 0, -6) + arm(Right, 5, 30, 55));
    gesture("gesture_a", arm(Right, 70, 15, 0, 30) + lean(0, 0, 5), arm(Right, 45, 30, 25));
    gesture("gesture_b", lean(8) + arm(Right, 10, 60, 20), lean(-4) + arm(Right, 55, 20, 20, 30) + feelers(0, 15));
    gesture("gesture_c", lean(0, 16) + arm(Right, 50, 35), lean(0, -12) + arm(Right, 10, 40, 50));
    gesture("gesture_d", crouch(18) + arm(Right, 25, 20, 60), arm(Right, 85, 10, 0, 25) + feelers(-10, 20));
    gesture("show", lean(0, -22) + look(0, -18) + arm(Right, 15, 70), lean(0, -10) + arm(Right, 75, 25));

    const Pose bowed = lean(42) + look(12) + arm(Right, 45, -30) + feelers(25) + eyesShut();
    const Pose proud = arm(Right, 80, 10, 0, 25) + look(-10);
    // The proud pose comes both before and after the bow, so the host straightens up fully before
    // returning to rest.
    m.clip("boy_bowA", 2.6f)
        .hold(microphone)
        .keys({{0, {}}, {0.4, proud, Ease::Back}, {0.9, bowed}, {1.5, bowed}, {2.1, proud, Ease::Back}, {2.6, {}}});
}

void recolour(Node& node, Color from, Color to) {
    for (Mesh& mesh : node.shape.meshes)
        for (Vertex& vertex : mesh.vertices) {
            // The face is a lighter tint of the skin, and the cheeks fade into it.
            Color& c = vertex.color;
            // Reads from the blue channel how far the skin was mixed with white: with a skin blue
            // of 0.5, a vertex of 0.6 has a tint of 0.2. The skin's own blue must be below 1, or
            // this divides by zero.
            const float tint = std::clamp((c.b - from.b) / (1 - from.b), 0.f, 1.f);
            const Color plain = from.lighter(tint);
            // Red and green then have to agree with that tint. A total difference up to 0.05
            // counts as skin, from 0.2 on as something else, and between them the colour is
            // blended, which keeps the cheeks' soft edge.
            const float likeness = 1 - ramp(std::abs(c.r - plain.r) + std::abs(c.g - plain.g), 0.05f, 0.2f);
            // Vertices with less blue than the skin, and nearly white ones with a tint of 0.7 or
            // more, keep their colour.
            if (c.b > from.b - 0.02f && tint < 0.7f) c = c.mix(to.lighter(tint), likeness);
        }
    for (Node& child : node.children) recolour(child, from, to);
}

/// The boy's figure in a colour that no contestant has.
void host(Model& m) {
    // Only the nodes are taken over, so the host gets its clips here, and the recolouring works on
    // this model's own root.
    m.root = build(kBoy).root;
    recolour(m.root, kBoySkin, 0xA6DE6E);
    hostClips(m);
}

void contestantClips(Model& m) {
    m.loop("speak_backwards", 2.4f)
        .hold(tumble(0, -70) + lean(0, -30) + look(-8, -40) + arm(Left, 35, 20, 35, 20))
        .motion([](float t) { return look(4 * wave(t, 0.6f)) + arm(Left, 10 * wave(t, 1.2f)); })
        .motion(breathing(1.2f));
    // The lift runs from 0 to 0.12, so the hopping never goes below the floor.
    m.loop("quiz_waiting", 1).hold(arm(Right, 88, 5, 0, 20) + look(-8)).motion([](float t) {
        return lift(0.06f + 0.06f * wave(t, 0.5f)) + arm(Right, 0, 0, 0, 18 * wave(t, 0.5f, 0.2f)) +
               feelers(12 * wave(t, 0.5f, 0.3f));
    });
    // Linear easing moves the gaze evenly across the line, 36 degrees in 1.6 s.
    m.clip("read_up_lefttoright", 2)
        .keys({{0, {}}, {0.15, look(-14, -18)}, {1.75, look(-14, 18), Ease::Linear}, {2, {}}});
}

/// Arms down and arms up are two shapes, of which one is shrunk away inside the other.
void fan(Model& m, int seed) {
    // Must not be zero, since the clips divide by it to bring the shrunken shape back.
    constexpr float kAway = 0.01f;
    Node& body = m.child("fan", {0, 0, 0}, {0, 180, 0});
    body.child("calm") += kit::crowdPux(seed, false);
    body.child("cheering").size(kAway) += kit::crowdPux(seed, true);
    // A clip's scale multiplies the node's own: calm goes from 1 to 0.01, and cheering from 0.01
    // to 1. Both have to change together, or two figures or none would show.
    const auto armsUp = [](float weight) { return (scale("calm", kAway) + scale("cheering", 1 / kAway)) * weight; };
    m.loop("idle", 3).motion([](float t) { return turn("fan", {0, 9 * wave(t, 3), 3 * wave(t, 1.5f)}); });
    // The hop is back on the ground at 0.4 s with the arms still up, the pose that the applause
    // loop also holds.
    m.clip("applause_start", 0.4f).hold(armsUp(1)).motion([](float t) {
        return shift("fan", {0, 0.4f * hop(t, 0, 0.4f), 0});
    });
    m.loop("applause_loop", 1).hold(armsUp(1)).motion([](float t) {
        return shift("fan", {0, 0.12f + 0.12f * wave(t, 0.5f, 0.25f), 0}) + turn("fan", {0, 0, 7 * wave(t, 1)});
    });
}

BLORVY_MODELS {
    define("tuxedo_outfit/tuxedo_outfit", tuxedo);
    define("gameshow/host", host);
    extend({kBoy, kGirl}, contestantClips);
    for (int seed = 0; seed < 5; ++seed)
        define("gameshow/fan" + std::to_string(seed), [seed](Model& m) { fan(m, seed + 3); });
}

} // namespace
} // namespace blorvy::models
