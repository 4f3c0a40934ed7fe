// The game show's studio. Its screen stands in the plane z = 0, and the two shots that show it look straight at it.

#include "bake/models/kit/kit.h"

#include <fmt/format.h>

namespace blorvy::models {
namespace {

// The face is a square of 8 by 8 with its middle at 5.2. bulbStrips makes all four sides from one
// strip, so kFaceTop - kFaceBottom has to stay 2 * kHalfFace.
constexpr float kHalfFace = 4, kFaceBottom = 1.2f, kFaceTop = 9.2f, kFaceMiddle = (kFaceBottom + kFaceTop) / 2;
constexpr float kStageRadius = 7, kPlinth = 0.14f;
const Vec3 kStage{0, 0, -2};
constexpr Color kWall = 0x7553E3, kDeep = 0x4B34B0;
/// Of each contestant's plinth and plaque.
constexpr Color kTeams[] = {kPink, kSun, kWater};

Shape panel(float width, float height, float radius, Color color, float depth = 0.2f) {
    return extrude(roundedRect(width, height, radius), depth, color, 0.05f);
}

/// The four sides of the screen's frame as strips, along which a picture of three bulbs repeats.
Shape bulbStrips(const std::string& picturePath) {
    // Seven pictures of 1.21 make 8.47, from x = -4.435 to 4.035. Each strip so covers one corner
    // and stops just short of the next strip's inner edge at 4.04; a centred strip would not close
    // the frame like this.
    const Shape strip = picture(picturePath, 1.21f, 0.4f).row(7, {1.21f, 0, 0}).at(-3.83f, kHalfFace + 0.24f, 0);
    // The ring turns about the origin, so the lift to the middle of the face has to come last.
    return strip.ring(4, {0, 0, 1}).at(0, kFaceMiddle, 0);
}

void addScreen(Model& m) {
    m += panel(9.1f, 9.1f, 0.45f, kCoral, 0.4f).at(0, kFaceMiddle, 0.3f);
    // Smaller z is nearer to the viewer: the panel's front lies at 0.3 - 0.4 / 2 = 0.1, the paper
    // at 0.04.
    m += quad(2 * kHalfFace, 2 * kHalfFace, kPaper).unlit().at(0, kFaceMiddle, 0.04f);
    m += box({0.9f, 0.9f, 0.5f}, kCoral.darker(), 0.1f).at(3, 0.4f, 0.5f).pair();
    m.child("bulbs") += bulbStrips("gfx/sgs/frame_lights_0").at(0, 0, 0.08f);
    // Node and shape add up to z = 0.04, so while this set is shown it lies in front of the one at
    // 0.08.
    m.child("kivetito_keret_FENY", {0, 0, -0.02f}) += bulbStrips("gfx/sgs/frame_lights_1").at(0, 0, 0.06f);
    m.child("display_lefttop", {-kHalfFace, kFaceTop, 0});
    m.child("display_rightbottom", {kHalfFace, kFaceBottom, 0});
}

/// The LEDs' "rows" stand upright, so that their bands run along the wall.
void addLedWall(Model& m) {
    m += panel(9.1f, 1.75f, 0.3f, kDeep).at(0, 10.62f, 0.5f);
    for (int led = 0; led < 112; ++led) {
        // In whole numbers, led / 8 is the column (0 to 13), led % 2 the side within it and led %
        // 8 / 2 the height (0 to 3). For led 13 that is x = -5.5 * 0.62 + 0.14 = -3.27 and y =
        // 10.08 + 2 * 0.36 = 10.8.
        const Vec3 at{(led / 8 - 6.5f) * 0.62f + (led % 2 ? 0.14f : -0.14f), 10.08f + led % 8 / 2 * 0.36f, 0.36f};
        m += flat(circle(0.1f, 8), kWall).unlit().at(at);
        // A little larger and 0.02 nearer than the dull disc, which it hides while shown. Names
        // count from 1 and have three digits from LED_100 on.
        m.child(fmt::format("LED_{:02}", led + 1), at - Vec3(0, 0, 0.02f)) +=
            flat(circle(0.105f, 8), festive(led / 8).lighter(0.2f)).unlit();
    }
}

void addContestants(Model& m) {
    // Ordered by place along x, not by the number in the name: kTeams[0] colours both the plaque
    // of name1 and the plinth under pux2Pos.
    const char* places[] = {"pux2Pos", "pux1Pos", "pux3Pos"};
    for (int k = 0; k < 3; ++k) {
        // Plaques 2.5 wide at steps of 2.7 leave gaps of 0.2; plinths 1.28 wide at steps of 1.35
        // leave 0.07.
        const Vec3 plaque{-2.05f + 2.7f * k, 12.33f, 0.2f}, place{0.05f + 1.35f * k, 0, -3.5f};
        m += panel(2.5f, 1.6f, 0.35f, kTeams[k]).at(plaque);
        m += flat(roundedRect(2.24f, 1.34f, 0.25f), kPaper).unlit().at(plaque - Vec3(0, 0, 0.12f));
        m.child(fmt::format("name{}", k + 1), plaque + Vec3(0, 0.38f, -0.2f));
        m.child(fmt::format("score{}", k + 1), plaque + Vec3(0, -0.26f, -0.2f));
        m += cylinder(0.64f, kPlinth, kTeams[k], 18, 0.05f).at(place);
        m.child(places[k], place + Vec3(0, kPlinth, 0), {0, 240, 0});
    }
    const Vec3 host{-1.95f, 0, -3.5f};
    m += cylinder(0.7f, kPlinth, kPaper, 18, 0.05f).at(host);
    m.child("hostPos", host + Vec3(0, kPlinth, 0), {0, 155, 0}).size(1.08f);
}

void addFloor(Model& m) {
    m += ground(70, 70, kDeep).unlit().at(0, -0.5f, -15);
    // The two discs fill the height from the ground at -0.5 up to y = 0, the level on which the
    // plinths stand.
    m += cylinder(kStageRadius + 0.7f, 0.25f, kPink, 36).at(kStage - Vec3(0, 0.5f, 0));
    m += cylinder(kStageRadius, 0.25f, 0x5FD0F0, 36).at(kStage - Vec3(0, 0.25f, 0));
    m += flat(star(4.6f, 8, 0.6f), 0x8FE2F8).turn(90, 0, 0).at(kStage + Vec3(0, 0.01f, -1.5f));
    // The flat layers rise by hundredths, star 0.01, bright star 0.02, lamps 0.03, since two in
    // one plane would flicker.
    m.child("talaj_FENY", kStage + Vec3(0, 0.02f, -1.5f)) += flat(star(4.6f, 8, 0.6f), 0xC6F3FF).turn(90, 0, 0).unlit();

    Node& ring = m.child("korbefuto_FENY", kStage + Vec3(0, 0.03f, 0));
    // Each lamp is moved out first and then turned, which carries it round the centre. As 36 is a
    // multiple of 3, the order of the three slots runs on unbroken where the circle closes.
    for (int lamp = 0; lamp < 36; ++lamp)
        ring += picture("gfx/sgs/arena_unlit", 0.7f, 0.7f)
                    .slot(fmt::format("segment{}", lamp % 3))
                    .turn(90, 0, 0)
                    .at(0, 0, kStageRadius - 0.45f)
                    .turn(0, 10.f * lamp, 0);
}

void addWalls(Model& m) {
    // The number of rays has to be even, or two of the same colour would meet at the seam.
    for (int ray = 0; ray < 28; ++ray) {
        const auto tip = [](int edge) { return 45.f * Vec2(cosDeg(edge * 360.f / 28), sinDeg(edge * 360.f / 28)); };
        m += flat({{0, 0}, tip(ray), tip(ray + 1)}, ray % 2 ? kWall : kWall.lighter(0.14f))
                 .unlit()
                 .at(0, kFaceMiddle, 3);
    }
    // n / 2 is a whole number, so stars 0 and 1 share a height, one on either side. The offsets 20
    // and 40 keep place and tilt from reusing the values that set the size.
    for (int n = 0; n < 16; ++n)
        m += extrude(star(scatter(n, 0.4f, 0.8f)), 0.15f, festive(n).lighter(0.2f))
                 .turn(0, 0, scatter(n + 40, -30, 30))
                 .at((n % 2 ? 1 : -1) * scatter(n + 20, 5.8f, 9), 5 + n / 2 * 1.6f, 2.6f);
    m += kit::bunting({-10, 18.5f, 1}, {10, 18.5f, 1}, 1.2f);
    m += picture("gfx/sgs/sign", 8, 2.75f).at(0, 15.15f, 0.6f);
    for (int n = 0; n < 3; ++n)
        m += kit::balloon(festive(n * 2)).size(1.5f).turn(0, 0, 14.f * (n - 1)).at(5.7f, 0.2f * n, 0.3f * n).pair();
}

/// Those in the wings never move; the ten in front are the game's.
void addAudience(Model& m) {
    Shape stand;
    // Both boxes reach down to -0.7, below the ground; their tops come out at 0.3 and 1.3, which
    // is 0.3 + tier, where the crowd's feet are.
    for (int tier = 0; tier < 2; ++tier)
        stand += box({6.4f, 1 + tier, 1.3f}, tier ? kCoral : kSun).at(0, tier * 0.5f - 0.2f, 1.3f * tier) +
                 kit::crowd(5, tier).at(0, 0.3f + tier, 1.3f * tier);
    m += stand.turn(0, 42, 0).at(9, 0, -0.8f).pair();

    for (int seat = 0; seat < 10; ++seat) {
        const int row = seat < 4 ? 0 : 1;
        // Seats 0 to 3 are centred on 1.5 and seats 4 to 9 on 6.5, so each row lies evenly about x
        // = 0.
        const Vec3 at{row ? (seat - 6.5f) * 1.45f : (seat - 1.5f) * 1.75f, 0.5f * row, -11.5f - 2.2f * row};
        // Starts on the ground at -0.5 and is 0.5 + at.y tall, so its top meets the node's height
        // in either row.
        m += cylinder(0.55f, 0.5f + at.y, festive(seat), 10).at(at.x, -0.5f, at.z);
        m.child(fmt::format("crowdPos{}", seat + 1), at);
    }
}

void studio(Model& m) {
    addScreen(m);
    addLedWall(m);
    addContestants(m);
    addFloor(m);
    addWalls(m);
    addAudience(m);
    m.child("SPOTLIGHT1", {-5.3f, 0, 1.6f});
    m.child("SPOTLIGHT2", {5.3f, 0, 1.6f}, {0, 180, 0});
    m.child("FarTarget", {0, 8.2f, -35}).lookAt({0, 6.1f, 0});
    // Left unturned, it looks along +z, square to the screen.
    m.child("NearTarget", {0, 6.1f, -20.3f});
    m.child("readingCam", {0, 5, -18});
    m.child("HostCam", {-0.9f, 2.2f, -10}).lookAt({-2.15f, 1.85f, -3.5f});
    m.child("PlayersCam", {-3.4f, 2.7f, -11}).lookAt({1.3f, 1.9f, -3.5f});
    m.child("endTarget", {0, 6, -26}).lookAt({0, 6, 0});
}

/// The beam is there only while it sweeps.
void spotlight(Model& m) {
    m += cylinder(0.5f, 0.3f, kInk.lighter(0.2f), 10);
    // The pivot of the sweep: cone and beam hang from it and swing along.
    Node& lamp = m.child("lamp", {0, 0.5f, 0});
    lamp += cone(0.3f, 0.7f, kSun, 10, 0.45f).at(0, -0.2f, 0);
    // The resting size is a hundredth, which the clip multiplies by up to 100.
    lamp.child("beam", {0, 0.45f, 0}).size(0.01f) += flat({{-0.4f, 0}, {0.4f, 0}, {1.7f, 17}, {-1.7f, 17}}, kWhite)
                                                         .gradient(kPaper.alpha(0.6f), kPaper.alpha(0.02f))
                                                         .unlit()
                                                         .twoSided();
    m.clip("searching", 7).motion([](float t) {
        const float on = during(t, 0, 7, 0.4f);
        // With on at 0 the beam stays at 0.01 and the lamp upright; at 1 the beam has its full
        // size, 100 * 0.01. The angle is then 4 + 17 * wave, so -13 to 21 degrees for a wave from
        // -1 to 1. The period of 3.5 fits twice into the 7 seconds.
        return turn("lamp", {0, 0, on * (4 + 17 * wave(t, 3.5f))}) + scale("beam", 1 + 99 * on);
    });
}

BLORVY_MODELS {
    define("gameshow/set", studio);
    define("gameshow/spotlight", spotlight);
}

} // namespace
} // namespace blorvy::models
