/*
 * Registers the race models of four themes, along with a finish gate and a power-up that depend on
 * no theme. defineTrack calls a theme's function once and gives copies of the result to the
 * builders of its stages, ramps, obstacles and backdrop. In a stage the path nodes, road pieces
 * and scenery all take their sideways shift from one centre-line function, which keeps them
 * together through a bend. Roadside scenery is drawn for 16 units of road with lanes 5 wide, and
 * the stage scales it to its own lanes and length.
 */
#include "bake/models/race/track.h"

namespace blorvy::models::race {
namespace {

// kStretch has to match the 16 units that a theme's scenery is drawn for, because the stage
// divides by it to find the stretch along z.
constexpr float kPointSpacing = 5, kStretch = 16, kBendShift = 13, kVerge = 130;

/// How far the centre line has moved sideways.
float shiftAt(float z, float length, bool bends) {
    if (!bends) return 0;
    const float swing = sinDeg(180 * z / length);
    // The second term is zero at both ends and in the middle. It adds -2.5 at a quarter of the
    // length and +2.5 at three quarters, which makes the S. Squaring swing also flattens its slope
    // at the ends, so it puts no kink where a straight stage joins.
    return kBendShift * ramp(z, 0, length) - 5 * swing * swing * sinDeg(360 * z / length);
}

void buildStage(Model& m, const Theme& theme, int index) {
    const float length = theme.stages[index].length, size = theme.laneWidth / 5;
    const bool bends = index + 1 == int(theme.stages.size());
    const auto centre = [&](float z) { return Vec3(shiftAt(z, length, bends), 0, z); };

    Node& path = m.child("path");
    // A length of 100 gives 20 points, p1 at z = 0 to p20 at 95. The point at the full length is
    // left to centerline_end.
    const int points = int(std::lround(length / kPointSpacing));
    for (int i = 0; i < points; ++i) path.child("p" + std::to_string(i + 1), centre(length * float(i) / float(points)));
    m.child("centerline_end", centre(length));

    // Rounding half the count and doubling it keeps the number of pieces even, so a stage ends on
    // the second colour and the next can start on the first. With size 1, a length of 104 gives 20
    // pieces, each 5.2 long.
    const int pieces = 2 * int(std::lround(length / (2 * kPointSpacing * size)));
    // The right vector stays on the x axis even in a bend, so neighbouring pieces share their edge
    // exactly. Its length carries the lane scale, which is why the verge is divided by size to
    // stay 130 units.
    const Vec3 right{size, 0, 0};
    for (int i = 0; i < pieces; ++i)
        m += roadPiece(theme, centre(length * float(i) / float(pieces)), right,
                       centre(length * float(i + 1) / float(pieces)), right, i, kVerge / size);

    const int stretches = int(std::lround(length / (kStretch * size)));
    for (int i = 0; i < stretches; ++i) {
        // The span absorbs the rounding: a length of 100 at size 1 gives 6 stretches of 16.67, so
        // the scenery is drawn out along z by about 1.04.
        const float span = length / float(stretches), z = span * (float(i) + 0.5f);
        const Vec3 middle = centre(z);
        // The node already stands on the centre line at the middle of the stretch, so only the
        // difference from there is added to each point.
        const auto follow = [&](Vec3 p) { return p + Vec3(centre(z + p.z).x - middle.x, 0, 0); };
        // Ten times the index is even, so the seed is odd exactly when i is, and scenery placed
        // with sideOf changes sides from one stretch to the next.
        const Shape scenery = theme.scenery(index * 10 + i).size(size, size, span / kStretch);
        m.child("scenery" + std::to_string(i), middle) += bends ? scenery.deform(follow) : scenery;
    }
}

void buildRamp(Model& m, const Theme& theme, int lane) {
    const float foot = -7.5f, lip = -3, height = theme.rampHeight;
    // The deck is drawn upright in the xy plane and laid back by tilt. At height 2.4 the slope is
    // 5.1 long and rises 28 degrees, so tilt is 62 and the deck's -z side faces up.
    const float slope = std::hypot(lip - foot, height), tilt = 90 - std::atan2(height, lip - foot) * 180 / kPi;
    const Color color = laneColor(lane);
    m += extrude({{foot, 0}, {lip + 0.6f, 0}, {lip, height}}, 4.3f, theme.rampSide).turn(0, -90, 0);
    m += shadow(3, 0.25f).at(0, 0.06f, (foot + lip) / 2);

    Node& deck = m.child("deck", {0, height / 2 + 0.1f, (foot + lip) / 2}, {tilt, 0, 0});
    deck += box({4.6f, slope + 0.3f, 0.3f}, color, 0.14f);
    const Outline chevron{{-1.4f, -0.8f}, {0, 0.1f}, {1.4f, -0.8f}, {1.4f, -0.1f}, {0, 0.8f}, {-1.4f, -0.1f}};
    // A ramp above 2.2 has room for a plate with a letter, and a lower one gets chevrons. The
    // small steps in z keep plate and letter in front of the box face at -0.15.
    if (height > 2.2f) {
        deck += flat(roundedRect(4, slope - 0.5f, 0.5f), kPaper).unlit().at(0, 0, -0.18f);
        deck.child("letter", {0, 0, -0.22f}) += quad(3.9f, 4.9f);
    } else {
        deck += flat(chevron, kPaper).at(0, -1.3f, -0.18f).row(3, {0, 1.3f, 0});
    }
    deck.collider({4.8f, slope + 2, 3});
}

void buildObstacle(Model& m, const Shape& shape) {
    m += shadow(2.2f, 0.25f).at(0, 0.05f, 0);
    m.child("thing").add(shape).collider({5, 5, 4}, {0, 1.5f, 0});
    // The hit clip leaves the thing at a hundredth of its size, and the key here sets it back to
    // full. That clip stops short of zero, where a scale has no inverse.
    m.clip("rest", 0.1f, Wrap::Clamp).hold(scale("thing", 1));
    m.clip("hit", 0.8f, Wrap::Clamp).motion([](float t) {
        return shift("thing", {0, 2.5f * hop(t, 0, 0.8f), 6 * t}) + turn("thing", {200 * t, 90 * t, 0}) +
               scale("thing", 1 - 0.99f * ramp(t, 0.4f, 0.8f));
    });
}

void defineTrack(Theme (*makeTheme)()) {
    // The builders below capture by value, since this local is gone once the function returns.
    const Theme theme = makeTheme();
    const std::string prefix = "race/" + theme.name;
    for (int i = 0; i < int(theme.stages.size()); ++i)
        define(theme.stages[i].path, [=](Model& m) { buildStage(m, theme, i); });
    for (int lane = 0; lane < 3; ++lane)
        define(prefix + "_ramp" + std::to_string(lane), [=](Model& m) { buildRamp(m, theme, lane); });
    for (int variant = 0; variant < 2; ++variant)
        define(prefix + "_obstacle" + std::to_string(variant + 1),
               [=](Model& m) { buildObstacle(m, theme.obstacles[variant]); });
    define(prefix + "_backdrop", [=](Model& m) {
        m += (theme.skyline + sky()).at(0, 0, 260) + ground(500, 130, theme.ground[0], 2).at(0, -0.6f, 200);
    });
}

void finishGate(Model& m) {
    // Subtracting half of the count less one centres the grid for odd and even counts alike: 15
    // columns run from -7 to 7, 14 from -6.5 to 6.5.
    const auto checks = [](int columns, int rows, float cell) {
        Shape all;
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                all += quad(cell, cell, (x + y) % 2 ? kInk : kWhite)
                           .at((float(x) - float(columns - 1) / 2) * cell, (float(y) - float(rows - 1) / 2) * cell, 0);
        return all;
    };
    m += checks(15, 3, 1).turn(90, 0, 0).at(0, 0.08f, 0);
    m += box({17.4f, 3.2f, 0.7f}, kSun, 0.3f).at(0, 13, 1) + checks(14, 2, 1.15f).unlit().at(0, 13, 0.6f);
    Shape post;
    // The beads are 1.5 apart and 1.9 thick, so they overlap into a post. The top one is centred
    // at 11.4, the underside of the beam.
    for (int i = 0; i < 8; ++i) post += sphere(0.95f, festive(i), 8).at(8.2f, 0.9f + 1.5f * float(i), 1);
    m += post.pair() + kit::bunting({-3.6f, 0, 0}, {3.6f, 0, 0}, 0.3f).size(2.2f).at(0, 11.4f, 1);
    m += extrude(star(1.7f), 0.5f, kCoral, 0.15f).at(0, 15.3f, 0.8f);
}

void powerUp(Model& m) {
    const Outline bolt{{0.5f, 1.5f}, {-0.9f, -0.2f}, {-0.1f, -0.2f}, {-0.5f, -1.5f}, {0.9f, 0.3f}, {0.1f, 0.3f}};
    m += disc(1.9f, kSun.lighter(0.4f).alpha(0.7f)).unlit().at(0, 0.07f, 0);
    m.child("bolt", {0, 2.3f, 0}) += extrude(bolt, 0.5f, kSun, 0.12f).size(1.15f).gradient(0xFFA51F, 0xFFE566).unlit() +
                                     torus(2, 0.16f, kWhite, 16, 4).turn(90, 0, 0).unlit();
    m.loop("spin", 2).motion([](float t) {
        return turn("bolt", {0, 40 * wave(t, 2), 0}) + shift("bolt", {0, 0.25f * wave(t, 1), 0});
    });
}

} // namespace

Shape roadPiece(const Theme& theme, Vec3 from, Vec3 fromRight, Vec3 to, Vec3 toRight, int step, float verge) {
    const auto band = [&](float left, float right, Color color, float height = 0, float share = 1) {
        const auto point = [&](float u, float v) {
            // Here v = 1 is the near end and v = 0 the far one. A share of 0.55 stops the band at
            // 55 percent of the piece, which leaves the gap between lane dashes.
            const float across = left + (right - left) * u, along = (1 - v) * share;
            return (from + fromRight * across) * (1 - along) + (to + toRight * across) * along + Vec3(0, height, 0);
        };
        return surface(1, 1, point, color);
    };
    // The step must not be negative, because a negative odd one gives -1 and would index before
    // the colour pairs.
    const int tone = step % 2;
    Shape all =
        band(-7.5f, 7.5f, theme.road[tone]) + band(-8.4f, -7.5f, theme.kerb[tone]) + band(7.5f, 8.4f, theme.kerb[tone]);
    for (float x : {-2.5f, 2.5f}) all += band(x - 0.14f, x + 0.14f, theme.line, 0.03f, 0.55f);
    // The speckle lies at 0.02, between the road at 0 and the lines at 0.03, so that no two
    // surfaces share a plane.
    const float x = scatter(step * 7 + 3, -6.5f, 6.5f), size = glm::length(fromRight);
    all += (disc(0.3f, theme.speckle, 6) + disc(0.18f, theme.speckle, 6).at(0.6f, 0, 0.7f))
               .size(size)
               .at((from + to) / 2.f + fromRight * x + Vec3(0, 0.02f, 0));
    // The verge is measured from the centre line in multiples of the right vector, so it has to
    // exceed 8.4 to leave any ground.
    if (verge > 0) all += band(-verge, -8.4f, theme.ground[tone]) + band(8.4f, verge, theme.ground[tone]);
    return all;
}

Shape railFence(Color color) {
    // Posts stand at -6, -2, 2 and 6, so fences placed 16 apart continue with the same gap of 4.
    return box({0.45f, 2.3f, 0.45f}, color).at(0, 1.15f, -6).row(4, {0, 0, 4}) +
           box({0.2f, 0.4f, 16}, color.lighter(0.15f)).at(0, 0.8f, 0).row(2, {0, 0.95f, 0});
}

Shape flagPole(Color flag, float height) {
    return rod({0, 0, 0}, {0, height, 0}, 0.13f, kPaper, 4) +
           flat({{0, -2}, {2.8f, -1}, {0, 0}}, flag).unlit().twoSided().at(0, height, 0);
}

Shape arch() {
    return rod({9.6f, 0, 0}, {9.6f, 19, 0}, 0.25f, kPaper, 5).pair() +
           kit::bunting({-3.2f, 0, 0}, {3.2f, 0, 0}, 0.5f).size(3).at(0, 18.8f, 0);
}

Shape ridge(Color color, float height, int seed) {
    Shape all;
    for (int i = 0; i < 6; ++i) {
        const float top = height * scatter(seed + i, 0.7f, 1.1f), half = scatter(seed + i + 9, 55, 75);
        Outline hill{{half, -4}};
        // The squared sine rises from 0 at k = 0 to the full top at k = 6 and back to 0 at k = 12,
        // with a level foot on each side.
        for (int k = 0; k <= 12; ++k)
            hill.emplace_back(half * (1 - float(k) / 6), top * std::pow(sinDeg(15.f * float(k)), 2.f));
        hill.emplace_back(-half, -4);
        all += flat(hill, color)
                   .gradient(color.lighter(0.35f), color.darker(i % 2 ? 0.05f : 0))
                   .at(70 * (float(i) - 2.5f) + scatter(seed, -30, 30), 0, float(i % 2));
    }
    return all.unlit();
}

Shape sky() {
    const auto puff = [](float radius, float x, float y) { return flat(circle(radius, 14), kWhite).at(x, y, 0); };
    const Shape cloud = puff(8, 0, 4) + puff(6, -9, 2) + puff(5.5f, 9, 1.5f) + flat(roundedRect(34, 8, 3.9f), kWhite);
    // The pale halo lies one unit behind the sun's disc, and the clouds, at 38, pass in front of
    // both.
    Shape all = (flat(circle(12, 20), kSun.lighter(0.2f)) + flat(circle(16, 20), 0xFFF3C4).at(0, 0, 1)).at(44, 76, 42);
    // None in the top corners, where the coin and the help cloud are.
    for (int i = 1; i < 4; ++i)
        all += cloud.size(scatter(i, 0.8f, 1.2f)).at(48 * (float(i) - 2.1f), i % 2 ? 62 : 78, 38);
    return all.unlit();
}

BLORVY_MODELS {
    for (auto* theme : {park, snow, circuit, country}) defineTrack(theme);
    define("Finish/finish", finishGate);
    define("race/power_up", powerUp);
}

} // namespace blorvy::models::race
