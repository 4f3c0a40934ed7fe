/*
 * Makes the dog's clips by adding up small poses, each of which turns, shifts or scales joints by
 * name. A clip lays keys, a held pose and layers that are functions of time over one another. The
 * clips made by `sitting` hold `seated()` underneath, so an empty key there means sitting still,
 * while in the moves it means standing at rest. Loops use layers whose periods fit a whole number
 * of times into the clip, or the end would not meet the start.
 */
#include "bake/models/cast/dog.h"
#include "bake/models/cast/face.h"

namespace blorvy::models::dog {
namespace {

std::string sided(const char* joint, Side side) {
    return joint + std::string(side == Left ? "_l" : "_r");
}

// Stretches the wag so that a whole number of them fills the clip, each as near to half a second
// as that allows: 1.8 s gives 3.6, rounded to 4 wags of 0.45 s. A clip shorter than a quarter of a
// second would round to zero wags and divide by zero.
Clip& sitting(Model& m, const std::string& name, float seconds, Wrap wrap = Wrap::Once) {
    return m.clip(name, seconds, wrap).hold(seated()).motion(wagging(seconds / std::round(seconds / 0.5f)));
}

// The periods 0.5, 1 and 2 all repeat after 2 seconds, so a looping clip that uses this must last
// a multiple of 2.
Pose panting(float t) {
    return jaw(0.22f + 0.08f * wave(t, 0.5f)) + scale("dog_body", 1 + 0.008f * wave(t, 1)) + ears(3 * wave(t, 2));
}

void addSitting(Model& m) {
    sitting(m, "idle", 4, Wrap::Loop).motion(panting).motion([](float t) {
        return look(0, 8 * wave(t, 4), 6 * wave(t, 4, 0.15f));
    });
    sitting(m, "talks", 2, Wrap::Loop).motion([](float t) {
        return jaw(0.42f + 0.38f * wave(t, 0.25f)) + look(4 * wave(t, 0.5f), 7 * wave(t, 2), 5 * wave(t, 1)) +
               ears(8 + 8 * wave(t, 0.5f, 0.2f));
    });
    // The same pose at two keys in a row makes a hold, here from 0.45 to 1 and from 1.5 to 2.
    const Pose curious = look(-4, 24, 18) + ear(Right, 35), other = look(-4, -24, -18) + ear(Left, 35);
    sitting(m, "sitlook", 2.5f)
        .keys({{0, {}}, {0.45, curious, Ease::Back}, {1, curious}, {1.5, other, Ease::Back}, {2, other}, {2.5, {}}});
    const Pose skyward = look(-24, -25) + ears(15, 15) + jaw(0.4f);
    sitting(m, "lookletter", 2.5f).keys({{0, {}}, {0.5, skyward, Ease::Back}, {1.9, skyward + look(0, 50)}, {2.5, {}}});
    const Pose itchy = look(8, 15, -24) + hindLeg(Right, 55, 25) + tumble(0, 0, -7);
    // The layer adds to the keys: the hind leg is held at 55 and the scratching swings it by 18
    // either way, between 37 and 73. Multiplying by `on` keeps the scratching out of the way in
    // and out.
    sitting(m, "ear", 1.8f).keys({{0, {}}, {0.3, itchy}, {1.4, itchy}, {1.8, {}, Ease::Back}}).motion([](float t) {
        const float on = during(t, 0.2f, 1.5f), scratch = wave(t, 0.2f);
        return (hindLeg(Right, 18 * scratch) + ear(Right, 30 + 24 * scratch) + look(0, 0, 2 * scratch)) * on +
               eyesShut(on);
    });

    // The bark is heard at frame 6.
    const Pose inhale = look(9) + ears(-5), bark = look(-20) + jaw(1) + ears(48, 12) + tumble(6) + lift(0.05f);
    sitting(m, "smallbark", 0.7f).keys({{0, {}}, {0.1, inhale}, {0.22, bark, Ease::Out}, {0.7, {}, Ease::Back}});
    // Scaling the bark also scales its lift and jaw: the dog rises 0.05 * 1.2 + 0.2 = 0.26, and
    // the jaw turns 38.4 degrees, past the 32 of `jaw(1)`.
    const Pose big = bark * 1.2f + lift(0.2f) + legs(35, 0) + ears(30);
    sitting(m, "powerbark", 1.2f)
        .keys({{0, {}}, {0.1, inhale}, {0.24, big, Ease::Out}, {0.48, inhale}, {0.64, big, Ease::Out}, {1.2, {}}});
    const Pose paw = frontLeg(Right, 85, 22) + look(0, 0, 12) + jaw(0.4f);
    sitting(m, "wave", 1.6f).keys({{0, {}}, {0.35, paw, Ease::Back}, {1.2, paw}, {1.6, {}}}).motion([](float t) {
        return frontLeg(Right, 18 * wave(t, 0.35f)) * during(t, 0.3f, 1.3f);
    });
}

void addMoves(Model& m) {
    m.loop("stand", 2).motion(panting).motion(wagging(0.5f));
    // Ends on the pose that the sitting clips hold, so one of them can take over without a jump.
    m.clip("sitdown", 0.5f).keys({{0, {}}, {0.5, seated()}}).motion([](float t) { return ears(25 * hop(t, 0, 0.5f)); });
    m.loop("run", 0.45f).motion(galloping(0.45f));
    m.loop("walk", 0.7f).motion(wagging(0.35f)).motion([](float t) {
        // Diagonal legs swing together, left front with right hind, and the other two swing
        // against them. The body bobs at half the period, once for each step.
        const float swing = 28 * wave(t, 0.7f);
        return frontLeg(Left, swing) + hindLeg(Right, swing) + frontLeg(Right, -swing) + hindLeg(Left, -swing) +
               lift(-0.02f - 0.02f * wave(t, 0.35f, 0.25f)) + look(0, 0, swing / 8) + ears(8 + 8 * wave(t, 0.35f)) +
               jaw(0.25f);
    });

    const Pose low = lift(-0.1f) + legs(35, 35) + look(8), flying = legs(55, -50) + ears(70, 20) + jaw(0.6f);
    // The nose goes up at take-off and down before landing. The height is a layer of its own that
    // runs from 0.17 to 0.75, between the two low keys at 0.15 and 0.8.
    m.clip("jump", 1)
        .keys({{0, {}},
               {0.15, low},
               {0.35, flying + tumble(-22)},
               {0.68, flying * 0.6f + tumble(16)},
               {0.8, low},
               {1, {}, Ease::Back}})
        .motion([](float t) { return lift(0.8f * hop(t, 0.17f, 0.75f)); });
    // Starts sitting but ends standing. The turn stops at -360 degrees, which looks the same as no
    // turn, so the last key can be the plain rest pose. Flight and turn share the start 0.24 and
    // the end 1; move them together.
    m.clip("backflip", 1.3f)
        .keys({{0, seated()},
               {0.22, low},
               {0.45, flying},
               {0.75, legs(-35, 45) + ears(80)},
               {0.95, ears(60)},
               {1.07, low},
               {1.3, {}, Ease::Back}})
        .motion([](float t) { return lift(1.3f * hop(t, 0.24f, 1)) + tumble(-360 * ramp(t, 0.24f, 1)); });
    m.loop("happy", 1).hold(upright() + jaw(0.6f) + eyesShut()).motion(wagging(0.25f)).motion([](float t) {
        return lift(0.09f + 0.09f * wave(t, 0.5f)) + frontLeg(Left, 22 * wave(t, 0.5f)) +
               frontLeg(Right, -22 * wave(t, 0.5f)) + ears(28 + 24 * wave(t, 0.5f, 0.25f)) + look(0, 0, 8 * wave(t, 1));
    });
}

} // namespace

// The shadow is not a child of the body and needs its own shift, without the height.
Pose travel(Vec3 offset) {
    return shift("dog_body", offset) + shift("dog_shadow", {offset.x, 0, offset.z});
}

Pose tumble(float forward, float right, float roll) {
    return turn("dog_body", {forward, right, roll});
}

Pose look(float down, float right, float tilt) {
    return turn("dog_head", {down, right, tilt});
}

// Legs hang along -y, where a positive turn about x swings them backwards, hence the minus.
// Multiplying by `side` makes a positive `out` lead away from the body on both sides.
Pose frontLeg(Side side, float forward, float out) {
    return turn(sided("dog_front", side), {-forward, 0, side * out});
}

Pose hindLeg(Side side, float forward, float out) {
    return turn(sided("dog_hind", side), {-forward, 0, side * out});
}

Pose legs(float frontForward, float hindForward) {
    return frontLeg(Left, frontForward) + frontLeg(Right, frontForward) + hindLeg(Left, hindForward) +
           hindLeg(Right, hindForward);
}

Pose ear(Side side, float out, float back) {
    return turn(sided("dog_ear", side), {back, 0, side * out});
}

Pose ears(float out, float back) {
    return ear(Left, out, back) + ear(Right, out, back);
}

Pose jaw(float open) {
    return turn("dog_jaw", {32 * open, 0, 0});
}

Pose eyesShut(float weight) {
    return shutEyes(weight, "dog_");
}

// The body tips back by 38 and the other joints make up for it. The head comes down 35 and ends
// nearly level; the front legs turn back 33 and stand 5 degrees from upright; the hind legs add 47
// to the 38 and lie almost flat, pointing forward. A change to the tumble needs a change to all
// three.
Pose seated() {
    Pose pose =
        lift(-0.16f) + tumble(-38) + look(35) + shift("dog_head", {0, -0.02f, 0.06f}) + turn("dog_tail", {15, 0, 0});
    for (Side side : {Left, Right})
        pose += frontLeg(side, -33) + shift(sided("dog_front", side), {0, -0.06f, 0.02f}) + hindLeg(side, 47, 28) +
                shift(sided("dog_hind", side), {side * 0.03f, 0, 0});
    return pose;
}

// Here the hind legs turn back by the same 68 degrees that the body tips, so they stay upright
// under it.
Pose upright() {
    return lift(0.18f) + tumble(-68) + look(62) + shift("dog_head", {0, -0.08f, 0.1f}) + legs(5, -68) +
           turn("dog_tail", {35, 0, 0});
}

Clip::Layer wagging(float period, float degrees) {
    return [=](float t) { return turn("dog_tail", {0, 0, degrees * wave(t, period)}); };
}

Clip::Layer galloping(float period) {
    return [=](float t) {
        // The head takes back 70 percent of the body's pitch: at 9 degrees it turns 6.3 the other
        // way and keeps 2.7. Front and hind legs swing in opposite directions, so the dog
        // stretches and gathers, and the right legs run 0.08 of a cycle apart from the left.
        const float pitch = 9 * wave(t, period, 0.3f);
        return lift(0.07f + 0.09f * wave(t, period, 0.05f)) + tumble(pitch) + look(-pitch * 0.7f) + jaw(0.5f) +
               frontLeg(Left, 8 + 52 * wave(t, period)) + frontLeg(Right, 8 + 52 * wave(t, period, 0.08f)) +
               hindLeg(Left, -8 - 50 * wave(t, period)) + hindLeg(Right, -8 - 50 * wave(t, period, 0.08f)) +
               ears(32 + 24 * wave(t, period, 0.3f), 38) + turn("dog_tail", {-25 + 2 * pitch, 0, 0});
    };
}

void addEverydayClips(Model& m) {
    addSitting(m);
    addMoves(m);
}

} // namespace blorvy::models::dog
