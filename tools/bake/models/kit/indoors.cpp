/*
 * Builds rooms, their fittings and furniture from simple shapes. Walls and floors are made of
 * coloured stripes, windows and picture frames share one border, and the chair is a small table
 * with a back. Flat parts are layered by small steps towards -z, the side they are seen from, so
 * their order in depth decides what covers what. Furniture stands on y = 0, while windows and
 * frames are centred so that they can be hung anywhere.
 */
#include "bake/models/kit/kit.h"

#include <algorithm>

namespace blorvy::models::kit {
namespace {

/// Upright bands side by side in the xy plane, from y = 0 up.
Shape stripes(float width, float height, float each, Color first, Color second) {
    // Rounds down and then widens the bands to fill the width exactly: 9 / 0.55 gives 16 bands of
    // 0.5625. A width below one band still gets one, which also avoids a division by zero.
    const int count = std::max(1, int(width / each));
    const float band = width / float(count);
    Shape all;
    for (int i = 0; i < count; ++i)
        all += quad(band, height, i % 2 ? second : first).at((float(i) + 0.5f) * band - width / 2, height / 2, 0);
    return all;
}

Shape wall(float width, float height, Color color) {
    // Squaring the channels makes the panelling a deeper shade of the same paint: 0.5 becomes
    // 0.25, while 1 stays 1.
    return stripes(width, height, 0.55f, color, color.lighter(0.28f)) +
           box({width, 1.1f, 0.06f}, Color(color.r * color.r, color.g * color.g, color.b * color.b, 1))
               .at(0, 0.55f, 0) +
           box({width, 0.1f, 0.14f}, kPaper).at(0, 1.12f, 0) + box({width, 0.22f, 0.14f}, kPaper).at(0, 0.11f, 0);
}

// The border lies outside the given size, so the opening stays width by height. The top and bottom
// strips are longer by two thicknesses and fill the corners.
Shape border(float width, float height, float thickness, Color color) {
    return box({thickness, height, 0.12f}, color).at((width + thickness) / 2, 0, 0).pair() +
           box({width + 2 * thickness, thickness, 0.12f}, color).at(0, (height + thickness) / 2, 0).ring(2, {0, 0, 1});
}

Shape fourLegs(float x, float z, float height, Color color) {
    // One leg at -z is repeated at +z, then both are mirrored in x.
    return lathe({{0.05f, 0}, {0.08f, height}}, color, 6).at(x, 0, -z).row(2, {0, 0, 2 * z}).pair();
}

} // namespace

Shape room(Vec3 size, Color walls, Color floor) {
    // The stripes stand upright from y = 0; the turn lays them along z from 0 to size.z, and the
    // shift centres them.
    return stripes(size.x, size.z, 0.7f, floor.lighter(0.1f), floor.lighter(0.2f))
               .turn(90, 0, 0)
               .at(0, 0, -size.z / 2) +
           wall(size.x, size.y, walls).at(0, 0, size.z / 2) +
           wall(size.z, size.y, walls).turn(0, 90, 0).at(size.x / 2, 0, 0).pair();
}

Shape window(float width, float height, Color curtains) {
    Shape all = quad(width, height).gradient(kHorizon, kSky).at(0, 0, -0.02f).unlit() +
                border(width, height, 0.11f, kWhite) + box({0.06f, height, 0.08f}, kWhite) +
                box({width, 0.06f, 0.08f}, kWhite);
    // A colour without opacity means no curtains and no rail; the cottage's panes use this.
    if (curtains.a <= 0) return all;
    const Shape drape = surface(
        9, 4,
        [&](float u, float v) {
            // The outer edge hangs straight while the inner one draws back: the drape covers 0.34
            // of the width at the top and 0.17 from v = 0.7 down.
            const float spread = width * (0.34f - 0.17f * ramp(v, 0, 0.7f));
            return Vec3(width / 2 + 0.25f - spread * (1 - u), (0.5f - v) * (height + 0.5f),
                        -0.16f + 0.04f * wave(u, 1 / 3.f));
        },
        curtains);
    // The same height as the drape's upper edge, and 0.1 further out than its side.
    const Vec3 end{width / 2 + 0.35f, height / 2 + 0.25f, -0.16f};
    return all + drape.pair() + capsule(end * Vec3(-1, 1, 1), end, 0.06f, kWood, 6);
}

Shape door(Color color) {
    const auto arch = [](float radius) {
        Outline outline{{-radius, 0}, {radius, 0}};
        // The arc runs from the right to the left, carrying on from the lower right corner, so the
        // outline doesn't cross itself.
        for (Vec3 p : arc(radius, 0, 180, 8)) outline.emplace_back(p.x, p.y + 2.05f);
        return outline;
    };
    return extrude(arch(0.75f), 0.18f, kWhite) + extrude(arch(0.62f), 0.24f, color) +
           sphere(0.08f, kSun, 6).at(0.4f, 1.15f, -0.17f);
}

Shape frame(float width, float height, const std::string& picturePath, Color color) {
    // From back to front: paper at -0.02, picture at -0.04, border at -0.06, so the picture lies
    // slightly sunk in its frame.
    const Shape mount = border(width, height, 0.1f, color) + quad(width, height, kPaper).at(0, 0, -0.02f);
    return picturePath.empty() ? mount : mount + picture(picturePath, width, height).at(0, 0, -0.04f);
}

Shape rug(float radius, Color color, Color rings) {
    // Edges as shares of the radius, from the rim to the centre; five bands need six of them.
    // Bands 1 and 3 take the rings' colour.
    const float edges[] = {1, 0.88f, 0.8f, 0.52f, 0.44f, 0};
    Shape all;
    for (int i = 0; i < 5; ++i)
        all += lathe({{radius * edges[i], 0.008f}, {radius * edges[i + 1], 0.008f}},
                     i % 2 ? rings : color.lighter(0.08f * float(i)), 28);
    return all;
}

Shape table(Vec3 size, Color color) {
    // size.y is the height of the upper surface. The legs end at size.y - 0.1, inside the top, so
    // no gap shows.
    return box({size.x, 0.14f, size.z}, color, 0.06f).at(0, size.y - 0.07f, 0) +
           fourLegs(size.x / 2 - 0.18f, size.z / 2 - 0.18f, size.y - 0.1f, color.darker(0.15f));
}

Shape chair(Color color) {
    return table({0.8f, 0.5f, 0.8f}, color) + box({0.8f, 0.45f, 0.12f}, color, 0.06f).at(0, 1, 0.34f) +
           rod({0.26f, 0.45f, 0.34f}, {0.26f, 0.85f, 0.34f}, 0.045f, color.darker(0.15f)).pair();
}

Shape sofa(float width, Color color) {
    // Half the inner width, as there are two cushions that meet in the middle. For a width of 3
    // each is 1.15 wide and ends just inside the armrest.
    const float seat = width / 2 - 0.35f;
    return box({width - 0.3f, 1.3f, 0.45f}, color, 0.2f).at(0, 0.75f, 0.45f) +
           box({width - 0.4f, 0.35f, 1.2f}, color.darker(0.1f)).at(0, 0.2f, 0) +
           (box({0.42f, 0.88f, 1.35f}, color, 0.19f).at(width / 2 - 0.2f, 0.44f, 0) +
            box({seat, 0.26f, 1.05f}, color.lighter(0.22f), 0.11f).at(seat / 2, 0.47f, -0.14f))
               .pair();
}

Shape bookcase(float width, int shelves, int seed) {
    // Three shelves give 2.5, with four boards 0.8 apart.
    const float height = 0.8f * float(shelves) + 0.1f;
    Shape all = box({0.1f, height, 0.6f}, kWood).at(width / 2, height / 2, 0).pair() +
                box({width - 0.1f, 0.1f, 0.58f}, kWood).at(0, 0.05f, 0).row(shelves + 1, {0, 0.8f, 0}) +
                box({width, height, 0.04f}, kWood.darker(0.3f)).at(0, height / 2, 0.27f);
    // Counts on from shelf to shelf, so that the shelves differ; cases with neighbouring seeds
    // start 100 books apart.
    int book = seed * 100;
    for (int shelf = 0; shelf < shelves; ++shelf)
        for (float x = -width / 2 + 0.08f, end = width / 2 - scatter(book, 0.3f, 0.6f); x < end; ++book) {
            // The tallest book, 0.62, fits the 0.7 between two boards. The width has to stay above
            // zero, as it moves x on and so ends the loop.
            const Vec3 size{scatter(book, 0.13f, 0.22f), scatter(book + 7, 0.42f, 0.62f), 0.42f};
            all += (box(size, festive(book * 5 + book / 4)) + quad(size.x * 0.6f, 0.06f, kPaper).at(0, 0.1f, -0.215f))
                       .at(x + size.x / 2, 0.8f * float(shelf) + 0.1f + size.y / 2, 0);
            x += size.x + 0.012f;
        }
    return all;
}

Shape lamp(Color shade) {
    return dome({0.35f, 0.12f, 0.35f}, kWood, 10) + rod({0, 0, 0}, {0, 2.1f, 0}, 0.04f, kWood) +
           cone(0.52f, 0.65f, shade, 14, 0.28f).gradient(shade.lighter(0.5f), shade).at(0, 1.95f, 0).unlit();
}

Shape pottedPlant(Color pot) {
    // The leaf is lifted until its lower end is near the origin, so that tilting it makes it lean
    // out from the pot.
    const Shape leaf = ellipsoid({0.16f, 0.45f, 0.05f}, kLeaf, 6).gradient(kLeaf, kGrass).at(0, 0.42f, 0);
    return cone(0.24f, 0.45f, pot, 10, 0.33f) + torus(0.32f, 0.05f, pot.lighter(0.2f), 10, 4).at(0, 0.45f, 0) +
           (leaf.turn(32, 0, 0).ring(5) + leaf.size(1.2f)).at(0, 0.42f, 0);
}

Shape toyBlock(Color color) {
    return (box(Vec3(0.5f), color, 0.06f) + flat(star(0.16f), kPaper).at(0, 0, -0.255f).ring(4)).at(0, 0.25f, 0);
}

} // namespace blorvy::models::kit
