/*
 * Defines the poses of the pux rig and builds from them the clips that the boy, the girl and the
 * coach have in common. The pose functions turn words such as forward and out into turns of named
 * joints, and poses add up. `gesture` and `leap` are patterns for clips that leave the rest pose
 * and return to it, and give back the clip so that the caller can lay more motion on it. Loops
 * rely on layers whose periods divide the length of the clip, so that the end meets the start.
 */
#include "bake/models/cast/face.h"
#include "bake/models/cast/pux.h"

#include <algorithm>

namespace blorvy::models::pux {
namespace {

std::string sided(const char* joint, Side side) {
    return joint + std::string(side == Left ? "_l" : "_r");
}

/// Goes into a pose with a little overshoot, holds it, and comes back.
Clip& gesture(Model& m, const std::string& name, float seconds, const Pose& pose) {
    // The hold runs from 0.35 to `seconds` - 0.4, so a gesture must last longer than 0.75 s or the
    // keys get out of order. The shortest here, "nod" with 1.1, holds until 0.7. One breath fills
    // the whole clip, so the layer also ends where it began.
    return m.clip(name, seconds)
        .keys({{0, {}}, {0.35, pose, Ease::Back}, {seconds - 0.4, pose}, {seconds, {}}})
        .motion(breathing(seconds));
}

/// Wind-up, flight and a springy landing.
Clip& leap(Model& m, const std::string& name, float seconds, float height, const Pose& inAir) {
    // The keys only shape the body; the height comes from the layer, from `off` to `down`. A jump
    // of 1.15 s leaves at 0.24, peaks at 0.495, lands at 0.75 and is squashed at 0.85. With 0.8 s
    // or less the key for the peak would no longer follow the one at 0.32.
    const Pose low = crouch(48) + lean(14) + arms(0, -35, 15) + squash(0.07f);
    const float off = 0.24f, down = seconds - 0.4f;
    return m.clip(name, seconds)
        .keys({{0, {}},
               {0.18, low + feelers(18)},
               {off + 0.08, inAir * 0.6f + squash(-0.1f) + feelers(-10, 35), Ease::Out},
               {(off + down) / 2, inAir},
               {down, arms(55) + feelers(0, -18)},
               {down + 0.1, crouch(42) + squash(0.1f) + arms(25, 15) + feelers(20, 35), Ease::Out},
               {seconds, {}, Ease::Back}})
        .motion([=](float t) { return lift(height * hop(t, off, down)); });
}

void addTalking(Model& m) {
    const auto chatter = [](float t) { return look(3.5f * wave(t, 0.6f), 5 * wave(t, 2.4f), 3 * wave(t, 2.4f, 0.3f)); };
    const Pose near = arms(4, 12, 30), wide = arms(22, 22, 45, 20);
    // Begins and ends with the arms near the body, as it loops. The numbered talks below are
    // played once and so begin and end at rest.
    m.loop("talk", 2.4f)
        .keys({{0, near}, {0.6, near}, {1.05, wide, Ease::Back}, {1.9, wide}, {2.4, near, Ease::Back}})
        .motion(chatter)
        .motion(breathing(1.2f));
    const auto talk = [&](const char* name, const Pose& first, const Pose& second) {
        m.clip(name, 2.4f)
            .keys(
                {{0, {}}, {0.4, first, Ease::Back}, {0.8, first}, {1.25, second, Ease::Back}, {1.9, second}, {2.4, {}}})
            .motion(chatter)
            .motion(breathing(1.2f));
    };
    talk("talk0", arm(Right, 10, 25, 60) + lean(2, -6), arm(Right, 42, 25, 25, 30) + lean(0, 7));
    talk("talk1", arms(0, 28, 55) + lean(4), arms(38, 20, 25, 35) + lean(-3) + feelers(0, 12));
    talk("talk2", arm(Left, 55, 25, 10, 65) + look(0, 0, -5), arm(Left, 10, 30, 50) + arm(Right, 20, 15, 35));
}

void addGestures(Model& m) {
    // The wagging fades in and out around the hold, from 0.25 to 1.5, and swings the forearm 26
    // degrees about the raised pose.
    gesture(m, "wave", 1.8f, arm(Right, 68, 15, 0, 35) + look(0, 0, 9) + lean(0, 0, 6)).motion([](float t) {
        return arm(Right, 7 * wave(t, 0.4f), 0, 0, 26 * wave(t, 0.4f, 0.12f)) * during(t, 0.25f, 1.5f);
    });
    gesture(m, "point", 1.6f, arm(Right, 55, 40) + lean(2, 14) + look(-3, 22) + feelers(12));
    gesture(m, "think", 2,
            arm(Right, -30, 62, 85) + arm(Left, -12, 25, 60) + look(-10, -12, 9) + turn("feeler_l", {25, 0, 30}));
    gesture(m, "sad", 2, look(17) + lean(8) + arms(-9, 8) + crouch(10) + feelers(22, 34));
    gesture(m, "shrug", 1.4f, arms(28, 10, 40, 55) + look(0, 0, 11) + feelers(0, 25) + squash(0.04f));
    // The held pose is empty, so the layer alone moves the head.
    gesture(m, "nod", 1.1f, {}).motion([](float t) {
        return (look(14 * wave(t, 0.5f)) + feelers(18 * wave(t, 0.5f, 0.2f))) * during(t, 0, 1.1f);
    });
    gesture(m, "shake", 1.2f, {}).motion([](float t) { return look(3, 22 * wave(t, 0.5f)) * during(t, 0, 1.2f); });
    // A negative `out` brings the arms together in front. The layer swings them by 17 around -30,
    // between -47 and -13. The crouch stays between 3 and 21, so the knees never bend backwards.
    gesture(m, "clap", 1.8f, arms(-30, 78, 14) + look(-5)).motion([](float t) {
        const float on = during(t, 0.2f, 1.55f);
        return (arms(17 * wave(t, 0.33f)) + crouch(12 + 9 * wave(t, 0.33f))) * on + eyesShut(on);
    });
    gesture(m, "cheer", 1.8f, arms(82, 12, 0, 25) + look(-9)).motion([](float t) {
        const float on = during(t, 0.15f, 1.55f), beat = wave(t, 0.45f);
        return (arms(10 * beat) + lift(0.07f + 0.07f * beat) + feelers(0, 20 * wave(t, 0.45f, 0.3f))) * on +
               eyesShut(on);
    });
}

void addMoves(Model& m) {
    m.loop("walk", 0.8f).motion(striding(0.8f, 0.5f));
    m.loop("run", 0.5f).motion(striding(0.5f, 1));
    leap(m, "jump", 1.15f, 0.75f, arms(70, 15) + legs(22, 50));
    for (const char* name : {"happy", "happyjumpA"})
        leap(m, name, 1.3f, 0.8f, arms(85, 10, 0, 20) + legs(5, 35, 28) + look(-12)).motion([](float t) {
            return eyesShut(during(t, 0.2f, 1.2f));
        });
    // The turn lasts as long as the flight: from 0.24 to 1, which is the length of 1.4 less 0.4.
    // Change the length and the ramp must change too, or the figure lands still turning. The final
    // -360 degrees looks like the rest pose.
    leap(m, "backflip", 1.4f, 1.35f, legs(75, 100) + arms(10, 50, 50) + lean(12)).motion([](float t) {
        return tumble(-360 * ramp(t, 0.24f, 1));
    });
    // The periods 0.4, 0.8 and 1.6 all fit into the loop. The arms take the sway with opposite
    // signs, so one rises to 80 while the other sinks to 10.
    m.loop("dance", 1.6f).motion([](float t) {
        const float sway = wave(t, 0.8f), beat = wave(t, 0.4f, 0.25f);
        return travel({0.08f * sway, 0, 0}) + tumble(0, 18 * wave(t, 1.6f)) + crouch(24 + 15 * beat) +
               lean(0, 0, 7 * sway) + look(0, 0, 8 * wave(t, 0.8f, 0.1f)) + arm(Right, 45 + 35 * sway, 20, 30, 25) +
               arm(Left, 45 - 35 * sway, 20, 30, 25) + feelers(14 * beat, 12);
    });

    const Pose sitting = seated() + arms(0, 22, 25);
    // Clamping keeps the last pose after the end. "sitidle" holds that same pose, so it can follow
    // without a jump.
    m.clip("sit", 0.7f, Wrap::Clamp).keys({{0, {}}, {0.25, crouch(50) + lean(15) + arms(20, 30)}, {0.7, sitting}});
    m.loop("sitidle", 3).hold(sitting).motion(breathing(3)).motion([](float t) {
        return turn("foot_l", {14 * wave(t, 1), 0, 0}) + turn("foot_r", {-14 * wave(t, 1), 0, 0}) +
               look(0, 8 * wave(t, 3));
    });
}

void addBackpack(Model& m) {
    const Pose holding = shift("pack", {0, -0.08f, 0.95f}) + arms(-18, 62, 12) + look(8);
    // The way from back to front leads past the right side. The pack rests at z = -0.24 and stops
    // at x = 0.65 before it reaches z = 0.71; without this key it would pass through the body.
    const Pose swinging = shift("pack", {0.65f, 0, 0.4f}) + turn("pack", {0, -40, 0}) + arm(Right, 45, 10, 20) +
                          lean(0, 18) + look(8, 30);
    m.clip("backpacktake", 1.3f)
        .keys({{0, {}},
               {0.4, arm(Right, 5, -55, 15) + lean(0, 25) + look(5, 35)},
               {0.8, swinging},
               {1.3, holding, Ease::Back}});
    // Holds the pose that "backpacktake" ends with, so it can follow directly. The knees
    // straighten as the pack jolts up.
    m.loop("backpackshake", 0.9f).hold(holding).motion([](float t) {
        const float jolt = wave(t, 0.3f);
        return shift("pack", {0, 0.06f * jolt, 0}) + turn("pack", {0, 0, 9 * wave(t, 0.9f)}) + arms(0, 10 * jolt) +
               crouch(14 - 8 * jolt) + feelers(12 * wave(t, 0.3f, 0.25f));
    });
}

} // namespace

Pose travel(Vec3 offset) {
    return shift("Bip01", offset) + shift("shadow", {offset.x, 0, offset.z});
}

Pose tumble(float forward, float right, float roll) {
    return turn("Bip01", {forward, right, roll});
}

Pose lean(float forward, float right, float roll) {
    return turn("chest", {forward, right, roll});
}

Pose look(float down, float right, float tilt) {
    return turn("head", {down, right, tilt});
}

// The arm hangs along -y, so a negative turn about x brings it forward. The forearm turns within
// the arm's frame, and its bend adds to the arm's.
Pose arm(Side side, float out, float forward, float elbow, float elbowOut) {
    return turn(sided("arm", side), {-forward, 0, side * out}) +
           turn(sided("forearm", side), {-elbow, 0, side * elbowOut});
}

Pose arms(float out, float forward, float elbow, float elbowOut) {
    return arm(Left, out, forward, elbow, elbowOut) + arm(Right, out, forward, elbow, elbowOut);
}

// The knee turns the other way from the thigh, so a positive value folds the shin backwards.
Pose leg(Side side, float forward, float knee, float out) {
    return turn(sided("thigh", side), {-forward, 0, side * out}) + turn(sided("shin", side), {knee, 0, 0});
}

Pose legs(float forward, float knee, float out) {
    return leg(Left, forward, knee, out) + leg(Right, forward, knee, out);
}

// Thigh, shin and foot turn by -d, 2d and -d, which adds up to nothing, so the foot stays level
// and under the hip. Thigh and shin are 0.175 long each, so the hips must sink by 0.35 * (1 - cos
// d): 0.175 at 60 degrees. New leg lengths need a new factor.
Pose crouch(float degrees) {
    return legs(degrees, 2 * degrees) + turn("foot_l", {-degrees, 0, 0}) + turn("foot_r", {-degrees, 0, 0}) +
           lift(-0.35f * (1 - cosDeg(degrees)));
}

// The sides grow by 0.6 of what the height loses, which roughly keeps the volume: 0.1 gives 1.06 *
// 1.06 * 0.9, about 1.01. Head and arms hang from the chest and are scaled with it.
Pose squash(float amount) {
    return scale("chest", {1 + amount * 0.6f, 1 - amount, 1 + amount * 0.6f});
}

// Feelers point up, not down like the limbs, so the signs for `out` are the reverse of those in
// `arm`.
Pose feelers(float forward, float out) {
    return turn("feeler_l", {forward, 0, out}) + turn("feeler_r", {forward, 0, -out});
}

Pose eyesShut(float weight) {
    return shutEyes(weight);
}

Pose seated() {
    // Sets the hips 0.17 above the ground whatever kHipHeight is, with the legs almost level.
    return lift(0.17f - kHipHeight) + legs(84, 6, 12);
}

Clip::Layer breathing(float period) {
    return [period](float t) {
        const float breath = wave(t, period);
        return squash(-0.014f * breath) + arms(2.5f * breath, 0, 3 * breath) +
               feelers(5 * wave(t, period, 0.2f), 4 * wave(t, period, 0.35f));
    };
}

Clip::Layer striding(float period, float vigour) {
    return [=](float t) {
        // `passing` is a quarter of a cycle away from `swing`, so it peaks as the legs pass each
        // other, and `bob` runs twice a cycle, once for each step.
        const float swing = wave(t, period), passing = wave(t, period, -0.25f), bob = wave(t, period / 2, 0.25f);
        // Squaring the vigour tames a walk more than halving would: at 0.5 the body rises by at
        // most 0.03 and leans 2.75 degrees, against 0.12 and 11 in a run.
        Pose pose = lift(vigour * vigour * 0.06f * (1 + bob)) + lean(11 * vigour * vigour, 9 * vigour * swing) +
                    look(-8 * vigour * vigour, -7 * vigour * swing, 2 * swing) +
                    feelers(vigour * (-22 + 13 * wave(t, period / 2, 0.45f)));
        // `side` flips the sign, so the legs alternate and each arm swings against the leg on its
        // side. Cutting `passing` off at zero bends a knee only during its own half of the cycle;
        // at full vigour it goes from 18 up to 80.
        for (Side side : {Left, Right})
            pose += leg(side, vigour * (8 + 50 * side * swing), vigour * (18 + 62 * std::max(0.f, side * passing))) +
                    arm(side, 5, -50 * vigour * side * swing, 70 * vigour);
        return pose;
    };
}

void addEverydayClips(Model& m) {
    // Two breaths fit into one slow look from side to side, and the loop closes after both.
    m.loop("idle", 4.8f).hold(arms(0, 4, 12)).motion(breathing(2.4f)).motion([](float t) {
        return look(0, 7 * wave(t, 4.8f), 3.5f * wave(t, 4.8f, 0.15f)) + lean(0, 0, 1.5f * wave(t, 4.8f));
    });
    addTalking(m);
    addGestures(m);
    addMoves(m);
    addBackpack(m);
}

} // namespace blorvy::models::pux
