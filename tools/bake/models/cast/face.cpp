/*
 * Makes the raised spots, the shading and the eyes that faces are built from, and the pose that
 * closes the eyes. `addEyes` puts open eyes and closed lids on the head together, with the lids
 * sunk inside it. `shutEyes` trades their places by moving both through the same distance, so it
 * needs the prefix that the eyes were added with.
 */
#include "bake/models/cast/face.h"

namespace blorvy::models {
namespace {

/// Whichever pair of eyes is not shown waits this far inside the head.
constexpr float kSunk = 0.22f;

} // namespace

Shape bump(float halfWidth, float halfHeight, float height, Color color, int sides) {
    const Outline profile =
        sides > 10 ? Outline{{1, 0}, {0.82f, 0.5f}, {0.45f, 0.88f}, {0, 1}} : Outline{{1, 0}, {0.6f, 0.75f}, {0, 1}};
    // The lathe stands along y until the last turn points it to +z. That turn also lays z along
    // the vertical, which is why the half height goes in third.
    return lathe(profile, color, sides).size(halfWidth, height, halfHeight).turn(90, 0, 0);
}

// Lifts normals most where they face forward and down, and not at all at the back or where they
// point well up. A chin normal of (0, -0.6, 0.8) gains the full 0.85 and ends up pointing slightly
// upwards.
Shape uplit(Shape face) {
    for (Mesh& mesh : face.meshes)
        for (Vertex& v : mesh.vertices)
            v.normal = glm::normalize(
                v.normal + Vec3(0, 0.85f * ramp(v.normal.z, -0.2f, 0.7f) * ramp(-v.normal.y, -0.6f, 0.6f), 0));
    return face;
}

void addEyes(Node& head, Vec3 headCentre, Vec3 headRadii, const EyeStyle& style, const std::string& prefix) {
    const float r = style.radius;
    const Vec3 centre{style.centre, 0}, level{0, style.centre.y, 0};
    // The shapes are fitted to the skull about the head's centre, then lowered by `level`, because
    // their nodes sit at eye height. Squeezing the node then closes the eyes towards their own
    // middle.
    const auto laid = [&](const Shape& both) { return both.onto(headRadii).at(-level); };

    Shape eye = bump(r, r * 1.17f, r * 0.16f, kWhite, 16);
    eye += bump(r * 0.76f, r * 0.92f, r * 0.14f, kInk, 16)
               .paint([&](Vec3 p) { return kInk.mix(style.iris, ramp(-p.y, r * 0.35f, r * 0.85f)); })
               .at(-r * 0.13f, -r * 0.04f, r * 0.13f);
    if (style.lashes)
        for (float angle : {28.f, 52.f})
            eye += cone(r * 0.13f, r * 0.5f, kInk, 4).at(0, r * 1.02f, 0).turn(0, 0, angle - 90).at(0, 0, r * 0.05f);
    Shape open = eye.at(centre).pair();
    // Both glints are on the same side, as from one sun.
    const Shape glint = bump(r * 0.25f, r * 0.27f, r * 0.05f, kWhite, 10).at(r * 0.22f, r * 0.34f, r * 0.27f) +
                        bump(r * 0.11f, r * 0.11f, r * 0.04f, kWhite, 6).at(-r * 0.28f, -r * 0.36f, r * 0.27f);
    for (float side : {-1.f, 1.f}) open += glint.at(side * (centre.x - r * 0.13f), centre.y, 0);

    head.child(prefix + "eyes", headCentre + level).child(prefix + "eyes_open") += laid(open).unlit();
    const Shape lid = tube(arc(r * 0.8f, 20, 160, 5), r * 0.15f, kInk, 4).at(centre).at(0, -r * 0.4f, 0);
    head.child(prefix + "eyes_shut", headCentre + level - Vec3(0, 0, kSunk)) += laid(lid.pair());
}

Pose shutEyes(float weight, const std::string& prefix) {
    // The swap is all or nothing, so a weight that fades in flips the eyes at one half and never
    // shows both pairs halfway.
    if (weight < 0.5f) return {};
    return shift(prefix + "eyes_open", {0, 0, -kSunk}) + shift(prefix + "eyes_shut", {0, 0, kSunk});
}

} // namespace blorvy::models
