// What floats and splashes in the pool.
#include "bake/models/builder/model.h"
#include "bake/models/pool/landmarks.h"

namespace blorvy::models::pool {
namespace {

/// The water, as seen from a float's origin.
constexpr float kSurface = kWaterLevel - kFloatLevel;
/// A card leans back to face the camera.
constexpr float kLean = 33;

/// A flat ring on the water.
Shape ripple(float radius, float width, Color color) {
    // The width is shared between both sides of the radius: a radius of 1 and a width of 0.2 cover
    // 0.9 to 1.1.
    return lathe({{radius + width / 2, 0}, {radius - width / 2, 0}}, color, 32).unlit().blended();
}

/// A paper card in an air-filled frame, on a raft. The game prints on "print" and colours the material "rim".
void addFloat(Model& m, const Outline& outline, Vec2 size, Vec2 print) {
    Path frame;
    // The first point is added again at the end, which closes the tube into a ring.
    for (size_t i = 0; i < outline.size() + 1; ++i) frame.push_back({outline[i % outline.size()], 0});
    // Half the card's height, split by its lean into an upright and a level part. For a height of
    // 1.2 these are about 0.50 and 0.33. Raising the centre by `rise` keeps the lower edge 0.2
    // above the water.
    const float rise = size.y / 2 * cosDeg(kLean), reach = size.y / 2 * sinDeg(kLean);

    Node& card = m.child("card", {0, kSurface + rise + 0.2f, 0}, {kLean, 0, 0});
    card += tube(frame, 0.11f, kWhite, 8).slot("rim") + flat(outline, kPaper).unlit();
    card.collider({size.x + 0.3f, size.y + 0.2f, 2 * reach + 0.3f});
    // The print lies slightly in front of the paper, so that the two do not fight for the same
    // depth.
    card.child("print", {0, 0, -0.02f}) += quad(print.x, print.y).slot("print").unlit().blended();

    const Vec3 oval{size.x / 2, 1, reach + 0.14f};
    Node& raft = m.child("raft", {0, kSurface, -0.05f});
    raft += torus(1, 0.16f, 0xD5E4F0, 24, 8).deform([=](Vec3 p) {
        // Only the ring's centre line is stretched to the oval; the offset from it is added back
        // unscaled. The tube thus keeps its thickness of 0.16, where scaling the whole torus would
        // flatten it unevenly.
        const Vec3 onRing = glm::normalize(Vec3(p.x, 0, p.z));
        return onRing * oval + (p - onRing) + Vec3(0, 0.05f, 0);
    });
    raft.child("foam", {0, 0.05f, 0}) += ripple(1, 0.2f, kWhite.alpha(0.4f)).size(oval + Vec3(0.22f, 0, 0.22f));
}

void splash(Model& m) {
    constexpr int kDrops = 16;
    constexpr float kSeconds = 0.85f;
    const Color foam = 0xEAFBFF, spray = 0x8FE3FF;
    const Shape jet = capsule({0.3f, 0, 0}, {0.72f, 0.95f, 0}, 0.2f, foam, 8, 0.09f);
    m.child("crown") +=
        (jet.ring(9) + capsule({0, 0, 0}, {0, 1.45f, 0}, 0.3f, foam, 8, 0.15f)).gradient(spray, kWhite).unlit();
    for (int i = 0; i < kDrops; ++i)
        m.child("drop" + std::to_string(i)) += sphere(scatter(i, 0.07f, 0.13f), i % 3 ? foam : spray, 6).unlit();

    m.clip("play", kSeconds).motion([=](float t) {
        const float spread = 0.4f + 0.9f * ramp(t, 0, 0.6f, Ease::Out);
        // The crown already has some height in the first frame, and after 0.62 it stays at 0.02
        // rather than shrinking to nothing.
        Pose pose = scale("crown", {spread, 0.02f + hop(t, -0.03f, 0.62f), spread});
        for (int i = 0; i < kDrops; ++i) {
            // The drops leave 22.5 degrees apart. Their reach and height depend on the index
            // alone, so each drop keeps to one path from frame to frame, and all are back at their
            // starting height when the clip ends.
            const Vec3 out = turned({scatter(i + 20, 0.9f, 2), 0, 0}, {0, 360.f * float(i) / kDrops, 0});
            pose += shift("drop" + std::to_string(i),
                          out * (t / kSeconds) + Vec3(0, scatter(i + 40, 1.1f, 2.4f) * hop(t, 0, kSeconds), 0));
        }
        return pose;
    });
}

void rings(Model& m) {
    m.child("rings", {0, 0.04f, 0}) += ripple(1, 0.07f, kWhite.alpha(0.85f)) +
                                       ripple(0.76f, 0.05f, kWhite.alpha(0.65f)) +
                                       ripple(0.55f, 0.04f, kWhite.alpha(0.45f));
    m.clip("play", 1.2f).keys({{0, scale("rings", 0.7f)}, {1.2, scale("rings", 2.1f), Ease::Out}});
}

} // namespace

BLORVY_MODELS {
    define("pool/board", [](Model& m) { addFloat(m, roundedRect(2.5f, 1.2f, 0.32f), {2.5f, 1.2f}, {2.3f, 1.15f}); });
    define("pool/ring", [](Model& m) { addFloat(m, circle(0.76f, 28), {1.52f, 1.52f}, {1.42f, 1.42f}); });
    define("particles/Splash", splash);
    define("particles/Rings", rings);
}

} // namespace blorvy::models::pool
