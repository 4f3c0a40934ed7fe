/*
 * Builds onlookers out of a few simple shapes, singly or as a row, each group joined into one
 * shape. The seed decides the looks, so the same seed gives the same figure again. crowd derives a
 * seed for each place and adds size, turn and pose.
 */
#include "bake/models/kit/kit.h"

namespace blorvy::models::kit {

Shape crowdPux(int seed, bool cheering) {
    const Color skins[] = {0xFFB054, 0xC9A0FF, 0x62D2C0, 0xFF9EC0, 0x8EC0FF, 0xFFDB6B, 0xA6DE6E};
    // The cut to a whole number turns 0 to 7 into an index from 0 to 6; the range has to follow
    // the length of skins.
    const Color skin = skins[int(scatter(seed, 0, 7))], shirt = festive(seed);
    const Vec3 head{0.5f, 0.43f, 0.44f};
    // Flat shapes face -z, but the figure is modelled facing +z, hence the half turn here and the
    // one at the end.
    const auto spot = [](float radius, Color color, int points) {
        return flat(circle(radius, points), color).turn(0, 180, 0);
    };

    Outline smile;
    for (Vec3 p : arc(0.1f, 180, 360, 4)) smile.emplace_back(p);
    const Shape face =
        (spot(0.125f, kWhite, 8).at(0.19f, 0.02f, 0.012f) + spot(0.085f, kInk, 8).at(0.175f, 0.01f, 0.03f)).pair() +
        flat(smile, 0x7A2A48).turn(0, 180, 0).at(0, -0.15f, 0.015f);
    const Shape feeler =
        lathe({{0.03f, 0}, {0.02f, 0.26f}}, skin, 3) + sphere(0.085f, festive(seed + 2), 5).at(0, 0.3f, 0);
    // The arm grows upwards from the shoulder: -58 degrees leaves it raised outwards, -145 lets it
    // hang.
    const Shape arm = lathe({{0.06f, 0}, {0.09f, 0.36f}, {0, 0.46f}}, skin, 4).turn(0, 0, cheering ? -58 : -145);
    const Shape figure =
        lathe({{0.26f, 0}, {0.35f, 0.22f}, {0.3f, 0.5f}, {0.14f, 0.72f}}, shirt, 7) +
        arm.at(0.22f, 0.55f, 0.03f).pair() +
        (ellipsoid(head, skin, 10) + face.onto(head) + feeler.turn(0, 0, -20).at(0.17f, 0.36f, 0).pair())
            .at(0, 1.02f, 0);
    return figure.turn(0, 180, 0);
}

Shape crowd(int count, int seed) {
    Shape all;
    for (int i = 0; i < count; ++i) {
        // Groups start 37 apart, so neighbouring seeds share no figure up to a count of 37.
        const int n = seed * 37 + i;
        all += crowdPux(n, scatter(n + 11) < 0.5f)
                   .size(scatter(n + 23, 0.9f, 1.08f))
                   .turn(0, scatter(n + 31, -14, 14), 0)
                   .at(1.2f * (float(i) - float(count - 1) / 2), 0, 0);
    }
    return all;
}

} // namespace blorvy::models::kit
