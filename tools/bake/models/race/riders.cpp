// The clips of the pux and the dog in the races and in four square.
#include "bake/models/cast/dog.h"
#include "bake/models/cast/pux.h"

namespace blorvy::models {
namespace {

namespace riding {

using namespace pux;

// The feelers swing 12 either way around -32. In a loop the period must divide the loop's length,
// or they jump at the seam.
Pose inTheWind(float t, float period) {
    return feelers(-32 + 12 * wave(t, period), 8);
}

/// A look back over the shoulder, now and then.
Pose glance(float t) {
    // The turn is shared between body and head. The weight is nothing outside 1 to 3.4 seconds, so
    // the 5 second loops that use it begin and end in their held pose.
    return (lean(0, 45) + look(0, 75, 6)) * during(t, 1, 3.4f, 0.45f);
}

/// From a riding pose into another and back.
Clip& trick(Model& m, const char* name, float seconds, const Pose& base, const Pose& peak) {
    // The keys stay in order only if the clip is longer than 0.55 seconds. The shortest,
    // bicycle_backflip with 0.75, holds its peak from 0.25 to 0.45. The clip is returned so that
    // callers can add motion on top.
    return m.clip(name, seconds).keys({{0, base}, {0.25, peak, Ease::Back}, {seconds - 0.3, peak}, {seconds, base}});
}

// Fades out over the given time, so it should equal the clip's length; the limbs are then back in
// the keyed pose at the end. The length is captured by value because the layer outlives this call.
Clip::Layer flailing(float seconds) {
    return [=](float t) {
        return (arm(Left, 25 * wave(t, 0.4f), 35 * wave(t, 0.4f, 0.25f)) + arm(Right, -25 * wave(t, 0.4f)) +
                look(0, 0, 12 * wave(t, 0.5f)) + feelers(20 * wave(t, 0.4f), 25)) *
               during(t, 0, seconds);
    };
}

// The arms beat twice for each sway of the body. Nothing fades here, so the period has to fit the
// clip a whole number of times.
Clip::Layer waving(float period) {
    return [=](float t) { return arms(12 * wave(t, period / 2)) + lean(0, 0, 7 * wave(t, period)) + eyesShut(); };
}

// Sets only arms, head and feelers. Callers add the legs and the height that suit what is being
// ridden.
const Pose kCheer = arms(85, 10, 0, 20) + look(-8) + feelers(0, 20);

void onTheDog(Model& m) {
    // Poses add up. Peaks with other arms therefore start from astride and not from reins, whose
    // arm angles would be added in. The lift brings the hips down to 0.17 above the model's
    // origin.
    const Pose astride = lift(0.17f - kHipHeight) + legs(35, 35, 48), reins = astride + arms(0, 50, 25) + lean(6);
    m.loop("riding_stand", 5).hold(reins).motion(breathing(2.5f)).motion(glance);
    // The bounce runs between 0 and 0.1, so the rider never sinks below the riding height.
    m.loop("riding_run", 0.45f).hold(reins + arms(14)).motion([](float t) {
        return lift(0.05f + 0.05f * wave(t, 0.45f, 0.2f)) + lean(5 - 7 * wave(t, 0.45f, 0.3f)) + inTheWind(t, 0.45f);
    });
    trick(m, "saddle_jump", 1.5f, reins, astride + kCheer + lift(0.25f) + legs(0, 0, 20));
    // A full turn, done by 0.85 of the 1 second, so the clip ends facing the way it began.
    trick(m, "saddle_twist", 1, reins, astride + arms(65) + lift(0.3f)).motion([](float t) {
        return tumble(0, 360 * ramp(t, 0.05f, 0.85f));
    });
    // Twists are whole turns for the same reason; a half turn would snap back when the next clip
    // starts.
    const std::pair<const char*, float> handstands[] = {
        {"saddle_handturn", 0}, {"saddle_twistturn", 360}, {"saddle_twist2turn", 720}};
    for (const auto& [name, twist] : handstands)
        trick(m, name, 1.5f, reins, astride + kCheer + lift(0.7f)).motion([twist = twist](float t) {
            // Both turns share one ramp, so saddle_twist2turn fits its two twists exactly into one
            // somersault.
            return tumble(360 * ramp(t, 0.1f, 1.3f), twist * ramp(t, 0.1f, 1.3f));
        });
    // Positive values throw the rider forward, negative ones back. They replace the lean of 6 in
    // reins, since the peak is built from astride.
    const std::pair<const char*, float> jolts[] = {{"saddle_suddenstop_turn", -15},
                                                   {"saddle_suddenstop", 20},
                                                   {"saddle_suddenstopc", 35},
                                                   {"saddle_suddenstopd", -30}};
    for (const auto& [name, forward] : jolts)
        trick(m, name, 1.6f, reins, astride + arms(60) + lean(forward)).motion(flailing(1.6f));
    m.loop("riding_walk", 0.7f).hold(reins).motion([](float t) { return lean(0, 0, 4 * wave(t, 0.7f)); });
    // This peak does build on reins, so the lean comes to 6 - 12 = -6, slightly back.
    trick(m, "barkstand", 1, reins, reins + lean(-12) + feelers(-30, 20));
    trick(m, "saddle_stand_idle", 2, reins, reins + look(0, 40));
    trick(m, "saddle_stand_idle2", 2, reins, astride + arms(80) + eyesShut());
    m.clip("saddle_happya", 2).hold(astride + kCheer + lift(0.3f)).motion(waving(1));
    // The absolute value turns one wave of 2 seconds into two hops, which start and end at the
    // held height.
    m.clip("saddle_happyb", 2).hold(astride + kCheer + lift(0.3f)).motion(waving(1)).motion([](float t) {
        return lift(0.4f * std::abs(wave(t, 2)));
    });
}

void onTheBoard(Model& m) {
    // The whole body is turned 62 degrees across the board, and the head 28 back again. Every
    // trick keeps sideOn, so the feet stay across the board.
    const Pose sideOn = tumble(0, 62) + legs(0, 0, 16),
               stance = sideOn + crouch(28) + arms(42, 10) + lean(8) + look(0, -28);
    // The first entry spells out its type and the second takes it over. The sign swaps which way
    // the rider carves first.
    for (const auto& [name, side] : {std::pair{"boardleft", 1.f}, {"boardright", -1.f}})
        m.loop(name, 2.4f).hold(stance).motion([side = side](float t) {
            // One carve fills the loop, while the crouch of 1.2 seconds dips twice in it.
            const float carve = side * wave(t, 2.4f);
            return crouch(8 * wave(t, 1.2f)) + arm(Left, 16 * carve) + arm(Right, -16 * carve) + inTheWind(t, 0.4f);
        });
    trick(m, "boardjump", 1.2f, stance, sideOn + kCheer + crouch(10));
    trick(m, "boardjump2", 1.2f, stance, sideOn + crouch(58) + lean(25) + arm(Left, 80) + arm(Right, 0, 40));
    trick(m, "boardjumpfall", 1.1f, stance, sideOn + arms(65)).motion(flailing(1.1f));
    trick(m, "snowoff", 1.5f, stance, sideOn + arms(25) + eyesShut()).motion([](float t) {
        // Shakes only between 0.5 and 1.4 seconds, inside the held peak and the start of the way
        // back.
        return (look(0, 30 * wave(t, 0.3f)) + feelers(0, 25 * wave(t, 0.3f, 0.2f))) * during(t, 0.5f, 1.4f);
    });
}

void inTheKart(Model& m) {
    // Tricks that move the arms elsewhere start again from seated(), to be rid of the driving
    // arms.
    const Pose driving = seated() + arms(-10, 62, 12);
    m.loop("drive_idle", 2).hold(driving).motion([](float t) {
        return lean(0, 0, 4 * wave(t, 2)) + inTheWind(t, 0.4f);
    });
    trick(m, "drive_start", 1, driving, driving + lean(-14) + feelers(-50));
    trick(m, "drive_jump", 1.2f, driving, seated() + kCheer + lift(0.2f));
    trick(m, "drive_stop", 0.8f, driving, driving + lean(16) + feelers(45));
    trick(m, "drive_turn_right", 1.5f, driving, seated() + arms(55) + lean(0, 0, 10)).motion(flailing(1.5f));
    m.clip("happycar", 1.3f).hold(seated() + kCheer + lift(0.12f)).motion(waving(1.3f));
}

void onTheBicycle(Model& m) {
    // The look of -14 nearly cancels the lean of 16, so the head stays almost level over the
    // handlebars.
    const Pose grip = arms(0, 58, 8) + lean(16) + look(-14), seatedUp = grip + legs(42, 55, 14);
    m.loop("bicycle_idle", 5).hold(seatedUp).motion(breathing(2.5f)).motion(glance);
    m.loop("bicycle_teker", 0.6f).hold(seatedUp).motion([](float t) {
        // The legs push in turn because their signs differ. The first angle runs from 42 - 28 = 14
        // to 42 + 28 = 70.
        const float push = wave(t, 0.6f);
        return leg(Left, 28 * push, 34 * push) + leg(Right, -28 * push, -34 * push) + lean(0, 0, -6 * push) +
               inTheWind(t, 0.3f);
    });
    m.loop("bicycle_jumpidle", 1).hold(seatedUp + lift(0.15f));
    // Built from grip, so the legs take new angles. The backflip below adds to seatedUp instead,
    // which makes them 67 and 80.
    trick(m, "bicycle_sideflip", 1.3f, seatedUp, grip + lift(0.2f) + legs(10, 0, 55));
    trick(m, "bicycle_backflip", 0.75f, seatedUp, seatedUp + lean(14) + legs(25, 25));
    trick(m, "bicycle_falldown", 1.8f, seatedUp, legs(30, 20, 30) + arms(55)).motion(flailing(1.8f));
    m.clip("bicycle_victory", 1.3f).hold(legs(42, 55, 14) + kCheer).motion(waving(1.3f));
}

void addClips(Model& m) {
    onTheDog(m);
    onTheBoard(m);
    inTheKart(m);
    onTheBicycle(m);
    // The only trick here that belongs to no mount. The arc of 1.5 is over at 0.8, just before the
    // clip ends at 0.85.
    trick(m, "jumpfar", 0.85f, crouch(30), kCheer + legs(35, 55)).motion([](float t) {
        return lift(1.5f * hop(t, 0, 0.8f));
    });
}

} // namespace riding

namespace running {

using namespace dog;

void leap(Model& m, const char* name, float seconds, float height) {
    const Pose flying = legs(60, -55) + ears(70, 25) + jaw(0.6f);
    m.clip(name, seconds)
        .keys({{0, {}}, {0.2, flying + tumble(-20)}, {seconds - 0.3, flying * 0.6f + tumble(14)}, {seconds, {}}})
        .motion([=](float t) { return lift(height * hop(t, 0, seconds - 0.1f)); });
}

void addClips(Model& m) {
    // Several lengths equal those of rider clips above: 1.5 for saddle_jump and the handstands, 1
    // for saddle_twist, 0.85 for jumpfar. Changing one side alone would pull such a pair apart.
    for (const char* name : {"staticjump", "staticjump_hand", "staticjump_twisthand", "staticjump_twisthand2"})
        leap(m, name, 1.5f, 1.35f);
    leap(m, "staticjump_big", 1.5f, 2);
    leap(m, "staticjump_long", 2, 1.1f);
    leap(m, "staticjump_twist", 1, 0.6f);
    leap(m, "staticjump2", 0.85f, 1.2f);
    const Pose braking = legs(45, 45) + tumble(-14) + lift(-0.08f) + ears(60, -30) + jaw(0.7f);
    // Whole turns again, with the sign giving the direction. The spin slows down and ends at 1.3,
    // before the last key at 1.6.
    const std::pair<const char*, float> skids[] = {{"sudden_stop_turn", 360},
                                                   {"sudden_stop", 0},
                                                   {"sudden_stop_b", -360},
                                                   {"sudden_stop_c", 720},
                                                   {"sudden_stop_d", -720}};
    for (const auto& [name, spin] : skids)
        m.clip(name, 1.6f)
            .keys({{0, {}}, {0.2, braking}, {1.1, braking}, {1.6, {}, Ease::Back}})
            .motion([spin = spin](float t) { return tumble(0, spin * ramp(t, 0.05f, 1.3f, Ease::Out)); });
    // Two barks in the second, with the mouth shut at both ends.
    m.clip("barkstand", 1).motion([](float t) { return (jaw(1) + look(-12)) * std::abs(wave(t, 1)); });
    m.clip("standidle", 2).motion(wagging(0.5f)).motion([](float t) { return look(0, 35 * wave(t, 2)); });
    m.clip("standidle2", 2).motion(wagging(0.5f)).motion([](float t) { return look(35 * hop(t, 0, 2)); });
    for (const auto& [name, bounce] : {std::pair{"standhappya", 0.08f}, {"standhappyb", 0.22f}})
        m.clip(name, 2)
            .hold(jaw(0.6f) + look(14) + eyesShut())
            .motion(wagging(0.25f))
            .motion([bounce = bounce](float t) {
                return lift(bounce * std::abs(wave(t, 1))) + ears(30 + 25 * wave(t, 0.5f)) + look(0, 0, 9 * wave(t, 1));
            });

    m.loop("drive_idle", 2).hold(seated() + jaw(0.5f)).motion(wagging(0.5f)).motion([](float t) {
        // The look stays between 5 and 55, so the head keeps to one side. Five beats of the ears
        // fit the loop.
        return ears(55 + 16 * wave(t, 0.4f), 35) + look(0, 30 + 25 * wave(t, 2));
    });
    const std::pair<const char*, Pose> jolts[] = {{"drive_start", look(-18) + ears(85, 40) + jaw(0.8f)},
                                                  {"drive_stop", look(18) + ears(50, -45)},
                                                  {"drive_turn_right", look(0, 0, 18) + ears(95) + eyesShut()}};
    // The keyed poses come on top of the held seat, so an empty key means simply sitting.
    for (const auto& [name, pose] : jolts)
        m.clip(name, 1.5f).hold(seated()).keys({{0, {}}, {0.2, pose}, {1.2, pose}, {1.5, {}}});
}

} // namespace running
} // namespace

BLORVY_MODELS {
    extend({pux::kBoy, pux::kGirl}, riding::addClips);
    extend({dog::kModel}, running::addClips);
}

} // namespace blorvy::models
