// The dance studio's two rooms, a playroom disco and a party on the roof, and their music machines.

#include "bake/models/kit/kit.h"

namespace blorvy::models {
namespace {

// The camera's place is at z = -8 and the back wall at kWall, so a smaller z is nearer the viewer
// and fronts face -z.
constexpr float kBeat = 0.5f, kWall = 4.6f;
constexpr Color kNight = 0x2A2266, kDusk = 0x5B3FB8;

/// A disc or a low dome that faces the camera.
Shape knob(float radius, Color color, float depth = 0.05f) {
    return ellipsoid({radius, radius, depth}, color, 14);
}

// The dark disc is 0.03 deep at whatever radius, while the dome bulges by 0.3 of it. For the
// smallest cone used, 0.18, that is 0.054, so the dome still shows.
Shape speakerCone(float radius, Color rim) {
    return torus(radius, radius * 0.15f, rim, 16, 5).turn(90, 0, 0) + knob(radius, kInk, 0.03f) +
           knob(radius * 0.38f, kStone, radius * 0.3f);
}

void addFloor(Model& m, Color around) {
    constexpr float kWidth = 0.8f, kDepth = 0.95f;
    m += ground(16, 12, around, 4).at(0, -0.08f, -1.2f);
    // Its top is at -0.02, between the ground at -0.08 and the tiles at -0.012, so it shows as
    // dark joints between them.
    m += box({8 * kWidth + 0.2f, 0.1f, 5 * kDepth + 0.2f}, kInk).at(0, -0.07f, 0.6f);
    for (int i = 0; i < 40; ++i) {
        // Five rows of eight, starting at the back left: tile 0 is at x = -2.8, z = 2.5 and tile
        // 39 at x = 2.8, z = -1.3. Adding the row, i / 8, in the colour test makes a chequerboard;
        // i % 2 alone would give stripes, as a row has an even number of tiles.
        const Vec3 place{(i % 8 - 3.5f) * kWidth, -0.012f, 0.6f + (2 - i / 8) * kDepth};
        const auto pane = [](float margin, Color color) {
            return flat(roundedRect(kWidth - margin, kDepth - margin, 0.12f), color).turn(90, 0, 0);
        };
        // Tinted, so that the unlit floor is pastel and not white.
        m.child("Plane" + std::to_string(i), place) +=
            pane(0.06f, (i + i / 8) % 2 ? Color(0xF4E6FF) : Color(0xC9C2F5)).unlit().slot("tile") +
            pane(0.3f, kWhite).at(0, 0.006f, 0).unlit().blended().slot("glow", kWhite.alpha(0.2f));
    }
}

void addBall(Model& m, const std::string& name) {
    const Vec3 place{0, 3.98f, 1};
    constexpr Color kMirrors[] = {kWhite, 0xA9C4F5, 0xDCE6FF, 0x8E9BE0, 0xFFD0EA};
    Shape facets = sphere(0.49f, kDusk, 14);
    for (int latitude = -75; latitude <= 75; latitude += 15) {
        // Fewer mirrors towards the poles keep their spacing even: 24 at the equator, 16 at 45
        // degrees and 6 at 75.
        const int count = int(24 * cosDeg(latitude));
        // Each mirror is pushed out to 0.52, past the core's 0.49, before it is turned, so the
        // turns carry it round the ball. The range 0 to 5 in the colour index matches the five
        // entries of kMirrors and has to change with them.
        for (int i = 0; i < count; ++i)
            facets += quad(0.125f, 0.125f, kMirrors[int(scatter(latitude * 31 + i + 3000, 0, 5))])
                          .at(0, 0, -0.52f)
                          .turn(latitude, 360.f * i / count, 0);
    }
    m.child(name, place) += facets.unlit();
    m += rod(place, place + Vec3(0, 3, 0), 0.025f, kStone) + cylinder(0.1f, 0.12f, kSun).at(place + Vec3(0, 0.48f, 0));
}

void addSpeakers(Model& m, Color cabinet) {
    Node& speakers = m.child("hangfal05");
    for (Side side : {Left, Right}) {
        Node& speaker =
            speakers.child(side == Left ? "speaker_l" : "speaker_r", {side * 2.6f, 0, 3.5f}, {0, side * 14, 0});
        speaker.collider({1.2f, 2, 0.9f}, {0, 1, 0});
        speaker +=
            (box({1.2f, 2, 0.9f}, cabinet, 0.16f).at(0, 0.95f, 0) + speakerCone(0.22f, kPaper).at(0, 1.55f, -0.46f))
                .slot("gear");
        // The woofer has its own node so that the disco clip can scale it about its centre without
        // the cabinet.
        speaker.child(side == Left ? "woofer_l" : "woofer_r", {0, 0.65f, -0.46f}) += speakerCone(0.4f, kSun);
    }
}

/// Two lamps whose beams sweep the room during a song.
void addSpotlights(Model& m) {
    for (Side side : {Left, Right}) {
        const Color color = side == Left ? kPink : kSky;
        const std::string end = side == Left ? "_l" : "_r";
        Node& lamp = m.child("spot" + end, {side * 2.2f, 5.25f, 2.6f}, {0, 0, side * -14});
        lamp +=
            cone(0.3f, 0.5f, kSun, 12, 0.18f).at(0, -0.5f, 0) + sphere(0.24f, color.lighter()).at(0, -0.5f, 0).unlit();
        lamp += flat({{-0.2f, -0.55f}, {-1.0f, -5}, {1.0f, -5}, {0.2f, -0.55f}}, kWhite)
                    .gradient(color.alpha(0), color.alpha(0.4f))
                    .unlit()
                    .blended();
    }
    m += rod({-5, 5.25f, 2.6f}, {5, 5.25f, 2.6f}, 0.06f, kStone);
}

void addFriends(Model& m) {
    m.child("friends_l", {-1.2f, 0, 3.9f}) += kit::crowdPux(1, true).size(0.8f);
    m.child("friends_r", {0.1f, 0, 3.9f}) +=
        kit::crowdPux(2, true).size(0.8f) + kit::crowdPux(4).size(0.8f).at(1.25f, 0, 0);
}

// Empty nodes that mark places, some with a turn and a size. The radio's is turned by 10 degrees
// because its front is already built towards -z, while the 165 to 192 degrees of the dog, pux and
// flea bring a +z front round to the camera.
void addLandmarks(Model& m) {
    m.child("camPos", {0, 3.2f, -8}).lookAt({0, 2.1f, 0});
    m.child("dogPos", {-0.85f, 0, -0.1f}, {0, 170, 0}).size(1.2f);
    m.child("puxPos", {1.15f, 0, 0.5f}, {0, 192, 0}).size(1.1f);
    m.child("fleaPos", {-1.3f, 0, -1.75f}, {0, 165, 0}).size(0.95f);
    m.child("radioPos", {0.9f, -0.05f, -2.2f}, {0, 10, 0}).size(0.9f);
    m.child("napfeny", {0, 6, -4}, {42, 20, 0});
    m.child("light", {0, 4.5f, -3.5f});
}

void addRoomClips(Model& m) {
    m.loop("idle", 4).motion([](float t) {
        return turn("spot_l", {0, 0, 3 * wave(t, 4)}) + turn("spot_r", {0, 0, -3 * wave(t, 4)});
    });
    m.loop("disco", 4).motion([](float t) {
        // Swings between 0.9 and 1.1 once a beat, eight times in the loop. The node names here
        // must match those set in addSpotlights, addSpeakers and addFriends.
        const float thump = 1 + 0.1f * wave(t, kBeat, -0.25f);
        return turn("spot_l", {0, 0, 20 * wave(t, 4)}) + turn("spot_r", {0, 0, 20 * wave(t, 4, 0.3f)}) +
               scale("woofer_l", thump) + scale("woofer_r", thump) +
               shift("friends_l", {0, 0.25f * std::abs(wave(t, 2 * kBeat)), 0}) +
               shift("friends_r", {0, 0.2f * std::abs(wave(t, 2 * kBeat, 0.25f)), 0});
    });
}

void addDisco(Model& m, const std::string& ball, const std::string& wall, Color floor, Color speakers) {
    addFloor(m, floor);
    addBall(m, ball);
    addSpeakers(m, speakers);
    addSpotlights(m);
    addFriends(m);
    addLandmarks(m);
    addRoomClips(m);
    // Four pictures 1.9 wide at steps of 1.9, centred from -2.85 to 2.85, join into one band.
    m.child(wall, {0, 3.4f, kWall - 0.1f}) +=
        picture("gfx/dance/spots0", 1.9f, 3.8f).row(4, {1.9f, 0, 0}).at(-2.85f, 0, 0);
}

void playroom(Model& m) {
    m += quad(10, 8).gradient(kDusk, kNight).at(0, 3.6f, kWall).unlit();
    // A rainbow of bulbs behind the dancers.
    for (int band = 0; band < 3; ++band)
        m += tube(arc(2.1f - 0.26f * band, 0, 180, 16), 0.1f, festive(band * 2 + 5).lighter(0.15f), 5)
                 .at(0, 0, kWall - 0.15f)
                 .unlit();
    // i % 2 picks the side and i / 2 the pair, so star 3 is at x = 2.0, y = 4.3. The middle pair
    // hangs 0.45 lower than the others.
    for (int i = 0; i < 6; ++i)
        m += extrude(star(scatter(i, 0.16f, 0.26f)), 0.05f, kSun)
                 .turn(0, 0, scatter(i + 9, -25, 25))
                 .at((i % 2 ? 1 : -1) * (1.3f + 0.7f * (i / 2)), 4.75f - 0.45f * (i / 2 % 2), kWall - 0.2f)
                 .unlit();
    m += kit::bunting({-3.6f, 6.15f, 3.6f}, {0, 6.05f, 3.6f}, 0.4f) +
         kit::bunting({0, 6.05f, 3.6f}, {3.6f, 6.15f, 3.6f}, 0.4f);
    const Shape fold = capsule({0, 0, 0}, {0, 7, 0}, 0.2f, 0xE0457F, 8);
    m += fold.row(3, {0.3f, 0, -0.1f}).at(3.25f, 0, kWall - 0.2f).pair();
    addDisco(m, "disco_gomb", "floor_2_dup", 0x6B4CC4, kWater);
}

Shape tower(int seed) {
    const float width = scatter(seed, 1.1f, 1.6f), height = scatter(seed + 40, 1.4f, 3.1f);
    // The extra 3 goes below the origin: the wall spans -3 to height. The lowest windows of a
    // tower 1.4 high, at -0.8, therefore still lie on it.
    Shape shape = quad(width, height + 3, Color(0x39308A).mix(kNight, scatter(seed + 7))).at(0, (height - 3) / 2, 0);
    // Three columns by five rows, so window 7 is in the middle column of the third row. Seeds step
    // by 31 per tower, more than the 15 windows, so no two towers share one.
    for (int i = 0; i < 15; ++i)
        if (scatter(seed * 31 + i) > 0.4f)
            shape += quad(0.17f, 0.22f, kSun.lighter(0.2f))
                         .at((i % 3 - 1) * width * 0.27f, height - 0.4f - 0.45f * (i / 3), -0.02f);
    return shape.unlit();
}

void roof(Model& m) {
    // Towers are up to 1.6 wide but 1.3 apart, so neighbours can overlap. The alternating 0.1 in z
    // keeps them out of one plane, where they would flicker.
    for (int i = 0; i < 9; ++i) m += tower(i).at((i - 4) * 1.3f, -1.2f, 9 + 0.1f * (i % 2));
    m += flat(circle(0.75f, 24), 0xFFF2B8).at(-2.75f, 5.1f, 10).unlit();
    m += flat(circle(0.14f), 0xF0DA8C).at(-2.95f, 5.3f, 9.95f).row(2, {0.42f, -0.4f, 0}).unlit();
    for (int i = 0; i < 26; ++i)
        m += flat(star(scatter(i, 0.06f, 0.15f), 4, 0.4f), kPaper)
                 .at(scatter(i + 50, -5, 5), scatter(i + 90, 3.6f, 8), 10.5f)
                 .unlit();
    m += box({12, 0.7f, 0.3f}, kCoral.darker(0.25f), 0.08f).at(0, 0.3f, kWall + 0.1f);
    for (int i = 0; i < 13; ++i) {
        const float x = (i - 6) * 0.55f;
        // The parabola follows the wire drawn next, about 0.11 beneath it: 5.55 under 5.66 in the
        // middle, 5.71 under 5.82 at x = 1.8. Moving the wire's points means changing this formula
        // too.
        m += sphere(0.11f, festive(i).lighter(0.25f), 8).at(x, 5.55f + 0.05f * x * x, 3.6f).unlit();
    }
    m += tube(
        curve({{-3.6f, 6.3f, 3.6f}, {-1.8f, 5.82f, 3.6f}, {0, 5.66f, 3.6f}, {1.8f, 5.82f, 3.6f}, {3.6f, 6.3f, 3.6f}}),
        0.02f, kStone, 4);
    addDisco(m, "discogomb", "wall", 0x3F6FB8, kPink);
}

/// The clips of a music machine whose moving part is "case".
void addHiFiClips(Model& m) {
    m.clip("hifi_grow", 0.35f, Wrap::Clamp).keys({{0, {}}, {0.35, scale("case", 1.12f), Ease::Back}});
    m.clip("hifi_shrink", 0.35f).keys({{0, scale("case", 1.08f)}, {0.35, {}, Ease::Back}});
    m.loop("hifi_playing", 2 * kBeat).motion([](float t) {
        // Width and height work against each other: at 0.04 the case is 1.04 wide and 0.94 tall.
        const float thump = 0.04f * wave(t, kBeat, -0.25f);
        return scale("case", Vec3(1 + thump, 1 - 1.5f * thump, 1)) + turn("case", {0, 0, 3 * wave(t, 2 * kBeat)});
    });
}

Shape playSign(float radius) {
    const Outline arrow = {{-0.35f, -0.55f}, {0.6f, 0}, {-0.35f, 0.55f}};
    // The arrow lies 0.06 in front, past the knob's depth of 0.05, or the knob would cover it.
    return knob(radius, kGo) + flat(arrow, kWhite).size(radius).at(0, 0, -0.06f).unlit();
}

void radio(Model& m) {
    // The shadow stays outside "case", so it does not stretch or sway with the clips.
    m += shadow(0.8f).size(1, 1, 0.5f).at(0, 0.05f, 0);
    m.child("case").collider({1.5f, 1.1f, 0.6f}, {0, 0.5f, 0}) +=
        (box({1.35f, 0.7f, 0.42f}, kCoral, 0.14f, 2).at(0, 0.38f, 0) +
         speakerCone(0.18f, kSun).at(0.42f, 0.36f, -0.22f).pair() + playSign(0.17f).at(0, 0.3f, -0.22f) +
         box({0.36f, 0.1f, 0.04f}, kPaper, 0.02f).at(0, 0.57f, -0.21f) +
         tube(curve({{-0.42f, 0.7f, 0}, {-0.34f, 0.9f, 0}, {0.34f, 0.9f, 0}, {0.42f, 0.7f, 0}}), 0.04f, kSun))
            .slot("gear");
    addHiFiClips(m);
}

void jukebox(Model& m) {
    Outline front = {{-0.52f, 0}, {0.52f, 0}};
    // The half circle runs from right to left, taking up where the base ends, so the outline goes
    // round without crossing itself. Its top is at 0.6 + 0.52 = 1.12.
    for (const Vec3& point : arc(0.52f, 0, 180, 12)) front.push_back({point.x, point.y + 0.6f});
    // Adds a straight foot at both ends of the half circle, in the arc's order from +radius to
    // -radius. Raised by 0.6, the feet end 0.08 above the floor.
    const auto neon = [](float radius, Color color) {
        Path path = arc(radius, 0, 180, 10);
        path.insert(path.begin(), {radius, -0.52f, 0});
        path.push_back({-radius, -0.52f, 0});
        return tube(path, 0.04f, color.lighter(0.15f)).at(0, 0.6f, -0.21f);
    };
    m += shadow(0.7f).size(1, 1, 0.5f).at(0, 0.05f, 0);
    m.child("case").collider({1.2f, 1.2f, 0.6f}, {0, 0.56f, 0}) +=
        (extrude(front, 0.4f, kRed, 0.04f) + neon(0.45f, kSun) + neon(0.36f, kWater) +
         (knob(0.22f, kInk, 0.03f) + knob(0.08f, kPink)).at(0, 0.67f, -0.21f) + playSign(0.17f).at(0, 0.25f, -0.22f))
            .slot("gear");
    addHiFiClips(m);
}

} // namespace

BLORVY_MODELS {
    define("dance/dance_studio", playroom);
    define("dance/dance_studio_uj", roof);
    define("dance/radio", radio);
    define("dance/jukebox", jukebox);
}

} // namespace blorvy::models
