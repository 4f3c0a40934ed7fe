/*
 * Builds the dog's shape and joints and registers the result under kModel. The shadow and the body
 * hang side by side from the root; head, legs and tail hang from the body, so a turn of the body
 * carries them along. Each fur shape goes through `furred`, which picks its place in the coat
 * picture. The everyday clips come last and address the joints by the names given here, so a joint
 * renamed here must be renamed in the poses too.
 */
#include "bake/models/cast/dog.h"
#include "bake/models/cast/face.h"

namespace blorvy::models::dog {
namespace {

// Measured from the joint dog_head, which lies below and behind this point, so the head nods about
// the neck and not about its own middle.
const Vec3 kHeadCentre{0, 0.3f, 0.1f};

/// A coat picture wraps the head or the body with its upper three quarters, and has plain swatches along the bottom.
enum class Fur { Wrapped, Main, Dark, Light };

/// The game swaps the picture of every material with this name.
Shape furred(const std::string& coat, Fur fur, const Shape& shape) {
    // The enumerator's number picks the swatch: Main is 1 and gives u = 0.5 / 3, about 0.17, Dark
    // gives 0.5 and Light 0.83. The zero size puts the whole shape on that one spot. Reordering
    // Fur would change the colours.
    const Shape mapped =
        fur == Fur::Wrapped ? shape.uv(0, 0.01f, 1, 0.72f) : shape.uv((float(fur) - 0.5f) / 3, 0.875f, 0, 0);
    return mapped.textured("dog/brown_" + coat).slot(coat);
}

Shape headFur(Fur fur, const Shape& shape) {
    return furred("dog_head", fur, shape);
}

Shape bodyFur(Fur fur, const Shape& shape) {
    return furred("dog_body", fur, shape);
}

void addHead(Node& body) {
    Node& head = body.child("dog_head", {0, 0.24f, 0.4f});
    const Shape muzzle = ellipsoid({0.15f, 0.115f, 0.17f}, kWhite, 10).at(0.085f, -0.15f, 0.35f).pair();
    const Shape nose = ellipsoid({0.085f, 0.06f, 0.06f}, 0x33294F, 10).at(0, -0.065f, 0.495f) +
                       bump(0.028f, 0.012f, 0.01f, 0x9C94BD, 6).turn(-35, 0, 0).at(0.015f, -0.035f, 0.543f);
    const Shape throat = ellipsoid({0.13f, 0.09f, 0.12f}, 0x7A2A48, 8).at(0, -0.235f, 0.29f);
    head += (headFur(Fur::Wrapped, uplit(ellipsoid(kHead, kWhite, 20))) + headFur(Fur::Light, muzzle) + nose + throat)
                .at(kHeadCentre);
    head.child("dog_mount0", kHeadCentre);
    addEyes(head, kHeadCentre, kHead, {{0.19f, 0.07f}, 0.112f, 0xA8642E}, "dog_");

    // Clips turn the jaw; the game turns the mouth within it while the dog speaks.
    head.child("dog_jaw", kHeadCentre + Vec3(0, -0.25f, 0.17f)).child("dog_mouth") +=
        headFur(Fur::Light, ellipsoid({0.14f, 0.06f, 0.17f}, kWhite, 10).at(0, -0.035f, 0.12f)) +
        ellipsoid({0.07f, 0.025f, 0.13f}, 0xFF7C9C, 8).turn(16, 0, 0).at(0, -0.005f, 0.225f);

    // The flap is bent and shaped about its own middle: at y = -0.3 its z is stretched by 1.33, so
    // it widens downwards. The last move brings its upper end to the joint, so the ear swings from
    // its root.
    const Shape flap = ellipsoid({0.07f, 0.3f, 0.17f}, kWhite, 12)
                           .deform([](Vec3 p) { return Vec3(p.x - 0.9f * p.y * p.y, p.y, p.z * (1 - p.y * 1.1f)); })
                           .turn(0, -28, 0)
                           .at(0.09f, -0.25f, 0);
    for (Side side : {Left, Right})
        head.child(side == Left ? "dog_ear_l" : "dog_ear_r", kHeadCentre + Vec3(side * 0.285f, 0.27f, 0),
                   {0, 0, side * 24}) += headFur(Fur::Dark, flap.size(side, 1, 1));
}

void buildDog(Model& m) {
    m.child("dog_shadow") += shadow(0.62f).size(1, 1, 1.35f);
    Node& body = m.child("dog_body", {0, 0.6f, 0});
    body += bodyFur(Fur::Wrapped, ellipsoid(kBody, kWhite, 16));
    // Drawn 0.03 thinner than kNeck, so a thing fitted to kNeck clears the fur.
    body += bodyFur(Fur::Main, capsule({0, 0.06f, 0.26f}, {0, 0.3f, 0.42f}, kNeck - 0.03f, kWhite, 10));
    body += bodyFur(Fur::Light, ellipsoid({0.2f, 0.22f, 0.16f}, kWhite, 10).at(0, 0.0f, 0.43f));
    body.child("dog_mount1");
    body.child("dog_mount2", {0, 0.14f, 0.34f}, {42, 0, 0});
    body.child("dog_seat", {0, kBody.y, -0.14f});
    addHead(body);

    // With the body at 0.6 and the leg joints at -0.12, the sole lies at 0.6 - 0.12 - 0.39 - 0.09
    // = 0. Change one of these and the paws leave the ground.
    const Shape paw = bodyFur(Fur::Light, ellipsoid({0.125f, 0.09f, 0.155f}, kWhite, 10).at(0, -0.39f, 0.035f));
    const Shape shank = capsule({0, 0, 0}, {0, -0.34f, 0}, 0.12f, kWhite, 8, 0.098f);
    const Shape haunch = ellipsoid({0.14f, 0.2f, 0.19f}, kWhite, 10).at(0, -0.02f, 0);
    for (Side side : {Left, Right}) {
        const std::string end = side == Left ? "_l" : "_r";
        body.child("dog_front" + end, {side * 0.18f, -0.12f, 0.3f}) += bodyFur(Fur::Main, shank) + paw;
        body.child("dog_hind" + end, {side * 0.21f, -0.12f, -0.28f}) += bodyFur(Fur::Main, shank + haunch) + paw;
    }
    const Path tail = curve({{0, 0, 0}, {0, 0.12f, -0.15f}, {0, 0.32f, -0.2f}}, 2);
    body.child("dog_tail", {0, 0.13f, -0.45f}) +=
        bodyFur(Fur::Main, tube(tail, 0.075f, kWhite, 6, 0.06f)) +
        bodyFur(Fur::Light, ellipsoid({0.072f, 0.11f, 0.072f}, kWhite, 8).at(tail.back()));
    addEverydayClips(m);
}

} // namespace

BLORVY_MODELS {
    define(kModel, buildDog);
}

} // namespace blorvy::models::dog
