// What the films' cast carries, and the acting that only they need.

#include "bake/models/cast/pux.h"

namespace blorvy::models {
namespace {

/// Centred, 0.8 by 1, with its front to -z.
Shape coverOn(const Shape& body) {
    // The picture must clear the front it lies on. The book's board ends at -0.055 - 0.015 =
    // -0.07, only 0.002 behind it; the case of the dvd ends at -0.065. A thicker box would swallow
    // it.
    return body + quad(0.8f, 1).at(0, 0, -0.072f).unlit().slot("cover");
}

void book(Model& m) {
    // The boards lie at z -0.055 and 0.055. The pages, 0.09 thick, reach 0.005 into each, so no
    // gap shows.
    m += coverOn(box({0.84f, 1.04f, 0.03f}, kViolet).at(0, 0, -0.055f).row(2, {0, 0, 0.11f}) +
                 box({0.8f, 0.98f, 0.09f}, kPaper) + box({0.06f, 1.04f, 0.14f}, kViolet, 0.025f).at(-0.42f, 0, 0));
    m += quad(0.66f, 0.15f).at(0, -0.42f, -0.078f).unlit().blended().slot("name");
}

void dvd(Model& m) {
    m += coverOn(box({0.86f, 1.06f, 0.13f}, kInk, 0.03f));
    // With its middle at x 0.26 and a radius of 0.4, the disc sticks 0.23 out of the case, whose
    // edge is at 0.43.
    m += (cylinder(0.4f, 0.02f, kHorizon, 20).gradient(kPink, kSky, {1, 0, 0}) +
          cylinder(0.07f, 0.03f, kInk).at(0, -0.005f, 0))
             .turn(90, 0, 0)
             .at(0.26f, 0, 0);
}

/// The coach's tiny friend, 0.7 tall, facing +z.
void flea(Model& m) {
    constexpr Color kShell = 0x9BDB4D;
    const Shape eye = sphere(0.085f, kWhite, 10) + sphere(0.05f, kInk, 8).at(0, 0, 0.05f);
    const Shape leg =
        tube({{0.13f, -0.14f, 0}, {0.28f, -0.06f, -0.04f}, {0.2f, -0.3f, 0.02f}}, 0.03f, kShell.darker(), 5);
    const Shape feeler = tube({{0.07f, 0.2f, 0}, {0.13f, 0.35f, 0.02f}}, 0.014f, kInk, 4) +
                         sphere(0.04f, kCoral, 6).at(0.13f, 0.36f, 0.02f);
    m += shadow(0.3f);
    // The clips move this node alone, so the shadow stays on the ground. Its height lets the feet
    // just touch: 0.33 - 0.3 - 0.03 = 0.
    m.child("flea_body", {0, 0.33f, 0}) +=
        ellipsoid({0.24f, 0.23f, 0.21f}, kShell, 14) + eye.at(0.09f, 0.07f, 0.15f).pair() + (leg + feeler).pair() +
        tube(arc(0.075f, 200, 340), 0.014f, kInk, 4).at(0, -0.03f, 0.2f) +
        capsule({0.2f, -0.02f, 0.05f}, {0.33f, 0.1f, 0.1f}, 0.025f, kShell.darker(), 5).pair();

    const auto up = [](float height) { return shift("flea_body", {0, height, 0}); };
    // The absolute value turns the downward half of the wave into another hop, so the flea never
    // sinks below its resting height.
    m.loop("idle", 1).motion([=](float t) { return up(0.05f * std::abs(wave(t, 1))); });
    m.clip("jump", 1).motion([=](float t) {
        return up(0.9f * hop(t, 0, 1)) + turn("flea_body", {-360 * ramp(t, 0.15f, 0.85f), 0, 0});
    });
    m.clip("excited", 1.5f).motion([=](float t) { return up(0.25f * std::abs(wave(t, 0.75f))); });
    m.clip("round", 1.4f).motion([=](float t) {
        return up(0.2f * hop(t, 0, 1.4f)) + turn("flea_body", {0, 720 * ramp(t, 0, 1.4f), 0});
    });
    m.clip("dance0", 1.6f).motion([](float t) { return turn("flea_body", {0, 0, 22 * wave(t, 0.8f)}); });
    m.clip("dance1", 1.6f).motion([=](float t) {
        return shift("flea_body", {0.15f * wave(t, 0.8f), 0, 0}) + up(0.12f * std::abs(wave(t, 0.8f)));
    });
}

void addActing(Model& m) {
    using namespace pux;
    // The returned motion outlives this call and therefore keeps its own copy of the period.
    const auto dribble = [](float period) {
        return [period](float t) {
            const float push = wave(t, period, 0.25f);
            return arm(Right, 42, 40 + 16 * push, 18) + look(10, 14) + crouch(10 - 6 * push) + feelers(8 * push);
        };
    };
    // The period has to equal the loop's length, or the hand would jump when the loop starts
    // again.
    m.loop("film_dribble", 0.6f).motion(dribble(0.6f));
    m.loop("film_dribble_fast", 0.385f).motion(dribble(0.385f));
    m.loop("film_hold", 2).motion(breathing(2)).hold(arms(22, 62, 20));
    const Pose presenting = arm(Right, 100, 10, 0, 25) + look(-12, 24) + lean(0, 12);
    m.clip("film_present", 2.2f).keys({{0, {}}, {0.45, presenting, Ease::Back}, {1.7, presenting}, {2.2, {}}});
}

} // namespace

BLORVY_MODELS {
    define("films/book", book);
    define("films/dvd", dvd);
    define("films/flea", flea);
    extend({pux::kBoy, pux::kGirl, pux::kCoach}, addActing);
}

} // namespace blorvy::models
