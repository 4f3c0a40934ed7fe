// The snowboard, the go-kart, the bicycle and the dog's saddle, to the scale of a pux, facing +z.
#include "bake/models/builder/model.h"

namespace blorvy::models::race {
namespace {

constexpr Color kTyre = 0x3B3660;

/// About the x axis.
Shape wheel(float radius, float width) {
    // The cylinder stands on its base, so it is first lowered by half its width and then turned
    // onto the x axis. In the other order the shift would move the wheel down instead of centring
    // it. The hub is 0.03 wider than the tyre and shows by 0.015 on each side.
    return (cylinder(radius, width, kTyre, 10, width / 4) +
            cylinder(radius * 0.5f, width + 0.03f, kSun, 6).at(0, -0.015f, 0))
        .at(0, -width / 2, 0)
        .turn(0, 0, 90);
}

void saddle(Model& m) {
    m += dome({0.39f, 0.3f, 0.36f}, kRed, 10).at(0, -0.24f, 0) +
         torus(0.36f, 0.035f, kSun, 10, 3).size(1.08f, 1, 1).at(0, -0.23f, 0);
    m.child("nyeregM", {0, -0.02f, -0.12f}).size(0.7f);
}

void snowboard(Model& m, Color top, Color trim) {
    m += shadow(0.75f, 0.25f).size(0.8f, 1, 1.5f).at(0, 0.03f, 0);
    // The node sits 0.8 above the ground while the deck is drawn 0.72 below it, so the clips turn
    // the board about a point near the rider's middle and not about the deck. Anything added to
    // this node needs the same lowering.
    Node& board = m.child("board", {0, 0.8f, 0});
    // Seen from behind, as the race sees it, a board is known by its rim, its turned-up tail and its bindings.
    const Shape deck = extrude(roundedRect(0.72f, 2.2f, 0.35f), 0.08f, top, 0.02f) +
                       extrude(roundedRect(0.8f, 2.28f, 0.39f), 0.05f, trim, 0.02f).at(0, 0, 0.06f) +
                       flat(star(0.22f), trim).at(0, 0.8f, -0.05f).ring(2, {0, 0, 1}) +
                       flat(roundedRect(0.12f, 1.1f, 0.06f), kWhite).at(0, 0, -0.05f);
    const Shape binding =
        box({0.62f, 0.09f, 0.16f}, kInk, 0.04f) + box({0.5f, 0.05f, 0.12f}, trim, 0.02f).at(0, 0.06f, 0);
    // The turn sends the drawing's +z down, which puts the larger trim under the deck as a rim and
    // the stars on top. The bend works along z, so it has to follow the turn. 1.14 is half the
    // trim's length: the tips rise by 0.12, while at the bindings the lift is about 0.001.
    board += (deck.turn(90, 0, 0) + binding.at(0, 0.08f, 0.34f) + binding.at(0, 0.08f, -0.34f))
                 .deform([](Vec3 p) { return p + Vec3(0, 0.12f * std::pow(p.z / 1.14f, 4.f), 0); })
                 .at(0, -0.72f, 0);
    board.child("PuxPos", {0, -0.68f, 0});

    const auto lifted = [](float height) { return shift("board", {0, height, 0}); };
    m.loop("idle", 1).hold(lifted(0));
    m.clip("happy", 1.3f).motion([=](float t) { return lifted(0.1f * hop(t, 0.2f, 0.9f)); });
    // Both names share one motion, mirrored by the sign of side. The side = side capture makes a
    // plain copy, as C++17 does not let a lambda capture a structured binding directly.
    for (const auto& [name, side] : {std::pair{"boardleft", 1.f}, {"boardright", -1.f}})
        m.loop(name, 2.4f).motion([side = side](float t) {
            // Roll and sideways shift follow the same wave, while the yaw below runs with an
            // offset, so the board turns its nose out of step with its lean. One period fills the
            // loop, so the ends meet.
            const float carve = side * wave(t, 2.4f);
            return turn("board", {0, 14 * side * wave(t, 2.4f, -0.25f), 9 * carve}) +
                   shift("board", {0.06f * carve, 0, 0});
        });
    // The spin is complete at 1 second, just before the hop lands at 1.05. A full 360 degrees
    // leaves the board facing as it began, with the rest of the clip spent on the ground.
    m.clip("boardjump", 1.2f).motion([=](float t) {
        return lifted(1.5f * hop(t, 0, 1.05f)) + turn("board", {-14 * hop(t, 0, 0.6f), 360 * ramp(t, 0.1f, 1), 0});
    });
    m.clip("boardjump2", 1.2f).motion([=](float t) {
        return lifted(1.7f * hop(t, 0, 1.05f)) + turn("board", {-360 * ramp(t, 0.1f, 1), 0, 0});
    });
    // The fall ends in this pose and snowoff starts from it, so the two clips join without a jump
    // only while both use it.
    const Pose down = lifted(-0.3f) + turn("board", {-10, 70, -70});
    // The keys turn the board and the motion adds the height. The hop ends at 0.85, the time at
    // which the board reaches its lying pose.
    m.clip("boardjumpfall", 1.1f)
        .keys({{0, {}}, {0.4, turn("board", {-25, 30, 25})}, {0.85, down}, {1.1, down}})
        .motion([=](float t) { return lifted(1.1f * hop(t, 0, 0.85f)); });
    m.clip("snowoff", 1.5f)
        .keys({{0, down},
               {0.3, down},
               {0.7, turn("board", {0, 80, 0}), Ease::Back},
               {1.2, turn("board", {0, 80, 0})},
               {1.5, {}}});
}

void kartClips(Model& m) {
    // 720 degrees a second makes two whole turns in the one-second run loop, so the wheels do not
    // jump when it repeats. A different loop length needs a rate that again gives whole turns.
    const auto rolling = [](float t) { return turn("front", {720 * t, 0, 0}) + turn("rear", {720 * t, 0, 0}); };
    const auto lifted = [](float height) { return shift("kart", {0, height, 0}); };
    m.loop("idle", 0.4f).motion([=](float t) { return lifted(0.006f * wave(t, 0.2f)); });
    m.loop("run", 1).motion(rolling).motion([=](float t) {
        return lifted(0.015f * wave(t, 0.25f)) + turn("kart", {0, 0, 1.2f * wave(t, 1)}) +
               scale("flame", {1, 1, 1 + 0.2f * wave(t, 0.5f)});
    });
    m.clip("wheely", 1).motion(rolling).motion([=](float t) {
        // Pitching by -24 degrees about the ground-level origin brings the rear axle from 0.4 down
        // to about 0.08. The lift of 0.35 puts it at 0.43, so the tyre of radius 0.4 just clears
        // the ground.
        return (turn("kart", {-24, 0, 0}) + lifted(0.35f)) * during(t, 0, 1, 0.25f);
    });
    m.clip("jump", 1.2f).motion(rolling).motion([=](float t) {
        return lifted(2.1f * hop(t, 0, 1.1f)) + turn("kart", {-16 * wave(t, 1.2f), 0, 0});
    });
    m.clip("jump_fail", 0.8f).motion([=](float t) {
        return lifted(0.9f * hop(t, 0, 0.7f)) + turn("kart", {0, 0, 20 * wave(t, 0.8f)});
    });
    m.clip("spin", 1.5f).motion([](float t) { return turn("kart", {0, 360 * ramp(t, 0, 1.35f, Ease::Out), 0}); });
    for (const char* name : {"happy", "happy_loop"})
        m.clip(name, 1.3f).motion([=](float t) {
            // The absolute value turns one wave into two bounces, one for each side of the sway.
            return lifted(0.18f * std::abs(wave(t, 1.3f))) + turn("kart", {0, 0, 5 * wave(t, 1.3f)});
        });
}

void kart(Model& m) {
    m += shadow(1.45f).size(1, 1, 1.2f).at(0, 0.03f, 0);
    Node& body = m.child("kart");
    body += (box({1.9f, 0.45f, 2}, kWhite, 0.2f).at(0, 0.42f, -0.1f) +
             dome({0.85f, 0.45f, 0.85f}, kWhite, 10).at(0, 0.45f, 0.85f) +
             box({2, 0.1f, 0.42f}, kWhite).turn(-12, 0, 0).at(0, 0.98f, -1.2f))
                .slot("bodywork", kRed);
    body += box({1.6f, 0.5f, 0.16f}, kTyre).at(0, 0.75f, -0.62f) +
            box({0.08f, 0.4f, 0.2f}, kPaper).at(0.6f, 0.78f, -1.1f).pair();
    // The back of the body box is at z = -1.1, so the star at -1.115 lies just outside it.
    body += rod({0.38f, 0.45f, -1}, {0.38f, 0.5f, -1.4f}, 0.13f, kStone, 6).pair() +
            flat(star(0.17f), kSun).unlit().at(0, 0.44f, -1.115f) +
            sphere(0.15f, kPaper, 6).at(0.42f, 0.62f, 1.42f).pair() +
            torus(0.22f, 0.04f, kTyre, 8, 3).turn(-65, 0, 0).at(-0.42f, 1.02f, 0.32f);
    // Each axle node stands as high as its wheels' radius, which makes the tyres touch y = 0. The
    // wheels are centred on the node, so turning it by name rolls the pair in place.
    body.child("front", {0, 0.3f, 0.85f}) += wheel(0.3f, 0.28f).at(0.98f, 0, 0).pair();
    body.child("rear", {0, 0.4f, -0.7f}) += wheel(0.4f, 0.4f).at(1.08f, 0, 0).pair();
    body.child("pux_biphandler", {-0.42f, 0.62f, -0.2f}).size(0.95f);
    body.child("dog_biphandler", {0.55f, 0.6f, -0.15f}).size(0.78f);
    const Shape fire = lathe({{0.1f, 0}, {0.26f, 0.3f}, {0, 1.3f}}, kSun, 6).gradient(0xFFF3A0, kCoral);
    // The run clip scales the inner node and leaves the hidden outer one alone. The fire starts at
    // the node's origin and points along -z, so scaling z changes its length and not its root.
    body.child("Flame_particle", {0, 0.5f, -1.4f}).hidden().child("flame") +=
        fire.turn(-90, 0, 0).at(0.38f, 0, 0).pair().unlit();
    kartClips(m);
}

void bicycleClips(Model& m) {
    // At 600 degrees a second the wheels make exactly one turn in the 0.6 second loop.
    const auto rolling = [](float t) { return turn("front", {600 * t, 0, 0}) + turn("rear", {600 * t, 0, 0}); };
    m.loop("idle", 1).hold(turn("frame", {0, 0, 6}));
    m.loop("teker", 0.6f).motion(rolling).motion([](float t) { return turn("frame", {0, 0, 4 * wave(t, 0.6f)}); });
    m.loop("jumpidle", 1).hold(turn("frame", {-12, 0, 0}));
    m.clip("sideflip", 1.3f).motion([](float t) { return turn("frame", {0, 360 * ramp(t, 0, 1.1f), 0}); });
    m.clip("backflip", 0.75f).motion([](float t) {
        return turn("frame", {-360 * ramp(t, 0, 0.6f), 0, 0}) + shift("frame", {0, 0.7f * hop(t, 0, 0.6f), 0});
    });
    // The pivot is 1.1 above the ground, so a bicycle on its side has to be lowered as well as
    // rolled. The pose is held from 0.45 to 1.1 before it rights itself.
    const Pose down = turn("frame", {0, 25, -72}) + shift("frame", {0.3f, -0.55f, 0});
    m.clip("falldown", 1.8f).keys({{0, {}}, {0.45, down, Ease::Bounce}, {1.1, down}, {1.6, {}, Ease::Back}});
    m.clip("victory", 1.3f).motion([](float t) {
        return (turn("frame", {-22, 0, 0}) + shift("frame", {0, 0.2f, 0})) * hop(t, 0, 1.3f);
    });
}

void bicycle(Model& m) {
    m += shadow(0.6f).size(1, 1, 1.7f).at(0, 0.03f, 0);
    Node& frame = m.child("stunts", {0, 1.1f, 0}).child("frame");
    // These points are measured from the ground, but the frame's origin is 1.1 above it so that
    // flips turn about the bicycle's middle. Whatever goes on the frame therefore has floor added.
    const Vec3 floor{0, -1.1f, 0}, crank{0, 0.4f, 0}, seat{0, 0.82f, -0.22f}, head{0, 0.92f, 0.45f};
    const Vec3 front{0, 0.36f, 0.68f}, rear{0, 0.36f, -0.62f};
    Shape tubes;
    for (const auto& [from, to] :
         {std::pair{crank, seat}, {crank, head}, {seat, head}, {head, front}, {crank, rear}, {seat, rear}})
        tubes += capsule(from, to, 0.055f, kRed, 6);
    frame += (tubes + tube({head, {0.16f, 1.1f, 0.36f}, {0.42f, 1.14f, 0.26f}}, 0.035f, kStone).pair() +
              capsule({0.36f, 1.13f, 0.28f}, {0.52f, 1.15f, 0.23f}, 0.06f, kSun, 6).pair() +
              ellipsoid({0.2f, 0.07f, 0.26f}, kTyre, 8).at(seat) + sphere(0.08f, kCoral, 6).at(0, 0.76f, -0.5f) +
              rod(rear + Vec3(0.14f, 0, 0), {0.5f, 1.7f, -0.95f}, 0.014f, kPaper, 3) +
              flat({{0, -0.3f}, {0.45f, -0.15f}, {0, 0}}, kSun).twoSided().unlit().at(0.5f, 1.7f, -0.95f))
                 .at(floor);
    // The tyre is widened along its own axis before the turn lays that axis along x. Stretching y
    // after the turn would make the wheel oval.
    const Shape spoked = (torus(0.27f, 0.095f, kTyre, 14, 6) + torus(0.18f, 0.03f, kWhite, 10, 3) +
                          rod({-0.19f, 0, 0}, {0.19f, 0, 0}, 0.02f, kSun, 3).ring(3))
                             .size(1, 1.3f, 1)
                             .turn(0, 0, 90);
    frame.child("front", front + floor) += spoked;
    frame.child("rear", rear + floor) += spoked;
    // From behind, as the race sees it, a thin wheel alone reads as a stick: a mudguard, a lamp and a pair of
    // little side wheels make it a child's bicycle.
    const Vec3 hub = rear + floor;
    Path guard;
    for (int i = 0; i <= 8; ++i) {
        // The arc runs from 200 degrees, behind and slightly below the hub, over the top to 80
        // degrees, just ahead of it. Its radius of 0.44 less the tube's 0.07 leaves 0.37, barely
        // outside the tyre's 0.365.
        const float a = (200.f - 120.f * i / 8) * kPi / 180;
        guard.push_back(hub + Vec3(0, 0.44f * std::sin(a), 0.44f * std::cos(a)));
    }
    frame += tube(guard, 0.07f, kRed, 8).size(1.6f, 1, 1) +
             flat(roundedRect(0.18f, 0.18f, 0.09f), kCoral).unlit().at(hub + Vec3(0, 0.3f, -0.44f));
    // The axle comes to 0.24 above the ground and the wheel's radius is 0.21, so the side wheels
    // hang 0.03 clear. They belong to the frame, so they do not roll with the rear wheel.
    const Shape sideWheel = torus(0.15f, 0.06f, kTyre, 12, 5).turn(0, 0, 90) + disc(0.11f, kSun, 10).turn(0, 0, 90);
    frame += (capsule(hub + Vec3(0.06f, 0, 0), hub + Vec3(0.42f, -0.12f, 0.04f), 0.035f, kStone, 6) +
              sideWheel.at(hub + Vec3(0.46f, -0.12f, 0.04f)))
                 .pair();
    frame.child("PuxPos", seat + floor + Vec3(0, -0.32f, 0.04f));
    bicycleClips(m);
}

} // namespace

BLORVY_MODELS {
    define("race/saddle", saddle);
    define("Board/puxboy_snowboard", [](Model& m) { snowboard(m, kCoral, kSun); });
    define("Board/puxgirl_snowboard", [](Model& m) { snowboard(m, kViolet, kSun); });
    define("race/gokart_car", kart);
    define("race/bmx", bicycle);
}

} // namespace blorvy::models::race
