/*
 * Builds plants, ground, sky and small structures for outdoor sets, and joins them into a whole
 * landscape. Variety comes from scatter, called with numbers made from the seed, so a scene comes
 * out the same each time. Shapes are usually modelled about the origin, coloured there and only
 * then scaled, turned and moved, and several results depend on that order. landscape puts lawn,
 * hills, far trees and clouds together, with distances that follow its radius.
 */
#include "bake/models/kit/kit.h"

#include <algorithm>

namespace blorvy::models::kit {
namespace {

constexpr Color kBark = 0xA9713F, kSunlitLeaf = 0xC8F06E;

// Runs one gradient over the joined puffs, so they look like a single crown. Trunks have to be
// added afterwards, or they would be coloured as leaves.
Shape foliage(const Shape& puffs, Color leaves) {
    return puffs.gradient(leaves.darker(0.14f), leaves.mix(kSunlitLeaf, 0.3f).lighter(0.08f));
}

// Zero degrees points to +z and 90 to +x.
Vec3 around(float degrees, float distance, float height = 0) {
    return {sinDeg(degrees) * distance, height, cosDeg(degrees) * distance};
}

} // namespace

Shape tree(int seed, Color leaves, Color fruit) {
    // The puffs at the sides take scatter numbers one below and one above a multiple of the seed,
    // so left and right differ.
    Shape crown = ellipsoid({1.5f, 1.4f, 1.4f}, leaves, 12).at(0, 3.6f, 0);
    for (float side : {-1.f, 1.f})
        crown += sphere(scatter(seed * 7 + int(side), 0.85f, 1.1f), leaves, 9)
                     .at(side * 1.15f, scatter(seed * 5 + int(side), 2.6f, 3.1f), -0.15f);
    Shape all = lathe({{0.45f, 0}, {0.28f, 0.4f}, {0.22f, 2.6f}}, kBark, 7) + foliage(crown, leaves);
    // Fruit without opacity ends the loop before it starts. Otherwise five fruits sit at -48 to 48
    // degrees, alternately high and low, and so only on the front of the crown.
    for (int i = 0; i < 5 && fruit.a > 0; ++i)
        all += sphere(0.17f, fruit, 6).at(turned({0, 0, -1.42f}, {i % 2 ? 25 : -18, i * 24 - 48, 0})).at(0, 3.6f, 0);
    // The shadow is added last and keeps its size whatever the tree's own scale and turn.
    return all.turn(0, scatter(seed, -25, 25), 0).size(scatter(seed + 50, 0.9f, 1.1f)) + shadow(1.7f, 0.2f);
}

Shape pine(bool snowy) {
    const Color needles = 0x2F9E68;
    Shape all = cone(0.28f, 1.2f, kBark, 5, 0.22f);
    for (float tier : {0.f, 1.f, 2.f})
        all += lathe({{0, 0.1f}, {1, 0}, {0.55f, 0.45f}, {0, 1.2f}}, needles, 9)
                   .paint([&](Vec3 p) {
                       // Painted before the scaling, so p.y is a height in the outline's own units
                       // and 0.3 parts rim from top alike on each tier.
                       return p.y < 0.3f ? needles : snowy ? kWhite : needles.mix(kSunlitLeaf, 0.25f);
                   })
                   .size(1.6f - 0.38f * tier, 1.7f - 0.15f * tier, 1.6f - 0.38f * tier)
                   .at(0, 0.9f + 1.2f * tier, 0);
    return all + shadow(1.6f, 0.2f);
}

Shape farTree(int seed, Color leaves) {
    const float height = scatter(seed, 1.4f, 2);
    // The trunk starts half a unit below the ground, so it still reaches down where the ground is
    // lower. The crown's centre rises with its height, which keeps its underside at 1.2.
    return lathe({{0.28f, -0.5f}, {0.2f, 1.8f}}, kBark, 4) +
           foliage(ellipsoid({1.45f, height, 1.45f}, leaves, 8).at(0, 1.2f + height, 0), leaves);
}

Shape bush(int seed, Color leaves) {
    Shape puffs = dome({0.7f, 0.68f, 0.62f}, leaves, 10, 125).at(0, 0.36f, 0);
    for (float side : {-1.f, 1.f})
        puffs += dome(Vec3(scatter(seed * 3 + int(side), 0.42f, 0.55f)), leaves, 8, 120).at(side * 0.62f, 0.2f, -0.08f);
    return foliage(puffs, leaves);
}

Shape flower(Color petals) {
    // Yellow petals get a coral centre, which would not show in yellow.
    const Shape bloom = flat(circle(0.075f, 7), petals).at(0, 0.1f, 0).ring(5, {0, 0, 1}) +
                        flat(circle(0.06f, 7), petals == kSun ? kCoral : kSun).at(0, 0, -0.01f);
    // A second bloom, turned round and set just behind, makes the flower visible from the back as
    // well.
    return (bloom + bloom.turn(0, 180, 0).at(0, 0, 0.005f)).turn(35, 0, 0).at(0, 0.4f, 0) +
           lathe({{0.018f, 0}, {0.014f, 0.38f}}, kLeaf, 3);
}

Shape tuft(Color color) {
    const Shape blade = lathe({{0.05f, 0}, {0, 0.3f}}, color, 4).gradient(color, color.mix(kSunlitLeaf, 0.5f));
    return blade + blade.size(0.8f).turn(0, 0, -28).at(0.05f, 0, 0).pair();
}

Shape meadow(float width, float depth, int count, int seed) {
    const Color petals[] = {kWhite, kPink, kSun, kViolet.lighter()};
    Shape all;
    for (int i = 0; i < count; ++i) {
        // Each plant uses three numbers, n to n + 2, hence the step of 3. Fields with neighbouring
        // seeds share none up to 333 plants.
        const int n = seed * 1000 + i * 3;
        // Even ones are flowers, and i / 2 % 4 goes through the colours: 0, 2, 4 and 6 take petals
        // 0 to 3.
        all += (i % 2 ? tuft() : flower(petals[i / 2 % 4]))
                   .size(scatter(n, 0.8f, 1.2f))
                   .at(scatter(n + 1, -0.5f, 0.5f) * width, 0, scatter(n + 2, -0.5f, 0.5f) * depth);
    }
    return all;
}

Shape rock(int seed, Color color) {
    return (dome({0.6f, scatter(seed, 0.35f, 0.55f), 0.5f}, color, 8, 110).at(0, 0.1f, 0) +
            dome({0.3f, 0.25f, 0.3f}, color, 6).at(0.55f, 0, -0.15f))
        .gradient(color.darker(0.12f), color.lighter(0.2f))
        .turn(0, scatter(seed + 1, 0, 360), 0);
}

Shape cloud(int seed) {
    Shape puffs = sphere(1.3f, kWhite, 12).at(scatter(seed, -0.3f, 0.3f), 0.3f, 0);
    for (float side : {-1.f, 1.f})
        puffs += ellipsoid(Vec3(1.15f, 0.85f, 0.9f) * scatter(seed * 3 + int(side), 0.85f, 1.1f), kWhite, 10)
                     .at(side * 1.4f, -0.1f, 0);
    // Presses whatever lies below -0.3 to 0.4 of its depth, which gives a flatter base: -0.8
    // becomes -0.5. The paint comes after it and its shading from -0.6 fits the flattened heights.
    return puffs.deform([](Vec3 p) { return Vec3(p.x, p.y < -0.3f ? -0.3f + (p.y + 0.3f) * 0.4f : p.y, p.z); })
        .paint([](Vec3 p) { return Color(0xDDEEFF).mix(kWhite, ramp(p.y, -0.6f, 0.3f)); })
        .unlit();
}

Shape sun() {
    const Shape ray = flat(roundedRect(0.2f, 0.5f, 0.09f), kSun.lighter(0.25f)).at(0, 1.45f, 0);
    return (sphere(1, kSun, 16).gradient(kSun, kSun.lighter(0.4f)) + ray.ring(10, {0, 0, 1})).unlit();
}

// The outline is 1 wide and 1 high, so radius and height can be applied as plain scales.
Shape hill(float radius, float height, Color color) {
    return lathe({{1, 0}, {0.8f, 0.36f}, {0.6f, 0.65f}, {0.4f, 0.85f}, {0.2f, 0.96f}, {0, 1}}, color, 12)
        .size(radius, height, radius)
        .gradient(color, color.lighter(0.18f));
}

Shape hillRing(float distance, Color color, int seed) {
    Shape all;
    for (int i = 0; i < 14; ++i) {
        const bool far = i % 2;
        // Odd hills are the far ones: further out, 1.6 times as high and tinted bluish, so that
        // they show above and between the near ones. The even count of 14 keeps them alternating
        // all the way round.
        const float height = distance * scatter(seed * 100 + i, 0.07f, 0.11f) * (far ? 1.6f : 1);
        all += hill(distance * 0.38f, height, far ? color.mix(0x8FD8D0, 0.45f) : color.mix(kLeaf, 0.3f))
                   .at(around(float(i) * 360 / 14 + 10, distance * (far ? 1.12f : 0.95f), -0.05f));
    }
    return all;
}

Shape lawn(float radius, Color color) {
    Outline rings;
    // Squares put the rings close together in the middle and far apart outside: i = 5 lies at a
    // quarter of the radius, i = 9 at 0.81. It ends at 0, which closes the centre.
    for (int i = 10; i >= 0; --i) rings.emplace_back(radius * float(i * i) / 100, 0);
    return lathe(rings, color, 24).paint([&](Vec3 p) {
        // The tone depends on the position alone, so points that coincide get the same one and no
        // seam shows. The factor 131 keeps x and z apart: one step in x adds 131, one in z adds 1.
        return color.mix(color.lighter(0.16f), scatter(int(std::lround(p.x * 3) * 131 + std::lround(p.z * 3))));
    });
}

Shape skyDome(float radius, Color top, Color horizon) {
    return dome(Vec3(radius), top, 16, 110)
        .paint([&](Vec3 p) { return horizon.mix(top, ramp(p.y, 0, radius * 0.5f, Ease::Out)); })
        .insideOut()
        .unlit();
}

Shape landscape(float radius, int seed, Color grass) {
    // The lawn is larger than the ring's radius, so it runs on beneath the near hills at 0.95.
    Shape all = lawn(radius * 1.2f, grass) + hillRing(radius, grass, seed);
    // Trees stand about 16.4 degrees apart and stray by at most 6, so they can't change places. At
    // half the radius or more they leave the middle free.
    for (int i = 0; i < 22; ++i)
        all += farTree(seed + i, i % 3 ? kLeaf : kGo)
                   .at(around(float(i) * 360 / 22 + scatter(seed + i, -6, 6),
                              radius * scatter(seed + i + 40, 0.5f, 0.64f)));
    // Clouds are moved out to the radius and then turned into place. The gaps grow away from +z: i
    // = 3 lands at 12 degrees, 4 at 42, 5 at 88 and 6 at 150.
    for (int i = 0; i < 7; ++i)
        all += cloud(seed + i)
                   .size(radius / 24)
                   .at(0, radius * (i % 2 ? 0.42f : 0.27f), radius)
                   .turn(0, float(i - 3) * (22 + 8 * float(std::abs(i - 3))) + 12, 0);
    return all;
}

Shape fence(Vec3 from, Vec3 to, Color color) {
    const Outline picket{{-0.13f, 0}, {0.13f, 0}, {0.13f, 0.95f}, {0, 1.1f}, {-0.13f, 0.95f}};
    // Rounds to whole gaps and adjusts their width, so a picket stands at each end: a length of 2
    // gives 5 gaps of 0.4 and 6 pickets. At least one gap avoids a division by zero when both ends
    // coincide.
    const int gaps = std::max(1, int(std::lround(glm::distance(from, to) / 0.42f)));
    // z is taken the other way round because a positive turn about y carries +x towards -z.
    const float heading = std::atan2(from.z - to.z, to.x - from.x) * 180 / kPi;
    return (extrude(picket, 0.09f, color).turn(0, heading, 0).row(gaps + 1, (to - from) / float(gaps)).at(from) +
            rod(from, to, 0.045f, color.darker(0.1f), 4).at(0, 0.3f, 0).row(2, {0, 0.42f, 0}));
}

Shape house(Color walls, Color roof) {
    const Outline gable{{-2.4f, 0}, {2.4f, 0}, {2.4f, 3.1f}, {0, 5}, {-2.4f, 3.1f}};
    // The angle follows the gable, which rises 1.9 over 2.4, or about 38.4 degrees; a change to
    // the outline calls for a new one here.
    const Shape slope = box({3.8f, 0.36f, 4.6f}, roof, 0.16f).turn(0, 0, -38.4f).at(1.38f, 4.08f, 0);
    const Shape pane = window(1, 1.1f, kWhite.alpha(0));
    return extrude(gable, 4, walls) + slope.pair() + box({0.65f, 1.4f, 0.65f}, roof.darker()).at(1.4f, 4.7f, 0.5f) +
           door(roof.darker(0.1f)).size(0.8f).at(0, 0, -2) + pane.at(1.5f, 1.7f, -2.02f).pair() +
           pane.turn(0, -90, 0).at(2.42f, 1.7f, 0).pair() +
           (torus(0.36f, 0.07f, kWhite, 12, 4) + disc(0.36f, kSky, 12)).turn(-90, 0, 0).at(0, 3.55f, -2.02f);
}

Shape bunting(Vec3 from, Vec3 to, float sag) {
    // Whole flags only, and at least two: 20 units give 33, each then slightly wider than 0.6.
    const int flags = std::max(2, int(glm::distance(from, to) / 0.6f));
    const auto point = [&](float flag) {
        const float t = flag / float(flags);
        return from + (to - from) * t - Vec3(0, sag * hop(t, 0, 1), 0);
    };
    Path string{from};
    Shape all;
    for (int i = 0; i < flags; ++i) {
        // Leaves 0.08 of a step free at either end, so that neighbouring flags don't touch.
        const Vec3 left = point(float(i) + 0.08f), right = point(float(i) + 0.92f),
                   tip = (left + right) / 2.f - Vec3(0, 0.55f, 0);
        // At v = 1 both lower corners meet in the tip, which makes the single patch a triangle.
        const Shape flag = surface(
            1, 1, [&](float u, float v) { return (left + (right - left) * u) * (1 - v) + tip * v; }, festive(i));
        // The reversed copy shows the flag from behind.
        all += flag + flag.insideOut();
        string.push_back(point(float(i + 1)));
    }
    return all + tube(string, 0.02f, kPaper, 3);
}

Shape balloon(Color color) {
    const Outline skin{{0.06f, -0.06f}, {0.03f, 0},    {0.24f, 0.2f}, {0.38f, 0.5f},
                       {0.35f, 0.75f},  {0.2f, 0.92f}, {0, 0.97f}};
    // The string ends at 1.3, just inside the knot, whose lower edge is at 1.29.
    return lathe(skin, color, 10).gradient(color, color.lighter(0.25f)).at(0, 1.35f, 0) +
           rod({0, 0, 0}, {0, 1.3f, 0}, 0.01f, kPaper, 3);
}

Shape bench(Color color) {
    const Color iron = color.darker(0.35f);
    return box({2.4f, 0.12f, 0.7f}, color, 0.05f).at(0, 0.44f, 0) +
           box({2.4f, 0.4f, 0.1f}, color, 0.05f).at(0, 0.95f, 0.33f) +
           (box({0.12f, 0.4f, 0.12f}, iron).at(1, 0.2f, -0.24f) + box({0.12f, 1.05f, 0.1f}, iron).at(1, 0.52f, 0.41f))
               .pair();
}

} // namespace blorvy::models::kit
