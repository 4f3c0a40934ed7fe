// The 22 species of the rescue, and the coats of their 40 kinds.
#include "bake/models/cast/face.h"
#include "bake/models/rescue/animal.h"

#include <utility>

namespace blorvy::models::rescue {
namespace {

constexpr Color kBlush = 0xFFA9BC, kCharcoal = 0x45425E, kOrange = 0xFF9A2E;

// The roll is in degrees and comes before the move, so a blob spins about its own centre and `at`
// stays the place of that centre.
Shape blob(Vec3 radii, Color color, Vec3 at, float roll = 0) {
    return ellipsoid(radii, color, 10).turn(0, 0, roll).at(at);
}

Shape hose(const Path& points, float radius, Color color, float endRadius = -1) {
    return tube(curve(points, 3), radius, color, 7, endRadius);
}

// The arc spans 110 degrees around 270, which is straight down, so the ends curl up and the mouth
// hangs below its origin. A radius of 0.07 puts the lowest point at y -0.07 and the corners near x
// ±0.057, y -0.04.
Shape smile(float radius) {
    return tube(arc(radius, 215, 325, 5), 0.011f, kInk, 4);
}

/// A muzzle with a nose on its top and a smile below.
Shape snout(Color color, Color nose = kInk, Vec3 radii = {0.16f, 0.115f, 0.13f}) {
    // Nose and smile are laid out flat around the muzzle's centre and then pressed onto it. `onto`
    // must get the same radii as the ellipsoid, or they would sink in or float.
    const Shape features = bump(0.05f, 0.035f, 0.035f, nose, 8).at(0, 0.035f, 0) + smile(0.07f).at(0, 0.02f, 0.004f);
    return (uplit(ellipsoid(radii, color, 12)) + features.onto(radii)).at(0, -0.14f, 0.3f);
}

/// The broad muzzle of a grazer.
Shape nostrils(Color color, Vec3 radii = {0.25f, 0.16f, 0.17f}) {
    // `pair` adds the mirror image in x, so the nostril at 0.09 gets a twin at -0.09. It binds to
    // the bump alone, since the smile is already centred.
    const Shape features =
        bump(0.026f, 0.036f, 0.012f, kInk, 8).at(0.09f, 0.035f, 0).pair() + smile(0.11f).at(0, 0.03f, 0.004f);
    return (uplit(ellipsoid(radii, color, 12)) + features.onto(radii)).at(0, -0.2f, 0.27f);
}

// The inner ear sits 0.032 forward, so its front reaches 0.062, past the outer ear's 0.05, and
// stays visible. A negative roll tips the top outwards on the +x side, and `pair` mirrors that
// lean along with the position.
Shape ears(Vec2 size, Color outer, Color inner, Vec2 at, float roll) {
    const Shape ear = blob({size, 0.05f}, outer, {0, 0, 0}) + blob({size * 0.62f, 0.03f}, inner, {0, 0, 0.032f});
    return ear.turn(0, 0, roll).at({at, 0}).pair();
}

Shape pointedEars(Color outer, Color inner, float height = 0.3f) {
    const Shape ear = cone(0.15f, height, outer, 8) + cone(0.09f, height * 0.75f, inner, 6).at(0, 0.01f, 0.085f);
    return ear.size(1, 1, 0.55f).turn(0, 0, -22).at(0.23f, 0.25f, 0).pair();
}

// The ends are given in head space, near the front of the default snout. A muzzle that reaches
// farther forward needs the result shifted, as the walrus does.
Shape whiskers(Color color) {
    return (rod({0.14f, -0.13f, 0.37f}, {0.5f, -0.07f, 0.32f}, 0.008f, color, 4) +
            rod({0.14f, -0.16f, 0.37f}, {0.49f, -0.21f, 0.32f}, 0.008f, color, 4))
        .pair();
}

// Placed for the default snout: at y -0.24 its surface is at z 0.364 or so, and the teeth stand in
// front of that at 0.405. Another muzzle size needs another z.
Shape frontTeeth() {
    return box({0.075f, 0.075f, 0.02f}, kWhite).at(0, -0.24f, 0.405f);
}

/// A patch of colour that hugs the face.
Shape patch(const Animal& a, Vec2 radii, Color color, Vec2 at, float roll = 0) {
    // u runs once round the ellipse and v from its centre to its rim. The z of 0.006 lifts the
    // patch off the skin, so that the two surfaces don't flicker through each other.
    const auto point = [radii](float u, float v) {
        return Vec3(radii.x * v * cosDeg(360 * u), radii.y * v * sinDeg(360 * u), 0.006f);
    };
    Shape oval = surface(14, 3, point, color);
    for (Mesh& mesh : oval.meshes) {
        for (Vertex& vertex : mesh.vertices) vertex.normal = {0, 0, 1};
        // The exchange empties the list before addTriangle fills it again. Reading the live list
        // while it grows would double the triangles and never reach an end.
        const auto corners = std::exchange(mesh.indices, {});
        for (size_t i = 0; i + 2 < corners.size(); i += 3) mesh.addTriangle(corners[i], corners[i + 1], corners[i + 2]);
    }
    // Roll and place are applied while the oval is flat, and only then is it laid on the face.
    // onFace reads the animal as it is now, so head measures that differ from the default must be
    // set before a patch is made.
    return uplit(a.onFace(oval.turn(0, 0, roll).at({at, 0})));
}

// Adds to the ends of the limbs the animal already has, so a later plain assignment to `arm` or
// `leg` would lose the hooves. With another colour they also serve as the paws of the racoon and
// the hands of the monkey.
void addHooves(Animal& a, Color color) {
    a.arm += blob({0.085f, 0.07f, 0.085f}, color, {0, -0.27f, 0.045f});
    a.leg += blob({0.11f, 0.072f, 0.1f}, color, {0.01f, -0.12f, 0.15f});
}

// The tuft's centre lies a little beyond the last point of the hose, so it covers the tip.
Shape tuftedTail(Color fur, Color tuft) {
    return hose({{0, 0, 0}, {0.25f, -0.05f, -0.1f}, {0.42f, 0.08f, -0.08f}}, 0.025f, fur) +
           blob({0.06f, 0.09f, 0.06f}, tuft, {0.45f, 0.13f, -0.08f}, -30);
}

// The centre drops as the length grows, which keeps the top at y 0.05 for any length: 0.22 reaches
// from 0.05 down to -0.39. The origin thus stays just inside the upper end, where the flipper is
// hung and turned.
Shape flipper(Color color, float length = 0.22f) {
    return blob({0.085f, length, 0.06f}, color, {0.02f, 0.05f - length, 0});
}

// The pattern of all species: the constructor gives a basic animal in the coat's colours, `+=`
// adds to one of its parts and `=` replaces that part. Each part has its own origin, so a tail is
// drawn starting from zero.
Animal cat(const Coat& c) {
    Animal a(c);
    // Mirrored below and joined by a longer one in the middle, this makes three stripes on the
    // forehead.
    const Shape stripe = patch(a, {0.024f, 0.07f}, c.accent, {0.09f, 0.24f});
    a.head += pointedEars(c.fur, kBlush) + snout(c.belly, kPink, {0.14f, 0.095f, 0.09f}) + whiskers(kInk) +
              stripe.pair() + patch(a, {0.026f, 0.09f}, c.accent, {0, 0.23f});
    a.tail = hose({{0, 0, 0}, {0.4f, -0.03f, -0.08f}, {0.55f, 0.25f, 0}, {0.62f, 0.48f, 0}}, 0.06f, c.accent);
    return a;
}

Animal husky(const Coat& c) {
    Animal a(c);
    // Each face patch reaches from x 0.02 to 0.32 before it is laid on the head, so a strip of fur
    // 0.04 wide stays between the two.
    a.head += pointedEars(c.accent, c.belly, 0.38f) + patch(a, {0.15f, 0.23f}, c.belly, {0.17f, -0.02f}).pair() +
              snout(c.belly, kInk, {0.16f, 0.125f, 0.22f}) + blob({0.045f, 0.07f, 0.02f}, kPink, {0, -0.27f, 0.46f});
    a.body += torus(0.22f, 0.04f, kRed, 12).at(0, 0.6f, 0.02f) + blob(Vec3(0.05f), kSun, {0, 0.53f, 0.28f});
    a.tail = hose({{0, 0, 0}, {0.35f, 0, -0.1f}, {0.5f, 0.22f, -0.05f}}, 0.09f, c.fur) +
             blob({0.095f, 0.13f, 0.095f}, c.belly, {0.48f, 0.31f, -0.05f});
    return a;
}

Animal racoon(const Coat& c) {
    Animal a(c, {0.46f, 0.36f, 0.37f});
    a.head += pointedEars(c.accent, c.belly, 0.23f) + patch(a, {0.19f, 0.135f}, c.accent, {0.2f, 0.03f}, -18).pair() +
              snout(c.belly) + cone(0.1f, 0.2f, c.belly, 6).turn(0, 0, -105).at(0.38f, -0.12f, 0.08f).pair();
    addHooves(a, c.accent);
    // Six blobs of alternating colour, overlapping by half because their spacing equals their half
    // width of 0.085. They are tallest at i = 3, with 0.14 against 0.098 at the root. The squared
    // term bends the tail upwards from y -0.04 to 0.235, while the roll grows to 50 degrees to
    // follow the bend.
    for (int i = 0; i < 6; ++i)
        a.tail += blob({0.085f, 0.14f - 0.014f * std::abs(i - 3), 0.12f}, i % 2 ? c.accent : c.belly,
                       {0.2f + 0.085f * i, 0.011f * i * i - 0.04f, -0.08f}, 10.f * i);
    return a;
}

Animal rabbit(const Coat& c) {
    Animal a(c, {0.39f, 0.35f, 0.36f});
    // The ears are centred at y 0.55 and are 0.33 in half height, so their lower ends, near 0.22,
    // are buried in the head and leave no gap.
    a.head += ears({0.1f, 0.33f}, c.fur, kBlush, {0.18f, 0.55f}, -10) + snout(c.belly, kPink) + frontTeeth() +
              whiskers(c.accent);
    a.leg += blob({0.12f, 0.08f, 0.2f}, c.belly, {0.02f, -0.11f, 0.13f});
    a.tail = blob(Vec3(0.13f), kWhite, {0, 0, -0.08f});
    return a;
}

Animal squirrel(const Coat& c) {
    Animal a(c, {0.39f, 0.35f, 0.36f});
    a.head += ears({0.08f, 0.15f}, c.fur, c.belly, {0.23f, 0.36f}, -14) + snout(c.belly) + frontTeeth();
    // Unlike the other tails this one widens, from 0.09 to 0.23. The lighter ball overlaps its end
    // on the outer side and makes the tip look curled.
    a.tail = hose({{0, 0, 0}, {0.42f, 0.1f, -0.12f}, {0.55f, 0.5f, -0.16f}, {0.62f, 0.85f, -0.14f}}, 0.09f, c.accent,
                  0.23f) +
             blob(Vec3(0.17f), c.accent.lighter(0.2f), {0.82f, 0.8f, -0.1f});
    a.arm += blob({0.075f, 0.095f, 0.075f}, kWood, {0, -0.27f, 0.13f});
    return a;
}

Animal hedgehog(const Coat& c) {
    Animal a(c, {0.37f, 0.33f, 0.35f});
    // The dark cap is wider than the head, 0.44 against 0.37, but set back: its front ends at z
    // 0.17 while the face reaches 0.35. The ears are moved forward by 0.14 so that the cap doesn't
    // swallow them.
    a.head += snout(c.belly, kInk, {0.12f, 0.1f, 0.21f}) +
              ears({0.07f, 0.07f}, c.fur, kBlush, {0.3f, 0.2f}, 0).at(0, 0, 0.14f) +
              blob({0.44f, 0.42f, 0.3f}, c.accent, {0, 0.04f, -0.13f});
    // Spreads spines evenly over the angles, both ends included, so `count` must be at least 2 or
    // the division is zero by zero. For 4 spines from 0 to 180 the angles are 0, 60, 120 and 180.
    // `back` leans them away from the face, 0.8 by about 39 degrees and 2.5 by about 68. Moving
    // each cone out by 0.33 before aiming it makes it start near the surface instead of at the
    // centre.
    const auto spines = [&](int count, float from, float to, float back) {
        Shape fan;
        for (int i = 0; i < count; ++i) {
            const float angle = from + (to - from) * i / (count - 1);
            fan += cone(0.1f, 0.32f, c.accent.lighter(0.14f * (i % 2)), 5)
                       .at(0, 0.33f, 0)
                       .aim({cosDeg(angle), sinDeg(angle), -back});
        }
        return fan.at(0, 0.02f, -0.1f);
    };
    a.head += spines(12, -30, 210, 0) + spines(9, -20, 200, 0.8f) + spines(4, 0, 180, 2.5f);
    // The angles lie around 0, towards +x, so these spines cover one flank and `pair` supplies the
    // other. The belly stays bare.
    a.body += (spines(3, -25, 25, 0.3f) + spines(2, -20, 20, 1.5f)).pair().size(0.8f).at(0, 0.38f, -0.05f);
    return a;
}

Animal monkey(const Coat& c) {
    Animal a(c, {0.39f, 0.37f, 0.37f});
    // The two face patches reach 0.02 past the middle, so they merge into one light mask, and the
    // muzzle covers their lower part.
    a.head += ears({0.14f, 0.14f}, c.fur, c.belly, {0.46f, 0}, 0) +
              patch(a, {0.15f, 0.18f}, c.belly, {0.13f, 0.04f}).pair() +
              snout(c.belly, c.accent, {0.24f, 0.14f, 0.12f}) +
              cone(0.06f, 0.16f, c.fur, 5).turn(0, 0, 20).at(0, 0.34f, 0.05f);
    addHooves(a, c.belly);
    // The last points turn back, from x 0.86 to 0.75, which curls the end of the tail into a hook.
    a.tail = hose(
        {{0, 0, 0}, {0.45f, -0.05f, -0.08f}, {0.62f, 0.3f, 0}, {0.8f, 0.42f, 0}, {0.86f, 0.25f, 0}, {0.75f, 0.22f, 0}},
        0.04f, c.fur);
    return a;
}

Animal deer(const Coat& c) {
    Animal a(c, {0.38f, 0.36f, 0.37f});
    // One antler, on the +x side; `pair` makes the other. The first tine starts exactly at the
    // middle point of the main beam and the second slightly below it, so both grow out of the
    // beam.
    const Shape antler = hose({{0.13f, 0.3f, 0}, {0.2f, 0.52f, 0}, {0.38f, 0.74f, 0}}, 0.036f, c.accent) +
                         capsule({0.2f, 0.52f, 0}, {0.13f, 0.72f, 0}, 0.03f, c.accent, 5) +
                         capsule({0.18f, 0.46f, 0}, {0.38f, 0.52f, 0}, 0.03f, c.accent, 5);
    a.head += antler.pair() + ears({0.085f, 0.18f}, c.fur, kBlush, {0.46f, 0.2f}, -62) +
              snout(c.belly, kInk, {0.15f, 0.12f, 0.18f}) + patch(a, {0.025f, 0.025f}, kWhite, {0.07f, 0.24f}).pair();
    addHooves(a, c.accent);
    a.tail = blob({0.07f, 0.11f, 0.07f}, c.belly, {0, 0.04f, -0.07f});
    return a;
}

Animal cow(const Coat& c) {
    Animal a(c);
    // The patch has no `pair`, so just one eye is ringed. The spot on the body is one-sided too.
    a.head += nostrils(kBlush) + ears({0.08f, 0.15f}, c.accent, kBlush, {0.5f, 0.12f}, -80) +
              hose({{0.2f, 0.27f, 0}, {0.3f, 0.38f, 0}, {0.29f, 0.52f, 0}}, 0.06f, kSand, 0.02f).pair() +
              patch(a, {0.16f, 0.19f}, c.accent, {0.19f, 0.1f}, -20);
    a.body += blob({0.13f, 0.13f, 0.13f}, c.accent, {-0.18f, 0.3f, 0.11f}) +
              cone(0.08f, 0.12f, kSun, 8, 0.04f).at(0, 0.44f, 0.3f);
    addHooves(a, c.accent);
    a.tail = tuftedTail(c.fur, c.accent);
    return a;
}

Animal yak(const Coat& c) {
    Animal a(c);
    a.head += nostrils(c.belly) +
              hose({{0.33f, 0.18f, 0}, {0.62f, 0.24f, 0}, {0.66f, 0.55f, 0}}, 0.08f, kPaper, 0.02f).pair();
    // A cone turned upside down, so that the strand hangs with its point below. The fringe, the
    // sides of the head and the coat all reuse it.
    const Shape lock = cone(0.1f, 0.36f, c.accent, 5).turn(180, 0, 0);
    // The fringe runs from x -0.2 in five steps of 0.1 to 0.2, which centres it. A different count
    // needs a different start.
    a.head += blob({0.3f, 0.13f, 0.28f}, c.accent, {0, 0.3f, 0.06f}) +
              lock.size(0.55f).turn(-25, 0, 0).at(-0.2f, 0.33f, 0.27f).row(5, {0.1f, 0, 0}) +
              lock.at(0.38f, 0, 0.05f).pair();
    // Eleven strands stand round the body's vertical axis. Each is tilted and pushed out to z 0.26
    // first, so the ring turns the tilt along with it and the skirt flares evenly.
    a.body += lock.turn(-8, 0, 0).at(0, 0.46f, 0.26f).ring(11);
    addHooves(a, kCharcoal);
    a.tail = tuftedTail(c.fur, c.accent);
    return a;
}

Animal zebra(const Coat& c) {
    Animal a(c, {0.36f, 0.39f, 0.37f});
    // The eyes move together to fit a skull that is narrower than it is high.
    a.eyeCentre.x = 0.15f;
    a.head += nostrils(kStone.darker(0.4f), {0.2f, 0.16f, 0.24f}) +
              ears({0.07f, 0.16f}, c.fur, c.accent, {0.24f, 0.41f}, -18) +
              blob({0.06f, 0.24f, 0.36f}, c.accent, {0, 0.3f, -0.08f}) +
              patch(a, {0.14f, 0.022f}, c.accent, {0, 0.22f}) + patch(a, {0.12f, 0.02f}, c.accent, {0, 0.29f});
    // Subtracting the square of y draws the bars in as they leave the middle of the head, so they
    // follow the cheek: x is 0.31 near y -0.02 and 0.29 at -0.14.
    for (float y : {-0.14f, -0.02f, 0.1f})
        a.head += blob({0.06f, 0.027f, 0.2f}, c.accent, {0.31f - y * y, y, 0}).pair();
    // Replaced rather than extended, because the stripes below are computed from exactly these
    // radii.
    a.body = ellipsoid({0.32f, 0.34f, 0.28f}, c.fur, 14).at(0, 0.39f, 0);
    // 0.1156 is 0.34 squared, the body's half height, so the root gives the body's relative width
    // at height y. At y -0.2 it is 0.81 and the hoop's radius 0.247. Heights must stay within
    // ±0.34, or the root is taken of a negative number. The 0.88 squeezes the hoops to the body's
    // depth, 0.28 against 0.32.
    for (float y : {-0.2f, -0.07f, 0.06f, 0.18f})
        a.body += torus(0.305f * std::sqrt(1 - y * y / 0.1156f), 0.03f, c.accent, 14, 4)
                      .size(1, 1, 0.88f)
                      .at(0, 0.39f + y, 0);
    a.arm += torus(0.068f, 0.022f, c.accent, 8, 4).at(0, -0.13f, 0.02f);
    addHooves(a, c.accent);
    a.tail = tuftedTail(c.fur, c.accent);
    return a;
}

Animal elephant(const Coat& c) {
    Animal a(c);
    // The trunk leaves the face in the middle, then swings to +x and lifts its tip a little, so
    // that its shape can be seen from the front as well.
    a.head += ears({0.27f, 0.33f}, c.fur, kBlush, {0.56f, 0.02f}, -12) +
              hose({{0, -0.08f, 0.3f}, {0, -0.25f, 0.48f}, {0.06f, -0.44f, 0.56f}, {0.22f, -0.4f, 0.62f}}, 0.115f,
                   c.fur.darker(0.08f), 0.06f) +
              capsule({0.16f, -0.2f, 0.28f}, {0.24f, -0.33f, 0.42f}, 0.042f, kPaper, 6, 0.015f).pair();
    addHooves(a, c.belly);
    a.tail = tuftedTail(c.fur, c.accent);
    return a;
}

Animal alligator(const Coat& c) {
    Animal a(c, {0.37f, 0.34f, 0.35f});
    a.eyeCentre = {0.15f, 0.12f};
    // Turned upside down to hang from the upper jaw, first in a row of four across the front and
    // then in three along each side. The side rows end at z 0.6, short of the front row at 0.72.
    const Shape tooth = cone(0.032f, 0.085f, kWhite, 4).turn(180, 0, 0);
    // The red box fills the gap between the jaws. It is narrower and shorter than both, so it
    // shows as the inside of the mouth and doesn't poke out.
    a.head += box({0.5f, 0.16f, 0.7f}, c.fur, 0.075f).at(0, -0.1f, 0.42f) +
              box({0.44f, 0.1f, 0.62f}, c.belly, 0.045f).at(0, -0.27f, 0.39f) +
              box({0.38f, 0.1f, 0.5f}, kRed).at(0, -0.2f, 0.4f) + tooth.at(-0.15f, -0.16f, 0.72f).row(4, {0.1f, 0, 0}) +
              tooth.at(0.21f, -0.16f, 0.38f).row(3, {0, 0, 0.11f}).pair() +
              blob(Vec3(0.045f), c.accent, {0.11f, -0.02f, 0.68f}).pair() +
              cone(0.07f, 0.14f, c.accent, 4).at(0, 0.31f, 0.08f).row(3, {0, -0.02f, -0.13f});
    a.tail = hose({{0, 0, 0}, {0.4f, -0.1f, -0.12f}, {0.85f, -0.08f, 0}}, 0.16f, c.fur, 0.03f) +
             cone(0.06f, 0.14f, c.accent, 4).at(0.34f, 0, -0.11f).row(4, {0.13f, -0.025f, 0.025f});
    return a;
}

Animal frog(const Coat& c) {
    Animal a(c, {0.5f, 0.3f, 0.36f});
    a.headHeight = 0.82f;
    // The mouth is part of a large circle moved up by 0.28: its lowest point is at y -0.14 and its
    // corners at about x ±0.28, y -0.03. The mouth and cheeks must be laid on the face before
    // `skull` is changed below.
    a.head += a.onFace(tube(arc(0.42f, 228, 312, 8), 0.014f, kInk, 4).at(0, 0.28f, 0.005f)) +
              patch(a, {0.06f, 0.04f}, kBlush, {0.36f, -0.06f}).pair() +
              blob({0.16f, 0.17f, 0.15f}, c.fur, {0.22f, 0.27f, 0.1f}).pair();
    // Matches the place of the two blobs added to the head above; move them together.
    a.eyeCentre = {0.22f, 0.28f};
    a.skull = {3, 3, 0.235f}; // The eyes sit on their stalks, above the head.
    // Three toes in a row, used at full size on the feet and at 80% on the hands.
    const Shape toes = blob(Vec3(0.045f), c.accent, {-0.07f, 0, 0}).row(3, {0.08f, 0, 0});
    a.leg += blob({0.13f, 0.19f, 0.15f}, c.fur, {0.19f, 0.04f, 0}, -30) + toes.at(0.04f, -0.14f, 0.24f);
    a.arm += toes.size(0.8f).at(0, -0.32f, 0.05f);
    return a;
}

Animal turtle(const Coat& c) {
    Animal a(c, {0.34f, 0.31f, 0.33f});
    a.eyeCentre.x = 0.14f;
    a.headHeight = 1;
    a.head += a.onFace(smile(0.14f).at(0, -0.02f, 0.005f));
    const Vec3 shell{0.52f, 0.46f, 0.3f};
    // The studs are set on a circle of radius 0.42 and then stretched by 1.14 in x, giving 0.48 by
    // 0.42. That follows the rim of the shell, whose sides have nearly the same ratio, 0.52 to
    // 0.46.
    a.body +=
        (ellipsoid(shell, c.accent, 14) +
         blob({0.09f, 0.1f, 0.1f}, c.accent.lighter(0.25f), {0, 0.42f, 0.06f}).ring(14, {0, 0, 1}).size(1.14f, 1, 1))
            .at(0, 0.48f, -0.16f) +
        (box({0.3f, 0.014f, 0.03f}, c.accent).row(2, {0, 0.13f, 0}) +
         box({0.014f, 0.34f, 0.03f}, c.accent).at(0, 0.06f, 0))
            .at(0, 0.33f, 0.29f);
    a.arm = flipper(c.fur).at(0, 0, 0.08f);
    return a;
}

Animal walrus(const Coat& c) {
    Animal a(c, {0.39f, 0.35f, 0.36f});
    a.eyeCentre.y = 0.09f;
    // Two blobs side by side form the muzzle. It reaches farther forward than the default snout,
    // hence the extra 0.06 for the whiskers.
    a.head += blob({0.15f, 0.115f, 0.12f}, c.belly, {0.115f, -0.13f, 0.32f}).pair() +
              blob({0.065f, 0.045f, 0.05f}, kInk, {0, -0.04f, 0.41f}) +
              capsule({0.11f, -0.2f, 0.37f}, {0.13f, -0.56f, 0.42f}, 0.05f, kWhite, 7, 0.016f).pair() +
              whiskers(kPaper).at(0, 0, 0.06f);
    a.body = blob({0.47f, 0.44f, 0.36f}, c.fur, {0, 0.42f, 0});
    // Moved out for the wide body. At this height and depth the body is about 0.44 wide to each
    // side, so the flipper's root at 0.38 stays inside it.
    a.shoulder = {0.38f, 0.52f, 0.1f};
    a.arm = flipper(c.accent);
    a.leg = blob({0.2f, 0.05f, 0.17f}, c.accent, {0.1f, -0.14f, 0.18f});
    return a;
}

/// What all birds have: wings, thin legs and tail feathers.
Animal feathered(const Coat& c, Color wing) {
    // The species that start from this may still replace parts, as the penguin does with body,
    // wings and legs. `wing` is separate from the coat because some birds have wings in the colour
    // of their fur.
    Animal a(c, {0.36f, 0.35f, 0.35f});
    a.eyeCentre = {0.16f, 0.07f};
    a.headHeight = 0.88f;
    // Three ever shorter feathers, fanned by 24 degrees each. They share one root because a
    // flipper's top doesn't depend on its length.
    a.arm =
        flipper(wing, 0.25f) + flipper(wing.lighter(0.2f), 0.2f).turn(0, 0, 24) + flipper(wing, 0.15f).turn(0, 0, 48);
    a.leg = capsule({0, 0, 0}, {0, -0.15f, 0}, 0.03f, kOrange, 5) +
            capsule({0, -0.16f, 0}, {0.07f, -0.16f, 0.15f}, 0.03f, kOrange, 5).pair();
    // A flipper hangs down; 110 degrees about x point it backwards and about 20 degrees up, and
    // the spread then fans the three sideways.
    for (float spread : {-25.f, 0.f, 25.f}) a.tail += flipper(wing, 0.24f).turn(110, spread, 0);
    return a;
}

Shape crest(Color color, float height) {
    // Raising the blob by 0.8 of its half height leaves its foot slightly below the origin. The
    // side feathers therefore turn about their roots and stay joined.
    const Shape feather = blob({0.045f, height, 0.04f}, color, {0, height * 0.8f, 0});
    return (feather + feather.turn(0, 0, 35).pair()).at(0, 0.31f, 0.05f);
}

Shape shortBeak() {
    // The squeeze comes before the turn, while z is still the side that becomes the beak's height,
    // so the beak ends up wide and flat. Turning by 100 instead of 90 degrees makes it point
    // slightly down.
    return cone(0.1f, 0.22f, kOrange, 8).size(1.1f, 1, 0.75f).turn(100, 0, 0).at(0, -0.09f, 0.31f);
}

Animal bird(const Coat& c) {
    Animal a = feathered(c, c.accent);
    a.head += shortBeak() + crest(c.accent, 0.1f);
    return a;
}

Animal parrot(const Coat& c) {
    Animal a = feathered(c, c.accent);
    a.head += patch(a, {0.135f, 0.16f}, kWhite, {0.16f, 0.05f}).pair() + crest(kSun, 0.18f) +
              hose({{0, -0.05f, 0.33f}, {0, -0.08f, 0.46f}, {0, -0.27f, 0.5f}}, 0.11f, kSand, 0.02f) +
              blob(Vec3(0.075f), kCharcoal, {0, -0.19f, 0.32f});
    a.arm +=
        blob({0.1f, 0.12f, 0.075f}, kSun, {0.04f, -0.1f, 0}) + blob({0.09f, 0.08f, 0.085f}, kGo, {0.02f, -0.02f, 0});
    // Turned by 80 degrees about z, this long feather lies to the side, where it can be seen from
    // the front past the body.
    a.tail += flipper(c.fur, 0.36f).turn(0, 0, 80).at(0, -0.05f, -0.1f);
    return a;
}

Animal toucan(const Coat& c) {
    Animal a = feathered(c, c.fur);
    // The beak bends towards +x, and the gradient runs along that same axis, so the colour changes
    // from its root to its tip.
    a.head += patch(a, {0.17f, 0.22f}, c.belly, {0.12f, -0.02f}).pair() +
              hose({{0, -0.13f, 0.3f}, {0.25f, -0.11f, 0.55f}, {0.55f, -0.18f, 0.7f}, {0.7f, -0.3f, 0.72f}}, 0.15f,
                   kSun, 0.04f)
                  .gradient(c.accent, kRed, {1, 0, 0});
    return a;
}

Animal penguin(const Coat& c) {
    Animal a = feathered(c, c.fur);
    a.head += patch(a, {0.15f, 0.2f}, c.belly, {0.13f, 0}).pair() + shortBeak();
    // The belly is narrower than the body but reaches z 0.34 against 0.3, so it shows as a light
    // front with a dark back and sides.
    a.body = blob({0.38f, 0.42f, 0.3f}, c.fur, {0, 0.44f, 0}) +
             uplit(blob({0.29f, 0.34f, 0.22f}, c.belly, {0, 0.4f, 0.12f})) +
             torus(0.26f, 0.05f, c.accent, 12).at(0, 0.63f, 0.03f);
    a.shoulder.x = 0.31f;
    a.arm = flipper(c.fur, 0.24f);
    a.leg = blob({0.13f, 0.05f, 0.18f}, kOrange, {0.02f, -0.14f, 0.12f});
    return a;
}

/// Seen from the side, like a picture of a fish, but with its face turned to the front.
Animal fish(const Coat& c) {
    Animal a(c, {0.6f, 0.43f, 0.3f});
    a.headHeight = 0.62f;
    a.eyeCentre = {0.12f, 0.08f};
    const auto fin = [&](const Outline& outline) { return extrude(outline, 0.07f, c.accent, 0.02f); };
    // The body and fins are drawn around their own centre and moved aside as one piece below.
    Shape sideways = uplit(ellipsoid({0.66f, 0.43f, 0.28f}, c.fur, 18)) +
                     fin({{0.5f, 0}, {0.98f, -0.38f}, {0.86f, 0}, {0.98f, 0.38f}}) +
                     fin({{-0.25f, 0.34f}, {0.42f, 0.26f}, {0.36f, 0.56f}, {0.02f, 0.64f}}) +
                     fin({{-0.05f, -0.36f}, {0.25f, -0.6f}, {0.34f, -0.3f}});
    // As 0.4356 is 0.66 squared, the body's half length, `girth` is its relative thickness at x:
    // 0.98 at 0.14 and 0.77 at 0.42. A ring of radius 1 is turned to face along x and scaled to
    // that cross-section. Its own thickness makes it stand out, with 1.07 * 0.42 = 0.449 against
    // 0.43.
    for (float x : {0.14f, 0.42f}) {
        const float girth = std::sqrt(1 - x * x / 0.4356f);
        sideways +=
            torus(1, 0.07f, c.belly, 16, 4).turn(0, 0, 90).size(0.9f, 0.42f * girth, 0.275f * girth).at(x, 0, 0);
    }
    // Set before onFace is called, so that the mouth lies on this smaller face and not on the head
    // given to the constructor.
    a.skull = {0.42f, 0.4f, 0.29f};
    a.head = sideways.at(0.22f, 0, -0.02f) + uplit(ellipsoid(a.skull, c.fur, 14)) +
             a.onFace(torus(0.055f, 0.026f, kPink, 10).turn(90, 0, 0).at(-0.04f, -0.17f, 0.01f));
    // The head holds the whole fish, so the parts of a standing animal are emptied.
    a.body = a.arm = a.leg = {};
    return a;
}

Animal octopus(const Coat& c) {
    Animal a(c, {0.46f, 0.48f, 0.42f});
    a.headHeight = 0.8f;
    a.eyeCentre.y = -0.02f;
    a.head += a.onFace(smile(0.12f).at(0, -0.12f, 0.005f)) + patch(a, {0.05f, 0.05f}, c.belly, {0.18f, 0.27f}) +
              patch(a, {0.035f, 0.035f}, c.belly, {0.06f, 0.34f}) + patch(a, {0.04f, 0.04f}, c.belly, {-0.2f, 0.26f});
    // Drawn once towards +x with its suckers; the ring then repeats it every 60 degrees about the
    // vertical axis, in place of a body.
    const Shape tentacle =
        hose({{0.14f, 0.42f, 0}, {0.3f, 0.12f, 0}, {0.55f, 0.06f, 0}, {0.68f, 0.22f, 0}}, 0.11f, c.fur, 0.035f) +
        blob(Vec3(0.04f), c.belly, {0.4f, 0.13f, 0.03f}).row(2, {0.13f, -0.02f, 0});
    a.body = tentacle.ring(6);
    a.shoulder = {0.3f, 0.45f, 0.05f};
    a.arm = hose({{0, 0, 0}, {0.15f, -0.2f, 0}, {0.38f, -0.2f, 0}, {0.45f, -0.05f, 0}}, 0.09f, c.fur, 0.035f);
    a.leg = {};
    return a;
}

// A row of the table below. `make` is a plain function pointer, so each species function has to
// take just the coat.
struct Species {
    const char* name;
    Animal (*make)(const Coat&);
    std::vector<Coat> coats; ///< of the kinds "<name>1" and "<name>2"
};

} // namespace

// Defines one prefab for each coat, numbered from 1, so the cat gives "cat1_prefab" and
// "cat2_prefab". A species with a single coat, such as the zebra, gets number 1 alone. The builder
// captures copies of the function and the coat, because the table is local to this block.
BLORVY_MODELS {
    const Species all[] = {{"alligator", alligator, {{0x4FAE4A, 0xE8F2A0, 0x2E7D46}, {0x3FB596, 0xF7F0B8, 0x237A6B}}},
                           {"bird", bird, {{0x4FA8F5, kPaper, 0x2F72D6}, {0xFFD83D, kPaper, 0xF5A623}}},
                           {"cat", cat, {{0xFFA648, kPaper, 0xD9702A}, {0xA3A8BF, kWhite, 0x62678A}}},
                           {"cow", cow, {{kWhite, 0xFFE3E8, kCharcoal}, {kPaper, 0xFFE3E8, 0xA5622F}}},
                           {"deer", deer, {{0xD9904A, kPaper, 0x7A4A2B}, {0xB8703F, kSand, 0x6B4028}}},
                           {"elephant", elephant, {{0xA5AEC9, 0xD5DAEA, 0x6A7192}, {0xB3A6DB, 0xE0D9F5, 0x7A6BA8}}},
                           {"fish", fish, {{0xFF8A2E, kWhite, 0xF0502F}, {0xFFD83D, kViolet, kPink}}},
                           {"frog", frog, {{0x7FD63F, 0xF2F7B0, 0x4FA82E}, {0x4FD17A, 0xF7F5C0, kOrange}}},
                           {"hedgehog", hedgehog, {{0xF2CFA0, kPaper, 0x7A4A2B}, {0xF7DDBD, kPaper, 0x6A5A66}}},
                           {"husky", husky, {{0x7E88A8, kWhite, 0x545C7E}, {0xB9743F, kWhite, 0x8A4F28}}},
                           {"monkey", monkey, {{0x96592F, 0xFAD5A5, 0x5E3820}, {0xC97F38, 0xFFE0BD, 0x7A4A2B}}},
                           {"octopus", octopus, {{0xB377F2, 0xEBD9FF, kViolet}, {0xFF7F9E, 0xFFDDE5, kPink}}},
                           {"parrot", parrot, {{0xF0403F, 0xFF8A6B, kBlue}}},
                           {"penguin", penguin, {{0x3A3858, kWhite, kSun}, {0x3F5185, kWhite, kRed}}},
                           {"rabbit", rabbit, {{0xD9B48F, kWhite, 0x7A5A44}, {0xFAF5F0, kWhite, kStone}}},
                           {"racoon", racoon, {{0xA3A8BA, 0xF2F2F7, kCharcoal}, {0xB39B85, kPaper, 0x4F3F3F}}},
                           {"squirrel", squirrel, {{0xE07B35, kPaper, 0xC45F24}, {0xA6927F, kPaper, 0x8A7360}}},
                           {"toucan", toucan, {{0x3A3858, 0xFFF2B0, kSun}}},
                           {"turtle", turtle, {{0x8FD66B, 0xFAE596, 0x96652F}}},
                           {"walrus", walrus, {{0xB07A55, 0xE8C49E, 0x8A5A3C}, {0x9C8A96, 0xDCCBCF, 0x746473}}},
                           {"yak", yak, {{0x8A5A38, 0xE0BC96, 0x5E3B26}, {0xC98F55, 0xF7DDBD, 0x9C6232}}},
                           {"zebra", zebra, {{kWhite, kWhite, 0x35324F}}}};
    for (const Species& species : all)
        for (size_t i = 0; i < species.coats.size(); ++i)
            define(species.name + std::to_string(i + 1) + "_prefab",
                   [make = species.make, coat = species.coats[i]](Model& m) { assemble(m, make(coat)); });
}

} // namespace blorvy::models::rescue
