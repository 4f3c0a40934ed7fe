/*
 * Builds the story bot as a tree of named nodes and gives it clips that move those nodes by name.
 * addBody makes the base, body and head, and hands the last two to addArms and addFace. addClips
 * adds no shapes: it sums poses from lean, look, arm, arms, bob and eyesShut, which refer to nodes
 * by their strings. Renaming a node therefore means changing the pose function too, and the "pump"
 * clip where it scales nodes directly.
 */
#include "bake/models/cast/story_bot.h"

#include "bake/models/cast/face.h"

namespace blorvy::models::bot {
namespace {

constexpr Color kShell = 0x5CC8F2, kSteel = 0x8C93BD, kGlow = 0x9CFFE4, kScreen = 0x2B2650;

void addFace(Node& head) {
    const Vec3 centre{0, 0.44f, 0.385f};
    head += extrude(roundedRect(1.1f, 0.7f, 0.2f), 0.08f, kPaper, 0.025f).at(0, 0.42f, 0.32f) +
            extrude(roundedRect(0.96f, 0.57f, 0.15f), 0.04f, kScreen).at(0, 0.42f, 0.355f) +
            bump(0.06f, 0.035f, 0.005f, kPink, 10).at(0.35f, 0.31f, 0.378f).pair();
    const Shape eye = extrude(roundedRect(0.17f, 0.24f, 0.08f), 0.01f, kGlow);
    const Shape glint = bump(0.03f, 0.035f, 0.005f, kWhite, 8).at(0.03f, 0.055f, 0.006f);
    // row repeats the eye unmirrored, so the glint sits on the same side of both eyes; pair would
    // mirror it.
    head.child("bot_eyes", centre + Vec3(0, 0.05f, 0)).child("bot_eyes_open") +=
        (eye + glint).at(-0.21f, 0, 0).row(2, {0.42f, 0, 0}).unlit();
    // At rest the shut eyes lie at z = 0.165, inside the head box whose front is at 0.34, so they
    // stay hidden.
    head.child("bot_eyes_shut", centre + Vec3(0, 0, -0.22f)) +=
        tube(arc(0.09f, 10, 170, 5), 0.026f, kGlow, 4).at(0.21f, 0, 0).pair().unlit();
    Outline smile;
    for (Vec3 p : arc(0.12f, 180, 360, 8)) smile.emplace_back(p.x, p.y * 0.6f);
    head.child("bot_mouth", centre + Vec3(0, -0.13f, 0)) += extrude(smile, 0.01f, kGlow).unlit();
}

void addArms(Node& body) {
    for (Side side : {Left, Right}) {
        const std::string end = side == Left ? "_l" : "_r";
        Node& upper = body.child("bot_arm" + end, {side * 0.52f, 0.56f, 0}, {0, 0, side * 24});
        upper += sphere(0.12f, kSun, 10) + rod({0, 0, 0}, {0, -0.27f, 0}, 0.055f, kSteel, 8);
        Node& fore = upper.child("bot_forearm" + end, {0, -0.27f, 0});
        fore += capsule({0, 0, 0}, {0, -0.17f, 0}, 0.075f, kShell, 8, 0.09f);
        // The claw's arc leaves 80 degrees open, centred on straight down.
        fore.child("bot_hand" + end, {0, -0.34f, 0}) += tube(arc(0.09f, -50, 230, 6), 0.045f, kCoral, 6);
    }
}

void addBody(Model& m) {
    m.child("bot_shadow") += shadow(0.85f);
    Node& base = m.child("bot_base");
    // Turned on its side and placed at y = 0.2, which equals its radius, the wheel just touches
    // the floor.
    const Shape wheel = (cylinder(0.2f, 0.16f, 0x4B4878, 12, 0.05f) + cylinder(0.1f, 0.18f, kSun, 8)).turn(0, 0, -90);
    base += box({0.6f, 0.2f, 0.5f}, kSteel, 0.08f).at(0, 0.22f, 0) + wheel.at(0.3f, 0.2f, 0).pair() +
            cylinder(0.14f, 0.4f, kSteel.darker(), 8).at(0, 0.25f, 0);

    Node& body = base.child("bot_body", {0, 0.43f, 0});
    body +=
        box({0.92f, 0.74f, 0.68f}, kShell, 0.16f, 2).at(0, 0.37f, 0) + cylinder(0.13f, 0.2f, kSteel, 8).at(0, 0.7f, 0);
    body += extrude(roundedRect(0.64f, 0.46f, 0.1f), 0.05f, kPaper, 0.015f).at(0, 0.37f, 0.34f) +
            box({0.46f, 0.07f, 0.03f}, kScreen).at(0, 0.25f, 0.36f) +
            extrude(heart(0.085f), 0.04f, kPink).at(0, 0.45f, 0.37f) +
            bump(0.05f, 0.05f, 0.035f, kGo, 8).at(-0.19f, 0.45f, 0.365f) +
            bump(0.05f, 0.05f, 0.035f, kSun, 8).at(0.19f, 0.45f, 0.365f);
    // Holds no shape; it marks a point 0.005 in front of the dark slit above.
    body.child("bot_slot", {0, 0.25f, 0.38f});
    addArms(body);

    Node& head = body.child("bot_head", {0, 0.82f, 0});
    head += box({1.28f, 0.86f, 0.68f}, kShell, 0.2f, 2).at(0, 0.42f, 0) +
            cylinder(0.16f, 0.12f, kCoral, 10, 0.04f).turn(0, 0, -90).at(0.62f, 0.42f, 0).pair();
    addFace(head);
    head.child("bot_funnel", {0, 0.84f, 0}) +=
        lathe({{0.08f, 0}, {0.08f, 0.12f}, {0.16f, 0.24f}, {0.27f, 0.34f}}, kSun, 12) +
        torus(0.27f, 0.035f, kCoral, 12, 5).at(0, 0.35f, 0) + disc(0.26f, kSun.darker(0.4f), 12).at(0, 0.34f, 0);
}

// The motions and keys of one clip add up. In the loops each wave's period divides the length,
// such as 0.5 into 2, or the pose would jump at the seam.
void addClips(Model& m) {
    const auto humming = [](float t) { return bob(0.025f * wave(t, 2)) + arms(4 * wave(t, 2, 0.15f), 6, 18); };
    m.loop("idle", 4).motion(humming).motion([](float t) { return look(0, 8 * wave(t, 4), 3 * wave(t, 4, 0.2f)); });
    const Pose first = arm(Right, 15, 25, 45), second = arm(Left, 25, 20, 35, 25) + lean(0, -7);
    m.loop("talk", 2)
        .motion(humming)
        .keys({{0, first}, {0.5, first}, {0.9, second, Ease::Back}, {1.6, second}, {2, first, Ease::Back}})
        .motion([](float t) { return look(3 * wave(t, 0.5f), 0, 4 * wave(t, 2)); });
    const Pose raised = arm(Right, 70, 10, 0, 45) + look(0, 0, 8);
    m.clip("wave", 1.8f).keys({{0, {}}, {0.35, raised, Ease::Back}, {1.4, raised}, {1.8, {}}}).motion([](float t) {
        return arm(Right, 0, 0, 0, 28 * wave(t, 0.4f)) * during(t, 0.25f, 1.5f);
    });
    m.clip("happy", 1.6f).motion([](float t) {
        // Weights the pose so that it begins and ends at rest; eyesShut takes the weight as its
        // argument instead of being multiplied. The bob's offset keeps it between 0 and 0.16, so
        // the body does not sink.
        const float on = during(t, 0, 1.6f, 0.3f);
        return (arms(85 + 12 * wave(t, 0.4f), 10, 0, 25) + bob(0.08f + 0.08f * wave(t, 0.4f)) +
                look(-6, 0, 7 * wave(t, 0.8f))) *
                   on +
               eyesShut(on);
    });
    m.loop("pump", 0.9f).motion([](float t) {
        // Both have the loop's period but are out of step, so body and funnel do not peak
        // together. At gulp 1 the funnel is 1.4 wide and 0.95 tall, at -1 it is 0.9 wide and 1.25
        // tall.
        const float gulp = wave(t, 0.9f), swell = wave(t, 0.9f, 0.25f);
        return scale("bot_funnel", {1.15f + 0.25f * gulp, 1.1f - 0.15f * gulp, 1.15f + 0.25f * gulp}) +
               scale("bot_body", {1 + 0.05f * swell, 1 - 0.05f * swell, 1 + 0.05f * swell}) + bob(-0.05f * swell) +
               arms(35 + 25 * gulp, 15, 40) + look(-5);
    });
}

} // namespace

Pose lean(float forward, float right, float roll) {
    return turn("bot_body", {forward, right, roll});
}

Pose look(float down, float right, float tilt) {
    return turn("bot_head", {down, right, tilt});
}

Pose arm(Side side, float out, float forward, float elbow, float elbowOut) {
    const std::string end = side == Left ? "_l" : "_r";
    // A turn of -forward about x brings a hanging arm towards +z, and side makes positive out and
    // elbowOut lead away from the body on both sides.
    return turn("bot_arm" + end, {-forward, 0, side * out}) + turn("bot_forearm" + end, {-elbow, 0, side * elbowOut});
}

Pose arms(float out, float forward, float elbow, float elbowOut) {
    return arm(Left, out, forward, elbow, elbowOut) + arm(Right, out, forward, elbow, elbowOut);
}

Pose bob(float height) {
    return shift("bot_body", {0, height, 0});
}

Pose eyesShut(float weight) {
    return shutEyes(weight, "bot_");
}

BLORVY_MODELS {
    define(kModel, [](Model& m) {
        addBody(m);
        addClips(m);
    });
}

} // namespace blorvy::models::bot
