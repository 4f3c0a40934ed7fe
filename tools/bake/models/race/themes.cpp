// The four landscapes of the races. A stretch of scenery affords about 900 triangles where there are rivals, and twice
// that where there are none.
#include "bake/models/race/track.h"

namespace blorvy::models::race {
namespace {

/// Simple trees on both sides, behind the roadside.
Shape wood(int seed, Color leaves, int count) {
    Shape all;
    // The first of every three trees is tinted towards the sun colour. Each tree stands further
    // out than the last: the first at 17 to 23, the third at 31 to 37. All the scatter comes from
    // the seed, so a seed gives the same wood each time.
    for (int i = 0; i < count; ++i)
        all += kit::farTree(seed * 5 + i, i % 3 ? leaves : leaves.mix(kSun, 0.25f))
                   .size(scatter(seed * 9 + i, 2.2f, 3))
                   .at(sideOf(seed + i + 1) * (17 + 7 * float(i) + scatter(seed + i, 0, 6)), 0,
                       scatter(seed * 3 + i, -6, 6));
    return all;
}

Shape bloom(Color petals, float height) {
    // The middle is brown on sun-coloured petals, where the usual sun colour would vanish. The
    // blossom is flat and faces -z, which is towards those who come up the road.
    return (flat(star(0.75f, 6, 0.65f), petals) +
            flat(circle(0.3f, 6), petals == kSun ? 0x8A5A2B : kSun).at(0, 0, -0.03f))
               .unlit()
               .at(0, height, -0.1f) +
           quad(0.14f, height, kLeaf).at(0, height / 2, 0);
}

Shape parkScenery(int seed) {
    const float side = sideOf(seed);
    Shape all = railFence(kPaper).at(9.4f, 0, 0).pair() + wood(seed, kLeaf, 3);
    // The flowers stand at z -6, -2, 2 and 6, in front of the fence, which is at 9.4.
    for (int i = 0; i < 4; ++i) all += bloom(festive(seed + i * 5), 1.1f).at(sideOf(i) * 8.7f, 0, float(i) * 4 - 6);
    // The last digit of the seed picks the extras. A crowd returns at once, as it takes the place
    // of the large tree; the arch and the balloons carry on to it. Digits not named here get the
    // tree alone.
    switch (seed % 10) {
    case 0: all += arch(); break;
    case 3: return all + kit::crowd(2, seed).size(2.3f).turn(0, side * 35, 0).at(side * 12.5f, 0, 0);
    case 1:
        for (int i = 0; i < 2; ++i)
            all += kit::balloon(festive(seed + i)).size(3.4f).turn(0, 0, float(i) * 20 - 10).at(-side * 9.6f, 1, 2);
    }
    const Color crowns[] = {kLeaf, 0xFFA9CB, kGo};
    return all + kit::tree(seed, crowns[seed % 3]).size(2.6f).at(side * 14, 0, 0);
}

Shape snowman() {
    // Stands on y 0 and looks towards -z, so callers only turn it a little to the road.
    return sphere(1.5f, kWhite, 10).at(0, 1.3f, 0) + sphere(1.05f, kWhite, 10).at(0, 3.4f, 0) +
           torus(0.85f, 0.26f, kRed, 8, 4).at(0, 2.7f, 0) + cone(0.9f, 1.5f, kViolet, 8).at(0, 4.1f, 0) +
           cone(0.2f, 0.9f, kCoral, 5).turn(-90, 0, 0).at(0, 3.4f, -1) +
           sphere(0.14f, kInk, 5).at(0.38f, 3.7f, -0.93f).pair() +
           rod({1.2f, 1.9f, 0}, {2.6f, 3, 0}, 0.1f, kWood, 4).pair();
}

Shape snowScenery(int seed) {
    const float side = sideOf(seed);
    // The negative size mirrors the flag pole before pair() copies it to the other side, so the
    // flags fly the other way on both.
    Shape all = dome({2.2f, 1.1f, 9}, kWhite, 8).gradient(0xD4E8FF, kWhite).at(10.4f, 0, 0).pair() +
                flagPole(seed % 2 ? kRed : kBlue, 5.5f).size(-1, 1, 1).at(9, 0, -4).pair();
    for (int i = 0; i < 4; ++i)
        all += kit::pine(true)
                   .size(scatter(seed * 4 + i, 2.3f, 3.4f))
                   .at(sideOf(seed + i + 1) * (15 + 6 * float(i) + scatter(seed + i, 0, 5)), 0,
                       scatter(seed * 7 + i, -6, 6));
    // The arch does not return, so something else always joins it. Seed 10 gets the arch and a
    // snowman, as 10 % 4 is 2; seed 20 gets the arch and a pine. Seed 15 returns with the house.
    if (seed % 10 == 0) all += arch();
    if (seed % 10 == 5) return all + kit::house(0xC98A4B, kWhite).size(2.2f).turn(0, side * 30, 0).at(side * 20, 0, 0);
    if (seed % 4 == 2) return all + snowman().size(1.3f).turn(0, side * 25, 0).at(side * 13, 0, 0);
    return all + kit::pine(true).size(2.4f).at(side * 14, 0, 3);
}

Shape mountains() {
    Shape all;
    for (int i = 0; i < 7; ++i) {
        // The corners of the snow cap must lie on the slopes, so 0.38 is 1 - 0.62 and the two
        // change together. A top of 60 gives a half width of 57, a cap at 37.2 and an edge of
        // 21.7, which is where the slope is at that height.
        const float top = scatter(i + 4, 48, 72), half = top * 0.95f, cap = top * 0.62f, edge = half * 0.38f;
        const Color rock = i % 2 ? 0x9DB4E8 : 0xB4C6F2;
        const Outline snowCap{{-edge, cap},        {-edge / 2, cap - 5}, {0, cap + 1},
                              {edge / 2, cap - 6}, {edge, cap},          {0, top}};
        // Peaks are 52 apart and at least 91 wide, so they overlap and leave no gap. Every other
        // one stands 10 nearer, which keeps overlapping peaks from sharing a plane. The cap lies 1
        // in front of its rock.
        all += (flat({{-half, 0}, {half, 0}, {0, top}}, rock).gradient(0xE6F3FF, rock.darker(0.15f)) +
                flat(snowCap, kWhite).at(0, 0, -1))
                   .at(52 * float(i - 3), -2, i % 2 ? 10 : 20);
    }
    return all.unlit();
}

Shape tyres(int count, Color color) {
    Shape all;
    // Each tyre is 0.8 high and stands on the one below, with the given colour at the bottom.
    for (int i = 0; i < count; ++i)
        all += lathe({{1, 0}, {1.25f, 0.4f}, {1, 0.8f}, {0.5f, 0.8f}}, i % 2 ? kWhite : color, 8)
                   .at(0, 0.8f * float(i), 0);
    // Closes the hole just under the rim. It is slightly wider than the hole's radius of 0.5, so
    // no slit is left.
    return all + disc(0.55f, kInk, 8).at(0, 0.8f * float(count) - 0.05f, 0);
}

/// On the right of the road.
Shape grandstand(int seed) {
    // Built for positive x only. The caller mirrors the whole stand with a size of -1 for the left
    // side.
    Shape all =
        box({9, 0.5f, 16}, kCoral).turn(0, 0, -8).at(16, 12.5f, 0) + box({0.5f, 12, 15}, kPaper).at(19.5f, 6, 0);
    for (int row = 0; row < 3; ++row) {
        // Rows are 2.3 deep and 2.3 apart, so they touch, and each is 1.8 higher than the one
        // before: 2, 3.8 and 5.6. Every box goes down to the ground.
        const float x = 13 + 2.3f * float(row), top = 2 + 1.8f * float(row);
        all += box({2.3f, top, 15}, row % 2 ? kPaper : 0xBFE3FF).at(x, top / 2, 0);
        for (int seat = 0; seat < 4; ++seat) {
            // Gives each seat of a stand its own number, from seed * 12 up to seed * 12 + 11, so
            // colours vary from seat to seat.
            const int n = seed * 12 + row * 4 + seat;
            // The eyes are paired before the turn, so both move around the head together and look
            // towards the road.
            const Shape eyes = flat(circle(0.16f, 5), kInk).at(0.3f, 2.05f, -0.82f).pair().turn(0, 35, 0);
            all += (cone(0.75f, 1.5f, festive(n), 4, 0.35f) +
                    sphere(0.85f, festive(n + 3).lighter(0.35f), 6).at(0, 2, 0) + eyes)
                       .at(x, top, 3.7f * float(seat) - 5.5f);
        }
    }
    return all;
}

Shape circuitScenery(int seed) {
    const float side = sideOf(seed);
    // Blocks 4 long, at z -6, -2, 2 and 6, fill the stretch from -8 to 8. Blue and white
    // alternate, and the pattern goes on unbroken into the next stretch.
    Shape all = (box({0.8f, 1.6f, 4}, kBlue).at(9.4f, 0.8f, -6) + box({0.8f, 1.6f, 4}, kWhite).at(9.4f, 0.8f, -2))
                    .row(2, {0, 0, 8})
                    .pair() +
                flagPole(festive(seed), 11).at(10.4f, 0, -7).pair();
    // A grandstand takes the room of the wood, the sign and the tyres, so it returns before them.
    if (seed % 10 == 1 || seed % 10 == 4) return all + grandstand(seed).size(side, 1, 1);
    if (seed % 10 == 0) all += arch();
    // The posts reach down to -7 and the sign is later raised by 7, so those two numbers belong
    // together.
    const Shape sign = box({7, 4.5f, 0.4f}, festive(seed + 2)) + flat(star(1.8f), kPaper).unlit().at(0, 0, -0.25f) +
                       box({0.4f, 5, 0.4f}, kPaper).at(2.4f, -4.5f, 0).pair();
    return all + wood(seed, kGo, 3) + sign.turn(0, side * 20, 0).at(side * 15, 7, 0) +
           tyres(3, kRed).at(-side * 12, 0, 2);
}

Shape sheep() {
    const Color face = 0x5B5278;
    // Looks towards -x, which is the road when it stands on the right. Mirroring for the left side
    // keeps it so.
    return ellipsoid({1.9f, 1.4f, 1.4f}, kWhite, 8).at(0, 2.1f, 0) + sphere(0.8f, face, 7).at(-1.7f, 2.8f, -0.6f) +
           sphere(0.16f, kWhite, 4).at(-2, 3, -1.3f).row(2, {0.55f, 0, 0}) +
           box({0.4f, 1.2f, 0.4f}, face).at(0.9f, 0.6f, -0.5f).row(2, {0, 0, 1}).pair();
}

Shape hayBale() {
    // Made upright and then tipped over, which lays it along x from -3 to 0; the shift of 1.5
    // centres it. Its radius of 1.6 is also its height, so it rests on the ground.
    return (cylinder(1.6f, 3, 0xF2C94C, 10, 0.3f) + torus(1.6f, 0.1f, kWood, 10, 3).at(0, 0.9f, 0).row(2, {0, 1.2f, 0}))
        .turn(0, 0, 90)
        .at(1.5f, 1.6f, 0);
}

Shape windmill() {
    // One sail is built pointing up and repeated four times around the z axis. The turn comes
    // before the lift, so the sails turn about their hub.
    const Shape sails =
        (box({0.3f, 7, 0.2f}, kWood).at(0, 3.5f, 0) + box({1.8f, 5, 0.1f}, kWhite).at(1, 4.5f, 0)).ring(4, {0, 0, 1});
    // The sails stand at -3.2, clear of the roof's radius of 2.9.
    return cone(3.6f, 13, kPaper, 10, 2.2f) + cone(2.9f, 3.4f, kRed, 10).at(0, 13, 0) +
           sails.turn(0, 0, 25).at(0, 12.5f, -3.2f);
}

Shape countryScenery(int seed) {
    const float side = sideOf(seed);
    // The stretch in x moves the trees out as well as widening them, so the nearest stands at 17 *
    // 1.4 = 23.8 or more.
    Shape all = railFence(kWood).at(9.6f, 0, 0).pair() + wood(seed, kLeaf, 2).size(1.4f, 1, 1) +
                ground(26, 13, seed % 3 ? 0xF4D463 : 0xB79BF0).at(-side * 25, 0.15f, 0);
    // Two staggered rows at 11 and 13.2, along the near edge of the field, which begins at 12. The
    // size of 1.6 applies to the height too, so they stand 3.8 to 5.1 high.
    for (int i = 0; i < 6; ++i)
        all += bloom(kSun, scatter(seed * 6 + i, 2.4f, 3.2f))
                   .size(1.6f)
                   .at(-side * (11 + 2.2f * float(i % 2)), 0, float(i) * 2.5f - 6);
    for (int i = 0; i < 3; ++i) all += bloom(i % 2 ? kRed : kWhite, 0.9f).at(side * 8.8f, 0, float(i) * 5 - 5);
    // The rest after dividing by 7 picks the landmark. Seed 9 gives 2 and a windmill; seed 10
    // gives 3, a hay bale that falls through to the tree.
    switch (seed % 7) {
    case 0: return all + kit::house(kRed, 0x7C86B8).size(2.3f).turn(0, side * 25, 0).at(side * 20, 0, 0);
    case 2: return all + windmill().at(side * 19, 0, 0);
    case 1:
    case 5: return all + (sheep().at(13.5f, 0, -3) + sheep().size(0.8f).at(18, 0, 3)).size(side, 1, 1);
    case 3: all += hayBale().at(side * 12.5f, 0, -5); [[fallthrough]];
    default: return all + kit::tree(seed, kLeaf, kRed).size(2.6f).at(side * 15, 0, 2);
    }
}

Shape puddle(Color color) {
    // The three large discs share one height and colour, so their overlaps do not show. The light
    // patch lies 0.02 above them.
    return (disc(1.7f, color, 12) + disc(1, color, 10).at(1.2f, 0, 1.1f) + disc(0.9f, color, 10).at(-1.2f, 0, -1) +
            disc(0.7f, color.lighter(0.4f), 8).size(1, 1, 0.5f).at(-0.3f, 0.02f, 0.4f))
        .at(0, 0.1f, 0);
}

Shape rubberDuck() {
    // Reaches down to -0.1, so over a puddle raised by 0.1 the duck seems to sit in the water.
    return ellipsoid({0.9f, 0.6f, 0.7f}, kSun, 8).at(0, 0.5f, 0) + sphere(0.5f, kSun, 8).at(-0.5f, 1.3f, 0) +
           cone(0.22f, 0.5f, kCoral, 5).turn(0, 0, 90).at(-0.9f, 1.25f, 0) +
           sphere(0.09f, kInk, 4).at(-0.65f, 1.45f, -0.42f);
}

Shape trafficCone() {
    // The white band follows the cone's slope 0.025 outside it. At height 0.85 the cone's radius
    // is about 0.415 against 0.44, and at 1.35 about 0.305 against 0.33.
    return box({1.5f, 0.2f, 1.5f}, kCoral).at(0, 0.1f, 0) + cone(0.6f, 2.2f, kCoral, 8, 0.12f) +
           cone(0.44f, 0.5f, kWhite, 8, 0.33f).at(0, 0.85f, 0);
}

} // namespace

Theme park() {
    // The pale core is thinner than the bark and 0.05 longer at each end, so it shows as the cut
    // faces.
    const Shape log = rod({-1.9f, 0.85f, 0}, {1.9f, 0.85f, 0}, 0.85f, 0xA9713F, 10) +
                      rod({-1.95f, 0.85f, 0}, {1.95f, 0.85f, 0}, 0.62f, kSand, 10) +
                      capsule({0.5f, 1.4f, 0}, {0.9f, 2.2f, 0}, 0.2f, 0xA9713F, 5) +
                      ellipsoid({0.45f, 0.2f, 0.25f}, kLeaf, 6).at(1.3f, 2.3f, 0);
    // Fields that are not named keep the defaults of Theme. The scenery is a function that is
    // called with a seed for each stretch, while the skyline and the obstacles are finished
    // shapes.
    return {
        .name = "park",
        .stages = {{"dogrun_stage_v1", 80}, {"dogrun_stage_v2", 80}, {"dogrun_stage_v3", 80}, {"dogrun_stage_v4", 100}},
        .ground = {kGrass, 0x7BD56B},
        .road = {0xEBC388, 0xE6BA7C},
        .kerb = {0x58B94F, 0x63C257},
        .line = kPaper,
        .speckle = 0xCF9F62,
        .scenery = parkScenery,
        .skyline = ridge(0x8FD8C4, 50, 1).at(0, 0, 12) + ridge(0x86D879, 30, 20),
        .obstacles = {log, puddle(kWater) + rubberDuck()}};
}

Theme snow() {
    const auto boulder = [](int seed) {
        // The paint comes after the scaling, so the snow line at 1.5 is measured on the full-sized
        // rock.
        return kit::rock(seed, 0x8C94B8).size(2.8f, 3.6f, 2.8f).paint([](Vec3 p) {
            return p.y > 1.5f ? kWhite : Color(0x8C94B8);
        });
    };
    return {.name = "snow",
            .stages = {{"snowboard_stage_v1", 64}, {"snowboard_stage_v2", 64}, {"snowboard_stage_v3_S-kanyar", 101}},
            .laneWidth = 3,
            .ground = {kWhite, 0xF2F8FF},
            .road = {0xE2F0FF, 0xD8EAFF},
            .kerb = {0x9CCBFA, 0xB7DAFF},
            .line = 0x6FB4F5,
            .speckle = kWhite,
            .scenery = snowScenery,
            .skyline = mountains(),
            .obstacles = {boulder(1), boulder(4)},
            .rampHeight = 2,
            .rampSide = kWhite};
}

Theme circuit() {
    // Three cones stand 1.4 apart around the middle of their lane. The two tyre stacks, at 1.1
    // either side with a radius of 1.25, meet in the middle.
    return {.name = "circuit",
            .stages = {{"gokart_stage_v1_pref", 80},
                       {"gokart_stage_v2_pref", 80},
                       {"gokart_stage_v3_pref", 80},
                       {"gokart_stage_v6_S_kanyar_pref", 101}},
            .ground = {0x62CE7A, 0x74D888},
            .road = {0x8F92BC, 0x888BB6},
            .kerb = {kRed, kWhite},
            .line = kSun,
            .speckle = 0x9DA0C8,
            .scenery = circuitScenery,
            .skyline = ridge(0xB3B4F0, 48, 7).at(0, 0, 12) + ridge(0x86D8B0, 26, 31),
            .obstacles = {trafficCone().at(-1.4f, 0, 0).row(3, {1.4f, 0, 0}), tyres(2, kBlue).at(1.1f, 0, 0).pair()},
            .rampSide = kStone};
}

Theme country() {
    return {.name = "country",
            .stages = {{"bicyclegame_stage_v1", 48},
                       {"bicyclegame_stage_v2", 48},
                       {"bicyclegame_stage_v3", 48},
                       {"bicyclegame_stage_v4_S-kanyar", 101}},
            .ground = {0x93D45C, 0xA1DC68},
            .road = {0xD9B9A0, 0xD2B096},
            .kerb = {kSand, 0xEDD394},
            .line = kWhite,
            .speckle = 0xB8957C,
            .scenery = countryScenery,
            .skyline = ridge(0xA8D9B4, 46, 13).at(0, 0, 12) + ridge(0xE5DD7A, 26, 44),
            .obstacles = {kit::rock(2).size(2.8f, 3.4f, 2.8f), kit::rock(5, 0xA69CB8).size(2.8f, 3.4f, 2.8f)},
            .rampHeight = 1.3f};
}

} // namespace blorvy::models::race
