// Hats, hoods, what grows out of them, and what is worn on the face. The origin is the middle of the pux's head.
#include "bake/models/cast/face.h"
#include "bake/outfits/tailor.h"

namespace blorvy::models::tailor {
namespace {

using pux::kHead;

// The radii of the head, each 0.045 larger, so that cloth stands clear of the skin. Hoods, rims
// and whatever sprouts from the top are all measured from it.
const Vec3 kHood = kHead + 0.045f;
constexpr float kEyeX = 0.215f;

/// Sets a round hat that stands on y = 0 on the brow, tipped back a little.
Shape seated(const Shape& hat) {
    // The turn comes after the move, so it swings the hat about the middle of the head and not
    // about its own base: the base goes from (0, 0.29, 0) to about (0, 0.287, -0.04).
    return hat.size(1, 1, 0.92f).at(0, 0.29f, 0).turn(-8, 0, 0);
}

/// Stands a shape on the hood, `out` degrees to the side of its top and `forward` degrees towards the face.
Shape sprouting(const Shape& shape, float out, float forward = 0) {
    // Starts at straight up, leans towards +x by `out`, then towards +z by `forward`. With 0 and
    // 42, as for the visor, this gives about (0, 0.74, 0.67).
    const Vec3 direction = turned(turned({0, 1, 0}, {0, 0, -out}), {forward, 0, 0});
    // The shape leans by only 0.8 of `out`, so ears at 76 degrees tilt by 61 and look more
    // upright. It has to turn while its foot is still at the origin. Taking 0.05 off the hood's
    // radii leaves 0.005 less than the head's own, so the foot is sunk and shows no gap even
    // without a hood.
    return shape.turn(0, 0, -out * 0.8f).turn(forward, 0, 0).at(direction * (kHood - 0.05f));
}

Shape ring(float radius, float thickness, Color color) {
    return torus(radius, thickness, color, 20, 5);
}

/// A closed tube around an oval in the xy plane.
Shape oval(float halfWidth, float halfHeight, float thickness, Color color, int segments = 18) {
    // Stretching the path, and not the finished tube, keeps the thickness even all the way round.
    // The arc runs the full 360 degrees, so its ends meet.
    Path path = arc(1, 0, 360, segments);
    for (Vec3& point : path) point *= Vec3(halfWidth, halfHeight, 0);
    return tube(path, thickness, color, 5);
}

/// Around the back of the head at the height of the eyes.
Shape strap(float thickness, Color color) {
    // Runs 264 degrees by way of the back (-90) and leaves 96 open in front, where the lenses go.
    // The arc is drawn in xy; the next line lays it flat by using its y as z.
    Path path = arc(1, 42, -222, 14);
    for (Vec3& point : path) point = {point.x * (kHead.x + 0.01f), 0.04f, point.y * (kHead.z + 0.01f)};
    return tube(path, thickness, color, 5);
}

Shape lens(float halfWidth, float halfHeight, Color tint) {
    return bump(halfWidth, halfHeight, 0.02f, tint.alpha(0.28f), 16);
}

Shape aroundFace(const Shape& shell) {
    // `cut` keeps what gives a positive number. In front, that is everything outside an oval 0.5
    // by 0.38 around y = -0.07: the middle of the face gives -1 and goes, the edge gives 0. The
    // oval knows nothing of z, so without the test on z it would also punch a hole in the back.
    return cut(shell, [](Vec3 p) { return p.z < 0.02f ? 0.5f : std::hypot(p.x / 0.5f, (p.y + 0.07f) / 0.38f) - 1; });
}

Shape faceRim(Color color) {
    // The sizes and the -0.07 repeat those of the hole in `aroundFace`. Change them together, or
    // the rim leaves the edge of the cloth.
    return oval(0.5f, 0.38f, 0.04f, color, 24).at(0, -0.07f, -0.012f).onto(kHood);
}

void hood(Fitting& f) {
    f.putOnHead(aroundFace(f.cloth(ellipsoid(kHood, f.main, 22))) + faceRim(f.trim));
}

/// Down over the ears and the neck, with a stripe from front to back.
void helmet(Fitting& f) {
    // Keeps what lies above the sloping plane y = 0.6z - 0.02. At z = 0.4 the edge is at 0.22,
    // above the eyes; at z = -0.4 it is at -0.26, down on the neck.
    const auto edge = [](Vec3 p) { return p.y + 0.02f - 0.6f * p.z; };
    // A shell 0.012 larger than the helmet, trimmed to 0.08 on each side of the middle. It goes
    // through the same `edge` cut as the helmet, so both end on one line.
    const Shape stripe = cut(cut(ellipsoid(kHood + 0.022f, f.trim, 22), [](Vec3 p) { return 0.08f - p.x; }),
                             [](Vec3 p) { return p.x + 0.08f; });
    Path rim = arc(1, 0, 360, 24);
    // Follows the slope of `edge`, 0.005 higher, so that the tube covers the raw cut. A new slope
    // there needs the same 0.6 here.
    for (Vec3& point : rim) point = {point.x * kHood.x, point.y * 0.46f * 0.6f - 0.015f, point.y * 0.46f};
    f.putOnHead(cut(ellipsoid(kHood + 0.01f, f.main, 22) + stripe, edge) + tube(rim, 0.036f, f.trim, 5) +
                ellipsoid({0.07f, 0.15f, 0.15f}, f.accent, 10).at(0.59f, -0.03f, 0).pair());
}

void faceguard(Fitting& f) {
    // Half a bar, from the cheek to x = 0, where its mirror image takes over. The lower bar is the
    // same path swung down by 11 degrees.
    const Path bar = curve({{0.58f, -0.08f, 0.08f}, {0.42f, -0.3f, 0.38f}, {0, -0.38f, 0.5f}}, 3);
    f.putOnHead((tube(bar, 0.024f, f.main, 5) + tube(bar, 0.024f, f.main, 5).turn(11, 0, 0)).pair());
}

void visor(Fitting& f) {
    f.putOnHead(sprouting(ellipsoid({0.42f, 0.09f, 0.15f}, f.main, 12), 0, 42));
}

// The wall starts at 0.07, just under the top of the band at 0.085, so no gap shows between them.
// The upper points scale with `height` but the first does not, so 0.7 of `height` has to stay
// above 0.07.
Shape crownWithBand(const Fitting& f, float height) {
    return lathe({{0.47f, 0.07f}, {0.42f, height * 0.7f}, {0.3f, height * 0.93f}, {0, height}}, f.main, 18) +
           cone(0.485f, 0.085f, f.trim, 18, 0.475f);
}

void brimmedHat(Fitting& f) {
    f.putOnHead(seated(crownWithBand(f, 0.36f) + cylinder(0.76f, 0.035f, f.main, 22, 0.015f).at(0, -0.02f, 0)));
}

void cowboyHat(Fitting& f) {
    // The lift depends on the distance from the middle in x alone, so the sides curl up while
    // front and back stay flat. The inner edge, at 0.4, is inside the crown and does not move.
    const Shape brim =
        lathe({{0.4f, -0.03f}, {0.62f, -0.03f}, {0.8f, -0.01f}, {0.62f, 0.015f}, {0.4f, 0.015f}}, f.main, 22)
            .deform([](Vec3 p) { return p + Vec3(0, 0.26f * ramp(std::abs(p.x), 0.42f, 0.95f), 0); });
    f.putOnHead(seated(crownWithBand(f, 0.44f) + brim));
}

void fireHelmet(Fitting& f) {
    // The thin trim ellipsoid is 0.41 high against 0.36 for the dome, so it stands out as a ridge;
    // `keep` drops its lower half. The brim sits 0.1 further back, which makes it longer over the
    // neck.
    f.putOnHead(seated(dome({0.52f, 0.36f, 0.52f}, f.main, 18) +
                       ellipsoid({0.06f, 0.41f, 0.5f}, f.trim, 12).keep([](Vec3 p) { return p.y > 0; }) +
                       ellipsoid({0.66f, 0.045f, 0.76f}, f.main, 16).turn(-5, 0, 0).at(0, -0.01f, -0.1f)));
}

void peakedCap(Fitting& f) {
    f.putOnHead(seated(cylinder(0.475f, 0.1f, f.trim, 18) +
                       lathe({{0.47f, 0.1f}, {0.56f, 0.22f}, {0.5f, 0.29f}, {0, 0.32f}}, f.main, 18) +
                       ellipsoid({0.38f, 0.035f, 0.3f}, f.accent, 12).turn(12, 0, 0).at(0, 0.01f, 0.44f)));
}

void pointedHat(Fitting& f) {
    // The profile stops at a radius of 0.03 and leaves the tip open; the ball at 0.78 covers it.
    const Shape point = lathe({{0.47f, 0}, {0.37f, 0.2f}, {0.22f, 0.4f}, {0.12f, 0.58f}, {0.03f, 0.76f}}, f.main, 16);
    // The shift grows with the square of the height, so the base stays put while a point at 0.76
    // moves 0.07 sideways and 0.17 back. The ball bends along with the cone to stay on its tip;
    // the ring is added afterwards and keeps its shape.
    const auto flop = [](Vec3 p) { return p + Vec3(0.12f, 0, -0.3f) * p.y * p.y; };
    f.putOnHead(seated((f.cloth(point) + sphere(0.095f, f.accent, 8).at(0, 0.78f, 0)).deform(flop) +
                       ring(0.47f, 0.07f, f.trim)));
}

void pirateHat(Fitting& f) {
    const Outline front{{-0.72f, 0.05f}, {-0.45f, -0.02f}, {0.45f, -0.02f}, {0.72f, 0.05f}, {0.45f, 0.22f},
                        {0.25f, 0.45f},  {0, 0.52f},       {-0.25f, 0.45f}, {-0.45f, 0.22f}};
    f.putOnHead(seated(dome({0.48f, 0.3f, 0.46f}, f.main, 14) +
                       extrude(front, 0.1f, f.main, 0.03f).at(0, 0.03f, 0.38f) +
                       tube({{-0.66f, 0.1f, 0.44f}, {0, 0.04f, 0.44f}, {0.66f, 0.1f, 0.44f}}, 0.03f, f.trim, 5) +
                       emblemNamed("star", f.accent, f.accent).size(1.3f).at(0, 0.28f, 0.44f)));
}

void crown(Fitting& f) {
    // One point with its two beads, built at the front and then repeated eight times around. At
    // 0.35 from the axis each of eight sides has 0.29 of room, so points 0.28 wide all but touch.
    // Check this when changing either number.
    const Shape point = extrude({{-0.14f, 0}, {0.14f, 0}, {0, 0.2f}}, 0.04f, f.main).at(0, 0.13f, 0.35f) +
                        sphere(0.045f, f.trim, 6).at(0, 0.34f, 0.35f) +
                        sphere(0.04f, f.accent, 6).at(0, 0.075f, 0.385f);
    f.putOnHead(seated(cylinder(0.39f, 0.14f, f.main, 16) + point.ring(8)).at(0, 0.07f, 0));
}

void headband(Fitting& f) {
    // The trim ring reaches 0.52 and the main one 0.515, so only a thin line of trim shows.
    f.putOnHead(seated(ring(0.46f, 0.055f, f.main) + ring(0.495f, 0.025f, f.trim)).at(0, 0.01f, 0));
}

void flower(Fitting& f) {
    const Shape bloom = ellipsoid({0.085f, 0.12f, 0.04f}, f.main, 8).at(0, 0.13f, 0).ring(6, {0, 0, 1}) +
                        sphere(0.075f, f.trim, 8).at(0, 0, 0.02f) +
                        blade(0.36f, 0.15f, kLeaf).turn(0, 0, 115).at(0, 0, -0.03f);
    f.putOnHead(bloom.turn(-20, -25, 0).at(-0.38f, 0.35f, 0.27f));
}

void bonnet(Fitting& f) {
    const Shape frill = sphere(0.075f, f.trim, 6).size(1, 1, 0.6f);
    // Keeps the part behind z = 0.2. The frill runs along that cut for 240 degrees over the top
    // and leaves the chin free for the bow.
    Shape all = cut(f.cloth(ellipsoid(kHood, f.main, 20)), [](Vec3 p) { return 0.2f - p.z; });
    for (Vec3 point : arc(1, -30, 210, 16)) all += frill.at(point.x * 0.6f, point.y * 0.52f, 0.2f);
    f.putOnHead(all + blade(0.2f, 0.14f, f.accent).turn(0, 0, 100).pair().at(0, -0.47f, 0.33f));
}

void ears(Fitting& f, float length, float width, float out) {
    // The inner ear is 0.72 as long and starts 0.12 of the length higher, which leaves a border of
    // the main colour at both ends. The small step in z keeps it in front of the outer one.
    const Shape ear =
        blade(length, width, f.main) + blade(length * 0.72f, width * 0.6f, f.trim).at(0, length * 0.12f, width * 0.11f);
    f.putOnHead(sprouting(ear.at(0, -0.06f, 0), out, 6).pair());
}

void roundEars(Fitting& f) {
    const Shape ear =
        ellipsoid({0.16f, 0.16f, 0.07f}, f.main, 10) + bump(0.09f, 0.09f, 0.04f, f.trim, 10).at(0, 0.01f, 0.045f);
    f.putOnHead(sprouting(ear.at(0, 0.12f, 0), 47, 8).pair());
}

void horns(Fitting& f) {
    const Path horn = curve({{0, 0, 0}, {0.02f, 0.16f, 0}, {-0.1f, 0.33f, 0}}, 3);
    f.putOnHead(sprouting(tube(horn, 0.09f, f.main, 8, 0.022f), 52, 10).pair());
}

void antlers(Fitting& f) {
    const Shape antler = tube(curve({{0, 0, 0}, {0.04f, 0.3f, 0}, {-0.04f, 0.56f, 0}}, 3), 0.05f, f.main) +
                         capsule({0.03f, 0.2f, 0}, {0.22f, 0.34f, 0}, 0.042f, f.main, 6) +
                         capsule({0.03f, 0.3f, 0}, {-0.17f, 0.36f, 0}, 0.04f, f.main, 6);
    f.putOnHead(sprouting(antler, 26).pair());
}

void bobbles(Fitting& f) {
    f.putOnHead(
        sprouting(rod({0, 0, 0}, {0, 0.36f, 0}, 0.03f, f.main) + sphere(0.12f, f.trim, 10).at(0, 0.42f, 0), 22).pair());
}

void aerial(Fitting& f) {
    const Shape bolt = cylinder(0.15f, 0.13f, f.main, 8) + cylinder(0.08f, 0.2f, f.trim, 8);
    // The aerial stands alone in the middle. Only the bolt, laid on its side to point along +x,
    // goes through `pair`.
    f.putOnHead(sprouting(rod({0, 0, 0}, {0, 0.3f, 0}, 0.025f, f.main) + sphere(0.075f, f.trim, 8).at(0, 0.33f, 0), 0) +
                bolt.turn(0, 0, -90).at(0.56f, 0, 0).pair());
}

void mane(Fitting& f) {
    // Alternates the colours along the arc, beginning with the trim. The arc leaves 80 degrees
    // open below the chin.
    int count = 0;
    for (Vec3 point : arc(1, -50, 230, 12))
        f.putOnHead(ellipsoid({0.17f, 0.17f, 0.16f}, count++ % 2 ? f.main : f.trim, 8)
                        .at(point.x * 0.62f, point.y * 0.53f, 0.06f));
}

void wig(Fitting& f) {
    const Shape curls =
        sphere(0.17f, f.main, 8).at(0.56f, 0.2f, -0.03f) + sphere(0.15f, f.trim, 8).at(0.63f, 0.02f, -0.06f) +
        sphere(0.16f, f.main, 8).at(0.48f, 0.12f, -0.28f) + sphere(0.17f, f.trim, 8).at(0.19f, 0.12f, -0.44f);
    f.putOnHead(curls.pair());
}

/// A row of tufts from the brow to the back of the head.
void crest(Fitting& f, const Shape& tuft) {
    // The second tuft is the largest: the sizes come out as 0.83, 1, 0.83 and 0.66 from front to
    // back.
    for (float forward : {30.f, 8.f, -14.f, -36.f})
        f.putOnHead(sprouting(tuft.size(1 - std::abs(forward - 8) / 130), 0, forward));
}

void tuft(Fitting& f) {
    // Here `out` only fans the blades about one shared root. `sprouting` gets 0, so all three
    // stand on the same spot.
    for (float out : {-26.f, 0.f, 26.f})
        f.putOnHead(sprouting((blade(0.4f, 0.17f, out == 0 ? f.main : f.trim)).turn(0, 0, out), 0, 12));
}

void fin(Fitting& f) {
    // The outline is drawn from the side. The turn by -90 degrees sends its +x to the front, so
    // the high corner at x = -0.3 ends up at the back.
    const Outline sail{{-0.3f, -0.06f}, {0.3f, -0.06f}, {0.2f, 0.14f}, {0, 0.3f}, {-0.3f, 0.38f}, {-0.2f, 0.18f}};
    f.putOnHead(extrude(sail, 0.09f, f.main, 0.025f).turn(0, -90, 0).at(0, 0.5f, 0));
}

void winglets(Fitting& f) {
    Shape wing;
    // The feathers get shorter as they fan downwards: 0.44, 0.37 and 0.3 long at -18, -44 and -70
    // degrees.
    for (int i = 0; i < 3; ++i)
        wing += blade(0.44f - 0.07f * i, 0.14f, i == 1 ? f.trim : f.main).turn(0, 0, -18 - 26.f * i);
    f.putOnHead(wing.at(0.61f, 0, 0).pair());
}

void lamp(Fitting& f) {
    f.putOnHead(sprouting(
        cylinder(0.13f, 0.15f, f.main, 12) + dome({0.1f, 0.06f, 0.1f}, f.trim, 10).at(0, 0.15f, 0).unlit(), 0, 46));
}

Shape googlyEye(float radius) {
    // The pupil reaches 1.14 times the radius, so it bulges out of the white instead of vanishing
    // inside.
    return sphere(radius, kWhite, 10) + sphere(radius * 0.52f, kInk, 8).at(0, 0, radius * 0.62f);
}

void stalkEyes(Fitting& f) {
    const Shape stalk = rod({0, 0, 0}, {0, 0.2f, 0}, 0.045f, f.main) + googlyEye(0.115f).at(0, 0.26f, 0);
    // Three eyes: a full-sized one in the middle and a smaller one on each side.
    f.putOnHead(sprouting(stalk, 0, 14) + sprouting(stalk.size(0.8f), 55, 10).pair());
}

Shape hoodEyes() {
    return googlyEye(0.07f).at(0.15f, 0.445f, 0.27f).pair();
}

void beak(Fitting& f) {
    f.putOnHead(cone(0.12f, 0.26f, f.main, 8, 0.02f).size(1.2f, 1, 0.6f).turn(95, 0, 0).at(0, 0.35f, 0.36f) +
                hoodEyes());
}

void muzzle(Fitting& f) {
    f.putOnHead(ellipsoid({0.17f, 0.085f, 0.12f}, f.main, 10).at(0, 0.345f, 0.41f) +
                ellipsoid({0.055f, 0.035f, 0.04f}, f.trim, 8).at(0, 0.385f, 0.51f) + hoodEyes());
}

/// A bird's long neck and small head, on top of the hood.
void birdNeck(Fitting& f) {
    const Path neck = curve({{0, 0.48f, 0.12f}, {0, 0.64f, 0.02f}, {0, 0.8f, 0.05f}, {0, 0.88f, 0.15f}}, 3);
    const Shape head = sphere(0.135f, f.main, 10) + googlyEye(0.045f).at(0.075f, 0.04f, 0.09f).pair() +
                       cone(0.06f, 0.27f, f.trim, 8, 0.012f).turn(108, 0, 0).at(0, -0.02f, 0.1f);
    // The head is placed at the last point of the neck, so it follows when the curve changes.
    f.putOnHead(tube(neck, 0.1f, f.main, 8, 0.07f) + head.at(neck.back()));
}

void glasses(Fitting& f) {
    // One rim with half of the bridge. The rod starts at x = 0, where its mirror image meets it,
    // and ends at 0.04, just past the rim's inner edge at 0.03.
    const Shape side = oval(0.185f, 0.195f, 0.022f, f.main).at(kEyeX, 0.015f, 0.05f) +
                       rod({0, 0.06f, 0.05f}, {0.04f, 0.05f, 0.05f}, 0.02f, f.main);
    // Of the strap, only what lies in front of z = -0.1 is kept, which leaves the arms of the
    // glasses.
    f.putOnHead(side.pair().onto(kHead) + cut(strap(0.017f, f.main), [](Vec3 p) { return p.z + 0.1f; }));
}

void goggles(Fitting& f) {
    const Shape side = oval(0.19f, 0.195f, 0.042f, f.main) + lens(0.19f, 0.195f, f.accent).at(0, 0, 0.015f);
    f.putOnHead(side.at(kEyeX + 0.005f, 0.015f, 0.06f).pair().onto(kHead) + strap(0.035f, f.trim));
}

/// Points at the outer corners of goggles.
void flares(Fitting& f) {
    f.putOnHead((blade(0.26f, 0.13f, f.main).turn(0, 0, -48) + blade(0.2f, 0.1f, f.trim).turn(0, 0, -85))
                    .at(0.37f, 0.1f, 0.41f)
                    .pair());
}

void snorkel(Fitting& f) {
    const Shape mask =
        oval(0.42f, 0.2f, 0.04f, f.main, 22).at(0, 0.03f, 0.05f) + finer(lens(0.42f, 0.2f, kSky)).at(0, 0.03f, 0.065f);
    // From the mouth up along the +x side. It is not mirrored, and the cap is set on its last
    // point.
    const Path pipe = curve({{0.16f, -0.33f, 0.42f}, {0.48f, -0.3f, 0.34f}, {0.63f, 0, 0.2f}, {0.63f, 0.5f, 0.12f}}, 3);
    f.putOnHead(mask.onto(kHead) + strap(0.03f, f.main) + tube(pipe, 0.042f, f.trim) +
                cylinder(0.06f, 0.1f, f.main, 8).at(pipe.back()));
}

void eyepatch(Fitting& f) {
    const Shape patch = bump(0.18f, 0.2f, 0.03f, f.main, 16).at(0, 0, 0.05f) +
                        emblemNamed("star", f.trim, f.trim).size(0.55f).at(0, 0, 0.08f);
    // The size turns a ring of radius 1 into an oval and thins it too, from 0.03 to about 0.016.
    // Tilted, it passes x = 0.215 at about y = 0.05, which is behind the patch.
    const Shape string = torus(1, 0.03f, f.main, 24, 4).size(0.545f, 0.6f, 0.495f).at(0, 0.13f, 0).turn(0, 0, -22);
    f.putOnHead(patch.at(kEyeX, 0.015f, 0).onto(kHead) + string);
}

} // namespace

// Built at the first call and kept until the program ends, so the reference stays valid. Lambdas
// stand where a function needs more than the fitting: `longears`, for one, stand 18 degrees from
// the top on a dog and 40 on anyone else.
const Garments& headwear() {
    static const Garments garments{
        {"cap", [](Fitting& f) { f.putOnHead(pux::cap(f.main, f.trim)); }},
        {"hood", hood},
        {"helmet", helmet},
        {"faceguard", faceguard},
        {"visor", visor},
        {"brimhat", brimmedHat},
        {"cowboyhat", cowboyHat},
        {"firehelmet", fireHelmet},
        {"peakedcap", peakedCap},
        {"pointedhat", pointedHat},
        {"piratehat", pirateHat},
        {"crown", crown},
        {"headband", headband},
        {"flower", flower},
        {"bonnet", bonnet},
        {"bubble",
         [](Fitting& f) {
             f.putOnHead(ellipsoid({0.72f, 0.66f, 0.68f}, f.main.alpha(0.22f), 18).at(0, 0.04f, 0));
         }},
        {"ears", [](Fitting& f) { ears(f, 0.38f, 0.26f, 48); }},
        {"sideears", [](Fitting& f) { ears(f, 0.38f, 0.22f, 76); }},
        {"longears", [](Fitting& f) { ears(f, 0.8f, 0.26f, f.forDog ? 18 : 40); }},
        {"roundears", roundEars},
        {"horns", horns},
        {"antlers", antlers},
        {"bobbles", bobbles},
        {"aerial", aerial},
        {"mane", mane},
        {"wig", wig},
        {"tuft", tuft},
        {"fin", fin},
        {"winglets", winglets},
        {"lamp", lamp},
        {"comb",
         [](Fitting& f) {
             // Raised by half its height of 0.2, so each tuft is rooted in the hood.
             crest(f, ellipsoid({0.075f, 0.2f, 0.12f}, f.main, 8).at(0, 0.1f, 0));
         }},
        {"spikes", [](Fitting& f) { crest(f, cone(0.12f, 0.4f, f.main, 5).gradient(f.main, f.trim)); }},
        {"stalkeyes", stalkEyes},
        {"beak", beak},
        {"muzzle", muzzle},
        {"birdneck", birdNeck},
        {"hoodeyes", [](Fitting& f) { f.putOnHead(hoodEyes() + googlyEye(0.05f).at(0.31f, 0.38f, 0.27f).pair()); }},
        {"badge", [](Fitting& f) { f.putOnHead(f.emblem().size(1, 1, 1.6f).turn(-30, 0, 0).at(0, 0.44f, 0.385f)); }},
        {"glasses", glasses},
        {"goggles", goggles},
        {"flares", flares},
        {"snorkel", snorkel},
        {"eyepatch", eyepatch}};
    return garments;
}

} // namespace blorvy::models::tailor
