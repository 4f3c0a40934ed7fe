// The studio's dances, all at two beats a second like the songs.

#include "bake/models/cast/dog.h"
#include "bake/models/cast/pux.h"

namespace blorvy::models {
namespace {

// A bar lasts two seconds. The bar-long loops below are seamless because the waves in them have
// periods that divide it.
constexpr float kBeat = 0.5f, kBar = 4 * kBeat;

/// 0 on the beat, 1 between two.
float bounce(float t) {
    // The wave crosses zero on each beat and abs turns both halves into rises: 0 at t = 0 and 0.5,
    // 1 at 0.25 and 0.75.
    return std::abs(wave(t, 2 * kBeat));
}
/// To one side on a beat, to the other on the next.
float sway(float t) {
    // The shift of a quarter second, a quarter of the period, puts the extremes on the beats,
    // where snap has its crossings.
    return wave(t, 2 * kBeat, -0.25f);
}
/// The same, snapping across and waiting.
float snap(float t, float period = 2 * kBeat) {
    // tanh flattens the tops: a wave of 0.5 already gives 0.91 and a full one 0.995.
    return std::tanh(3 * wave(t, period));
}
float up(float value) {
    // Lets one signed value drive two limbs, since up(x) and up(-x) are never both above 0.
    return std::max(0.f, value);
}

void addDogDances(Model& m) {
    using namespace dog;
    // Each dance gets the upright stance, the wag and this ear motion, so ears set by the moves
    // come on top.
    const auto dance = [&m](const char* name, Clip::Layer moves) {
        m.loop(name, kBar).hold(upright()).motion(wagging(kBeat / 2)).motion(std::move(moves)).motion([](float t) {
            return ears(22 + 18 * wave(t, kBeat, 0.2f));
        });
    };
    const auto paws = [](float left, float right, float out = 15) {
        return frontLeg(Left, left, out) + frontLeg(Right, right, out);
    };
    // A positive side lifts the left leg, a negative one the right. Side 0.5 and height 18 give
    // the left 9 and 7.5 and the right nothing.
    const auto kicks = [](float side, float height) {
        return hindLeg(Left, height * up(side), 15 * up(side)) + hindLeg(Right, height * up(-side), 15 * up(-side));
    };
    const auto aside = [](float x) { return travel({x, 0, 0}); };

    // The moves copy the helpers they capture, so they do not depend on this function's locals
    // once it has returned.
    dance("dance", [=](float t) { return lift(0.08f * bounce(t)) + paws(25 * sway(t), -25 * sway(t)); });
    dance("dance_beat", [=](float t) {
        return lift(0.1f * bounce(t)) + look(8 - 14 * bounce(t)) + paws(30 * bounce(t), 30 * bounce(t));
    });
    dance("dance_mini", [=](float t) {
        return aside(0.1f * sway(t)) + look(0, 0, 12 * sway(t)) + paws(30 * sway(t), -30 * sway(t)) +
               kicks(sway(t), 18);
    });
    dance("dance_sing", [=](float t) {
        const float slow = wave(t, kBar);
        return aside(0.14f * slow) + look(-10, 10 * slow, -12 * slow) + frontLeg(Left, 35, 45 + 25 * slow) +
               frontLeg(Right, 35, 45 - 25 * slow) + lift(0.04f * bounce(t));
    });
    dance("dance_wild", [=](float t) {
        return lift(0.3f * bounce(t)) + paws(55 * bounce(t), 55 * bounce(t), 45) + ears(35 * bounce(t)) +
               tumble(0, 22 * sway(t)) + kicks(snap(t), 30);
    });
    dance("dance_wild2", [=](float t) {
        // A whole turn ends looking as it began, so the loop closes although the angle stops at
        // 360 and not at 0.
        return tumble(0, 360 * ramp(t, 1.1f, kBar)) + lift(0.15f * bounce(t) + 0.3f * hop(t, 1.1f, kBar)) +
               paws(30, 30, 55) + ears(40 * during(t, 1.1f, kBar));
    });
    dance("dog_dance_boyband", [=](float t) {
        const float side = snap(t, kBar);
        return aside(0.22f * side) + paws(70 * up(-side), 70 * up(side), 35) + look(0, 16 * side) +
               lift(0.06f * bounce(t));
    });
    dance("dog_dance_cotton", [=](float t) {
        return kicks(wave(t, 2 * kBeat), 60) + lift(0.14f * bounce(t)) + paws(-25, -25, 30) + look(0, 0, 9 * sway(t));
    });
    dance("dog_dance_shuffle_base", [=](float t) {
        const float run = wave(t, kBeat);
        // Opposite limbs go together: while run is positive the left hind leg kicks and the right
        // paw gets the positive angle.
        return kicks(run, 35) + paws(-35 * run, 35 * run) + lift(0.05f * bounce(t));
    });
    dance("dog_dance_shuffle_kick", [=](float t) {
        return kicks(wave(t, kBar), 70 * bounce(t)) + aside(0.15f * wave(t, kBar)) + paws(20, 20, 20 + 35 * bounce(t));
    });
    dance("dog_dance_tipitopi", [=](float t) {
        return lift(0.08f + 0.04f * wave(t, kBeat / 2)) + kicks(wave(t, kBeat), 16) + paws(65, 65, 30) +
               tumble(0, 35 * wave(t, kBar));
    });
    // The travel and the paws' roles swap with side; the tumble, look and kicks are the same in
    // both.
    for (Side side : {Left, Right})
        dance(side == Left ? "dog_dance_shuffleA" : "dog_dance_shuffleB", [=](float t) {
            return aside(0.28f * side * wave(t, kBar)) + tumble(0, 24 * sway(t)) + look(0, -18 * sway(t)) +
                   frontLeg(side, 65, 35) + frontLeg(-side, 30 * sway(t), 15) + kicks(wave(t, kBeat), 22);
        });
    dance("dog_dance_vstep", [=](float t) {
        // Goes between 0 and 1 once a bar. It scales the side step as well, so the dog is in the
        // middle at 0 and up to 0.16 to a side at 1, which draws a V on the floor.
        const float forward = 0.5f + 0.5f * wave(t, kBar, 0.25f);
        return travel({0.16f * snap(t) * forward, 0.07f * bounce(t), 0.4f * forward}) + kicks(snap(t), 25) +
               paws(55 * forward, 55 * forward, 15 + 35 * forward);
    });

    // Played on top of a dance, as movements since their first frame.
    m.clip("singopen", 0.1f, Wrap::Clamp).keys({{0, jaw(0)}, {0.1, jaw(0.95f), Ease::Out}});
    m.clip("singclose", 0.1f, Wrap::Clamp).keys({{0, jaw(0)}, {0.1, jaw(0.03f)}});
    // The ramp makes the first frame jaw(0), from which the movement is measured. After 0.07
    // seconds the jaw stays between 0.53 and 0.97.
    m.clip("singshake", 2, Wrap::Clamp).motion([](float t) {
        return jaw(ramp(t, 0, 0.07f) * (0.75f + 0.22f * wave(t, 0.2f)));
    });
}

void addPuxDances(Model& m) {
    using namespace pux;
    const auto dance = [&m](const char* name, Clip::Layer moves) {
        // Plays once over two bars, unlike the dog's loops. The fade multiplies the whole sum,
        // feelers included, so each dance starts and ends in the rest pose.
        m.clip(name, 2 * kBar).motion([moves = std::move(moves)](float t) {
            return (moves(t) + feelers(14 * wave(t, kBeat), 12)) * during(t, 0, 2 * kBar, 0.25f);
        });
    };
    dance("victory_dance_a", [](float t) {
        const float side = snap(t);
        // The arms trade places: with side at 1 the right is out by 105 and the left by 5.
        return crouch(30 - 22 * bounce(t)) + travel({0.1f * side, 0, 0}) + lean(0, 0, 8 * side) +
               arm(Right, 55 + 50 * side, 15) + arm(Left, 55 - 50 * side, 15) + look(-5, 12 * side);
    });
    dance("victory_dance_b", [](float t) {
        return tumble(0, 28 * wave(t, kBeat)) + lean(6, -38 * wave(t, kBeat)) + crouch(30 + 22 * wave(t, kBar)) +
               arms(40, 25, 70);
    });
    dance("victory_dance_c", [](float t) {
        const float high = bounce(t);
        return lift(0.28f * high) + crouch(30 * (1 - high)) + arms(25 + 80 * high) + legs(0, 0, 20 * high);
    });
    dance("victory_dance_d", [](float t) {
        const float step = wave(t, 2 * kBeat);
        return travel({0.22f * wave(t, kBar), 0.06f * bounce(t), 0}) + leg(Left, 60 * up(step), 70 * up(step)) +
               leg(Right, 60 * up(-step), 70 * up(-step)) + arms(5 + 40 * bounce(t), 70, 25) + look(0, 0, 9 * step);
    });
}

void addFleaMoves(Model& m) {
    m.clip("waving", 1).motion([](float t) {
        // The weight covers the fixed tilt of 18 degrees too, so the flea starts and ends upright.
        return turn("flea_body", Vec3(0, 25 * wave(t, 0.33f), 18) * during(t, 0, 1));
    });
    m.loop("dance2", kBar).motion([](float t) {
        return shift("flea_body", {0, 0.3f * bounce(t), 0}) + turn("flea_body", {0, 40 * sway(t), 0});
    });
}

} // namespace

BLORVY_MODELS {
    extend({dog::kModel}, addDogDances);
    extend({pux::kBoy, pux::kGirl}, addPuxDances);
    extend({"films/flea"}, addFleaMoves);
}

} // namespace blorvy::models
