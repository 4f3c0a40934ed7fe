// The swimming pool: basin and water, the diving tower, and the garden around them.
#include "bake/models/builder/model.h"
#include "bake/models/kit/kit.h"
#include "bake/models/pool/landmarks.h"

#include <algorithm>

namespace blorvy::models::pool {
namespace {

constexpr float kCorner = 1.7f, kDeckWidth = 3;
// Each corner has nine points, both ends of its quarter circle included. The straight sides need
// none of their own: they are the steps from one corner's last point to the next one's first.
constexpr int kCornerPoints = 9, kRimPoints = 4 * kCornerPoints;

/// The basin's outline, clockwise from above, moved outwards by `margin`.
Vec3 rimPoint(int index, float margin, float y = 0) {
    // The index wraps, so point 36 is point 0 again and a band closes without a seam. Corners 0
    // and 1 are on the +x side, 2 and 3 on the other; 0 and 3 are at the far edge.
    const int corner = index % kRimPoints / kCornerPoints;
    // Index 8 and index 9 both give 90 degrees but around different centres, and the side of the
    // basin runs between them.
    const float angle = 90.f * (float(corner) + float(index % kCornerPoints) / (kCornerPoints - 1));
    const Vec3 centre{(corner < 2 ? 1 : -1) * (kHalfWidth - kCorner), y,
                      corner == 0 || corner == 3 ? kFarEdge - kCorner : kNearEdge + kCorner};
    // The margin only changes the corner radius, which moves the straight sides by the same
    // amount. Index 0 without a margin gives x = 2.2 and z = 0.9 + 1.7 = 2.6, the far edge.
    return centre + Vec3(sinDeg(angle), 0, cosDeg(angle)) * (kCorner + margin);
}

/// A band around the basin, through (margin, height) points from the outside in.
Shape band(const Outline& profile, Color color) {
    // A profile of n points makes n - 1 rows, so it needs at least two.
    const int rows = int(profile.size()) - 1;
    const auto corner = [&](int column, int row) { return rimPoint(column, profile[row].x, profile[row].y); };
    return surface(
        kRimPoints, rows,
        [&](float u, float v) {
            // At v = 1 the row would be one too many and read past the profile; the clamp takes
            // the end of the last row instead. The column needs no clamp, because rimPoint wraps.
            const int column = int(u * kRimPoints), row = std::min(int(v * float(rows)), rows - 1);
            const float along = u * kRimPoints - float(column);
            return glm::mix(glm::mix(corner(column, row), corner(column + 1, row), along),
                            glm::mix(corner(column, row + 1), corner(column + 1, row + 1), along),
                            v * float(rows) - float(row));
        },
        color);
}

/// Lays the picture over the shape from above, one copy to every `size` units.
Shape paved(Shape shape, const std::string& picture, float size) {
    // The coordinates come from the positions as they are now, so a shape has to be put in its
    // place before it is paved if the picture is to line up with the set. With a size of 1.7, x =
    // 3.4 gives u = 2.
    for (Mesh& mesh : shape.meshes)
        for (Vertex& vertex : mesh.vertices) vertex.uv = Vec2(vertex.position.x, -vertex.position.z) / size;
    return shape.textured(picture);
}

// The angle around the y axis is mapped to 0 to `count` and cut to whole sectors. `count` should
// be even, or the first and last stripes would have the same colour where they meet. The shape
// must still be centred on the axis.
Shape stripes(const Shape& round, Color one, Color other, int count) {
    return round.patches(
        [=](Vec3 p) { return int((std::atan2(p.z, p.x) / kPi + 1) * float(count) / 2) % 2 ? one : other; });
}

void addBasin(Model& m) {
    // The deck runs on to 0.4, under the rim that starts at 0.5, so no gap shows between them. The
    // wall below starts at the rim's last point and ends 0.05 under the water.
    m += paved(band({{kDeckWidth, 0}, {0.4f, 0}}, kWhite), "pool/deck", 1.7f).unlit();
    m += band({{0.5f, 0}, {0.42f, 0.07f}, {0.04f, 0.07f}, {-0.05f, -0.02f}}, kWhite);
    m += band({{-0.05f, -0.02f}, {-0.04f, kWaterLevel - 0.05f}}, 0x1C8FD6);

    // A plain rectangle: its square corners stick out beyond the basin's round ones, but they are
    // below the deck and hidden by it.
    const Shape sheet = ground(2 * kHalfWidth, kFarEdge - kNearEdge, kWhite, 6).at(0, 0, (kFarEdge + kNearEdge) / 2);
    m.child("water", {0, kWaterLevel, 0}) +=
        paved(sheet.gradient(0xB8E4FF, kWhite, {0, 0, 1}), "pool/water", 4.6f).unlit();
    m.child("glints", {0, kWaterLevel + 0.01f, 0}) += paved(sheet, "pool/glints", 3.3f).unlit().blended();
}

void addTower(Model& m) {
    Shape tower;
    // The first two treads are blocks from the ground up to the height where the climbing pux
    // lands. The third is the top of the tower and is built separately.
    for (size_t i = 0; i < 2; ++i) {
        const Vec3 tread = kTreads[i];
        tower += box({0.6f, tread.y, 1.1f}, i == 0 ? kPink : kViolet, 0.1f).at(tread.x, tread.y / 2, tread.z);
    }
    const Vec3 top = kTreads[2];
    tower += box({1.3f, top.y - 0.1f, 1.3f}, kCoral, 0.14f).at(top.x, top.y / 2 - 0.05f, top.z);
    const Path rail{{-1.6f, -0.9f, 0}, {-1.5f, -0.05f, 0}, {-0.55f, 0.65f, 0}, {0.4f, 0.7f, 0}, {0.55f, -0.15f, 0}};
    tower += (tube(curve(rail), 0.055f, kBlue) + rod({-0.55f, -0.15f, 0}, rail[2], 0.045f, kBlue))
                 .at(top + Vec3(0, 0, 0.52f));
    m += tower + shadow(1.3f).size(1.5f, 1, 0.8f).at(top.x - 0.5f, 0, top.z);

    // The board stands at an angle, so that the camera sees it reach out over the water.
    const Vec3 way = kTip - kHinge;
    // With the present points the reach is about 3.07 and the heading about -19 degrees.
    const float reach = glm::length(way), length = reach + 1.5f, heading = std::atan2(-way.x, -way.z) * 180 / kPi;
    const Shape plank = extrude(roundedRect(1.05f, length, 0.4f), 0.15f, kSun, 0.04f).turn(90, 0, 0);
    // The plank runs from 0.95 behind the hinge to 0.55 beyond the tip, which is where the extra
    // 1.5 in its length goes.
    const float middle = 0.95f - length / 2;
    Node& board = m.child("JumpingBoard", kHinge, {0, heading, 0});
    board +=
        plank.at(0, -0.08f, middle) + box({0.75f, 0.02f, 0.11f}, kCoral).row(3, {0, 0, 0.3f}).at(0, 0, -reach + 0.7f);
    board += flat(star(0.36f), kWhite).turn(90, 0, 0).at(0, 0.002f, -reach - 0.05f);
    board.collider({1.5f, 0.9f, length}, {0, 0, middle});
    // The board's shadow on the water. It is moved to the plank's middle before it is turned, so
    // that it swings about the hinge as the board does. It belongs to the set and stays still when
    // the board bounces.
    m += flat(roundedRect(1.05f, length - 1, 0.45f), Color(0x0B6FC4).alpha(0.3f))
             .turn(90, 0, 0)
             .at(0, 0, middle - 0.5f)
             .turn(0, heading, 0)
             .at(kHinge.x + 0.1f, kWaterLevel + 0.03f, kHinge.z + 0.3f)
             .unlit();

    // Played at one and a half times its speed, it is lowest when the pux is.
    const float bend = std::atan(kDip / reach) * 180 / kPi;
    m.clip("bounce", 1.2f).motion([=](float t) {
        // The first swing is deepest at 0.15, before the fading starts. At the faster speed that
        // is 0.1 seconds, the moment at which a dive presses the board down. The swing has died
        // away completely at 1.2.
        return turn("JumpingBoard", {-bend * wave(t, 0.6f) * (1 - ramp(t, 0.15f, 1.2f, Ease::Out)), 0, 0});
    });
}

Shape palmTrunk(float height) {
    Shape trunk;
    constexpr int kRings = 7;
    // Each ring is a tenth taller than its share of the height, so it runs into the next. The
    // trunk leans towards +x with the square of the height, which makes it curve.
    for (int i = 0; i < kRings; ++i) {
        const float t = float(i) / kRings;
        trunk +=
            cone(0.19f - 0.06f * t, height / kRings * 1.1f, i % 2 ? kWood : kWood.lighter(0.15f), 8, 0.27f - 0.08f * t)
                .at(0.6f * t * t, height * t, 0);
    }
    return trunk + shadow(0.8f);
}

Shape palmCrown() {
    // The leaf is moved out along x before it is bent, so that the curve is measured from the
    // trunk. It rises to about 0.22 at x = 0.64 and hangs to about -0.59 at its tip.
    const Shape leaf = ellipsoid({0.95f, 0.07f, 0.32f}, kLeaf, 10)
                           .gradient(kLeaf.darker(0.08f), 0x8FE06A, {1, 0, 0})
                           .at(0.9f, 0, 0)
                           .deform([](Vec3 p) { return Vec3(p.x, p.y + 0.7f * p.x - 0.55f * p.x * p.x, p.z); });
    return leaf.ring(6) + leaf.size(0.7f).turn(0, 30, 32).ring(3) +
           sphere(0.17f, kWood.darker(0.35f), 8).at(0.2f, -0.12f, 0).ring(3);
}

Shape beachHut(Color color) {
    Shape hut;
    // Seven planks of 0.24 are 1.68 wide, which matches the gable from -0.84 to 0.84.
    for (int plank = 0; plank < 7; ++plank)
        hut += box({0.24f, 1.6f, 1.4f}, plank % 2 ? kPaper : color).at(0.24f * float(plank - 3), 0.8f, 0);
    hut += extrude({{-0.84f, 1.6f}, {0.84f, 1.6f}, {0, 2.2f}}, 1.4f, kPaper);
    hut += box({1.3f, 0.14f, 1.7f}, color.darker(0.12f), 0.05f).turn(0, 0, -35).at(0.48f, 1.93f, 0).pair();
    hut += extrude(roundedRect(0.66f, 1.25f, 0.2f), 0.08f, color.darker(0.2f)).at(0, 0.6f, -0.7f);
    return hut + flat(circle(0.13f, 10), kSky).at(0, 1.83f, -0.72f) + shadow(1.4f);
}

Shape parasol(Color color) {
    // The stripes are coloured before the dome is raised and cover two of its 20 segments each.
    return rod({0, 0, 0}, {0, 2.5f, 0}, 0.04f, kWhite) + sphere(0.08f, kSun, 6).at(0, 2.62f, 0) +
           stripes(dome({1.35f, 0.8f, 1.35f}, color, 20, 70), color, kPaper, 10).twoSided().at(0, 1.78f, 0);
}

Shape beachBall(float radius) {
    return sphere(radius, kWhite, 12).patches([](Vec3 p) {
        // Six sectors, of which the odd ones are white. The other three take the festive colours
        // 0, 1 and 4.
        const int gore = int((std::atan2(p.z, p.x) / kPi + 1) * 3);
        return gore % 2 ? kWhite : festive(gore == 2 ? 1 : gore);
    });
}

Shape rubberDuck() {
    const Shape eye = sphere(0.028f, kInk, 6).at(0.085f, 0.42f, -0.29f);
    return ellipsoid({0.25f, 0.19f, 0.31f}, kSun).at(0, 0.08f, 0) + sphere(0.17f, kSun).at(0, 0.37f, -0.15f) +
           ellipsoid({0.09f, 0.035f, 0.1f}, kCoral, 8).at(0, 0.33f, -0.33f) + eye.pair() +
           capsule({0, 0.12f, 0.2f}, {0, 0.28f, 0.34f}, 0.1f, kSun, 8, 0.03f);
}

Shape rainbow(float radius) {
    constexpr Color kBands[] = {0xFF9A8C, 0xFFD76E, 0x8FE39B, 0x7CCBFA, 0xB9A0F8};
    Shape bands;
    for (const Color color : kBands) {
        // Each band is 0.62 wide but the radius shrinks by 0.6, so neighbours overlap slightly and
        // no sky shows between them.
        bands += ribbon(arc(radius, 0, 180, 28), 0.62f, color, {0, 0, -1});
        radius -= 0.6f;
    }
    return bands.unlit();
}

void addGarden(Model& m) {
    // The lawn falls away behind the fence, which lets the high camera see some sky.
    m += band({{13, -3}, {7.3f, -0.3f}, {5.5f, -0.01f}, {kDeckWidth - 0.1f, -0.01f}}, kGrass);
    m += kit::fence({-8, 0, 6.4f}, {8, 0, 6.4f});
    for (int i = 0; i < 7; ++i) m += kit::bush(i).at(2.15f * float(i - 3), 0, 7.2f + scatter(i, 0, 0.4f));
    m += kit::meadow(14, 0.7f, 26, 3).at(0, 0, 5.85f);
    m += beachHut(kPink).turn(0, -10, 0).at(-3.7f, 0, 8.4f) + beachHut(kBlue).turn(0, 10, 0).at(4.2f, 0, 8.6f);
    m += parasol(kCoral).turn(0, 0, -8).at(-4.4f, 0, 5.2f);
    m += kit::bunting({-4.9f, 3.3f, 6.1f}, {4.9f, 3.5f, 6.1f}, 0.55f);

    m += kit::hill(11, 4.4f, 0x7FD66A).at(-8, -4.6f, 24) + kit::hill(12, 4.0f, 0x62C760).at(9, -4.6f, 25) +
         kit::hill(16, 4.4f, 0x8EDB8A).at(0, -6, 34);
    for (int i = 0; i < 6; ++i) {
        // Even trees go to the left and odd ones to the right, each further out than the last:
        // -5.2, 6.3, -7.4 and so on.
        const float x = (i % 2 ? 1.f : -1.f) * (5.2f + 1.1f * float(i));
        m += kit::farTree(i).size(0.42f).at(x, i % 2 ? -1.15f : -0.75f, 22 + scatter(i, 0, 2));
    }
    // The centre is far below the ground, so only the upper part of the arc stands above the
    // horizon.
    m += rainbow(11.5f).at(0, -7.6f, 44);
    m += kit::sun().size(1.5f).at(8.6f, 6.3f, 46);
    m.child("clouds") += kit::cloud(1).at(-10.5f, 3.4f, 42) + kit::cloud(2).size(0.85f).at(10.5f, 2, 42) +
                         kit::cloud(3).size(0.9f).at(-2.5f, 8, 46);

    // The right trunk is mirrored, so both palms lean inwards. The crowns below are placed by hand
    // at the tops of the trunks and have to be moved if a height changes. They are nodes of their
    // own so that the breeze can turn them.
    m += palmTrunk(3.7f).at(-5.3f, 0, 6.1f) + palmTrunk(3.9f).size(-1, 1, 1).at(5.3f, 0, 6.1f);
    m.child("palm_l", {-4.8f, 3.75f, 6.1f}) += palmCrown();
    m.child("palm_r", {4.8f, 3.95f, 6.1f}, {0, 25, 0}) += palmCrown();
    m.child("ball", {2.75f, kWaterLevel + 0.2f, 1.2f}, {25, 0, 20}) += beachBall(0.36f);
    m.child("duck", {1.7f, kWaterLevel, 0.9f}, {0, 50, 0}) += rubberDuck().size(1.15f);

    // All periods divide 12, even 2.4, which fits five times, and the ball turns 30 degrees a
    // second, once round per loop. A period that does not divide 12 would make the loop jump.
    m.loop("breeze", 12).motion([](float t) {
        return turn("palm_l", {0, 5 * wave(t, 6), 3 * wave(t, 4)}) +
               turn("palm_r", {0, 5 * wave(t, 4, 0.3f), 3 * wave(t, 6, 0.4f)}) +
               shift("clouds", {0.9f * wave(t, 12), 0, 0}) + turn("ball", {0, 30 * t, 0}) +
               shift("ball", {0.1f * wave(t, 12), 0.035f * wave(t, 2), 0}) +
               shift("duck", {0, 0.025f * wave(t, 2.4f), 0}) +
               turn("duck", {5 * wave(t, 2, 0.2f), 18 * wave(t, 12), 0});
    });
}

/// "PoolPositions3_0" is the first place of three. The nearer ones are smaller, so that all look alike.
void addPlaces(Model& m) {
    constexpr float kBackRow = -1.85f, kFrontRow = -4.45f, kNearSize = 0.79f;
    const Vec2 left{-1.5f, kBackRow}, right{1.5f, kBackRow};
    const std::vector<Outline> layouts{
        {{0, -2.8f}},
        {{-1.42f, -2.7f}, {1.42f, -2.7f}},
        {left, right, {0, kFrontRow}},
        {left, right, {left.x * kNearSize, kFrontRow}, {right.x * kNearSize, kFrontRow}}};
    for (const Outline& places : layouts)
        for (size_t i = 0; i < places.size(); ++i) {
            // The size follows from z alone: 1 in the back row, 0.79 in the front row, and about
            // 0.92 for the single place at -2.8.
            const float size = glm::mix(1.f, kNearSize, (places[i].y - kBackRow) / (kFrontRow - kBackRow));
            m.child("PoolPositions" + std::to_string(places.size()) + "_" + std::to_string(i),
                    {places[i].x, kWaterLevel + (kFloatLevel - kWaterLevel) * size, places[i].y})
                .size(size);
        }
}

void set(Model& m) {
    addBasin(m);
    addTower(m);
    addGarden(m);
    addPlaces(m);
    // The pux's clips rely on this half turn: they reverse x and z to cancel it. Turning the node
    // otherwise would send the climb and the dives in the wrong direction.
    m.child("startpoint", kStartPoint, {0, 180, 0});
    // The dives are built to enter the water at this same constant, so the marker and the clips
    // agree.
    m.child("JumpReference", kJumpReference);
    m.child("PuxBase", {-2.25f, 0.05f, 2.8f}, {0, 168, 0});
    m.child("CoachBase", {2.7f, 0, 3.7f}, {0, 198, 0});
    m.child("DogBase", {1.3f, 0.03f, 3.4f}, {0, 186, 0}).size(0.85f);
    m.child("camera0", {-0.1f, 5.1f, -10.6f}).lookAt({-0.1f, 2.0f, 2});
    m.child("camera1", {0, 6, -12}).lookAt({0, 1.15f, 0});
}

} // namespace

BLORVY_MODELS {
    define("pool/set", set);
}

} // namespace blorvy::models::pool
