// The body's shapes, the garments cut from them, and what a new learner wears.
#include "avatar/body_parts.h"
#include "bake/models/cast/face.h"
#include "bake/models/cast/pux.h"

namespace blorvy::models::pux {
namespace {

// Flattens the round chest front to back. The chest, the shirt's hem and the curve under its print
// all use it, so they stay in contact when it changes.
constexpr float kChestDepth = 0.88f;

// The profile gives radius and height from waist to neck. Puff widens the waist almost twice as
// much as the shoulders: 0.02 moves the hem out by 0.038 and the shoulder by 0.02.
Shape chest(Color color, float puff) {
    // A shirt hangs over the waistband of whatever is worn below it.
    const float hem = puff * 1.9f;
    return lathe({{0.2f, -0.05f},
                  {0.295f + hem, -0.03f},
                  {0.305f + hem, 0.05f},
                  {0.29f + puff, 0.17f},
                  {0.245f + puff, 0.29f},
                  {0.17f + puff, 0.38f + puff},
                  {0.05f, 0.44f + puff}},
                 color, 14)
        .size(1, 1, kChestDepth);
}

Shape limb(float length, float radius, float endRadius, Color color) {
    return capsule({0, 0, 0}, {0, -length, 0}, radius, color, 8, endRadius);
}

// Side counts as -1 on the left and 1 on the right, so the left thumb lands at x = 0.035, towards
// the body.
Shape hand(Side side, Color color, float puff) {
    return ellipsoid(Vec3(0.085f, 0.098f, 0.092f) + puff, color, 10).at(0, -0.045f, 0) +
           sphere(0.042f + puff, color, 6).at(-0.035f * side, -0.015f, 0.075f);
}

// The lower half is squashed to 0.6, so puff pushes the underside down by 0.6 of itself, and the
// shift gives half of that back. A puff of 0.018 lowers it by 0.0054.
Shape foot(Color color, float puff) {
    return ellipsoid(Vec3(0.125f, 0.105f, 0.185f) + puff, color, 10)
        .deform([&](Vec3 p) { return Vec3(p.x, p.y < 0 ? p.y * 0.6f : p.y, p.z); })
        .at(0, -0.047f + puff * 0.3f, 0.055f);
}

/// A short sleeve or trouser leg with a band at its open end.
Shape cuffed(float radius, float length, Color cloth, Color trim) {
    const float wide = radius * 1.1f;
    // Cloth and trim share the ring at -length + 0.035, so no gap opens between them. The cloth's
    // last two points round it off over the joint.
    return lathe({{wide, -length + 0.035f}, {radius, 0}, {radius * 0.7f, radius * 0.7f}, {0, radius}}, cloth, 8) +
           lathe({{0.03f, -length}, {wide, -length}, {wide, -length + 0.035f}}, trim, 8);
}

} // namespace

Shape skin(Part part, Color color, float puff) {
    switch (part) {
    case Part::Head: return ellipsoid(kHead + puff, color, 22);
    case Part::Chest: return chest(color, puff);
    case Part::Hips:
        // The cut is made before the shift, so 0.14 here becomes 0.17 in the part's own space.
        return ellipsoid(Vec3(0.295f, 0.19f, 0.26f) + puff, color, 14)
            .keep([](Vec3 p) { return p.y < 0.14f; })
            .at(0, 0.03f, 0);
    case Part::ArmL:
    case Part::ArmR: return limb(0.18f, 0.076f + puff, 0.068f + puff, color);
    case Part::ForearmL:
    case Part::ForearmR: return limb(0.14f, 0.068f + puff, 0.064f + puff, color);
    case Part::HandL: return hand(Left, color, puff);
    case Part::HandR: return hand(Right, color, puff);
    case Part::ThighL:
    case Part::ThighR: return limb(0.175f, 0.108f + puff, 0.09f + puff, color);
    case Part::ShinL:
    case Part::ShinR: return limb(0.15f, 0.09f + puff, 0.082f + puff, color);
    case Part::FootL:
    case Part::FootR: return foot(color, puff);
    case Part::FeelerL: return sphere(0.098f + puff, color, 10).at(-0.14f, 0.34f, 0.02f);
    case Part::FeelerR: return sphere(0.098f + puff, color, 10).at(0.14f, 0.34f, 0.02f);
    case Part::Backpack: return backpack(color, color.darker());
    }
    return {};
}

// The first call for a part creates its node and later calls return it, so layers pile up in one
// place. dress recognises the part by this ending.
Node& wear(Model& outfit, const std::string& name, Part part) {
    const std::string node = name + "_" + std::string(kBodyPartNames[int(part)]);
    return outfit.root.find(node) ? outfit[node] : outfit.child(node);
}

void cover(Model& outfit, const std::string& name, const std::vector<Part>& parts, Color color, float puff) {
    for (Part part : parts) wear(outfit, name, part) += skin(part, color, puff);
}

// The first shift picks where on the ellipsoid the flat print is bent, the second lifts the bent
// print. It ends up 0.15 above the chest's origin.
Shape onChest(const Shape& print) {
    return print.at(0, 0.11f, 0).onto({0.34f, 0.43f, 0.345f * kChestDepth}).at(0, 0.04f, 0);
}

void addShirt(Model& outfit, const std::string& name, Color body, Color trim, const Shape& print) {
    const Shape hem = lathe({{0.335f, -0.035f}, {0.345f, -0.005f}, {0.344f, 0.015f}}, trim, 14).size(1, 1, kChestDepth);
    wear(outfit, name, Part::Chest) += skin(Part::Chest, body) + hem + onChest(print);
    for (Part part : {Part::ArmL, Part::ArmR}) wear(outfit, name, part) += cuffed(0.095f, 0.14f, body, trim);
}

void addShorts(Model& outfit, const std::string& name, Color cloth, Color trim) {
    cover(outfit, name, {Part::Hips}, cloth);
    for (Part part : {Part::ThighL, Part::ThighR}) wear(outfit, name, part) += cuffed(0.128f, 0.18f, cloth, trim);
}

void addSkirt(Model& outfit, const std::string& name, Color cloth, Color trim) {
    const Shape bell = lathe({{0.425f, -0.15f}, {0.375f, -0.05f}, {0.3f, 0.07f}}, cloth, 20) +
                       lathe({{0.1f, -0.17f}, {0.44f, -0.195f}, {0.425f, -0.15f}}, trim, 20);
    // Ten folds run round the skirt, absent at y = 0.05 and at full depth, 3.5% of the radius, at
    // -0.2. The 20 sides give each fold a ridge and a valley; with 10, each corner would meet the
    // same phase and no folds would show.
    wear(outfit, name, Part::Hips) += bell.deform([](Vec3 p) {
        const float pleat = 1 + 0.035f * std::cos(10 * std::atan2(p.x, p.z)) * ramp(-p.y, -0.05f, 0.2f);
        return p * Vec3(pleat, 1, pleat * 0.9f);
    });
}

void addShoes(Model& outfit, const std::string& name, Color upper, Color sole) {
    // The sole reaches 0.15 to the side, just past the puffed foot's 0.143, and shares its centre
    // at z = 0.055.
    const Shape shoe = foot(upper, 0.018f) + cylinder(1, 0.04f, sole, 10).size(0.15f, 1, 0.21f).at(0, -0.112f, 0.055f);
    for (Part part : {Part::FootL, Part::FootR}) wear(outfit, name, part) += shoe;
}

Shape cap(Color crown, Color peak) {
    // Turning after the lift swings the whole cap about the head's origin. The peak gets its own
    // 10 degrees the other way before that.
    return (dome({0.5f, 0.33f, 0.47f}, crown, 16) + sphere(0.045f, peak, 6).at(0, 0.33f, 0) +
            ellipsoid({0.38f, 0.04f, 0.33f}, peak, 12).turn(10, 0, 0).at(0, 0.055f, 0.38f))
        .at(0, 0.245f, 0)
        .turn(-9, 0, 0);
}

Shape backpack(Color bag, Color pocket) {
    return box({0.44f, 0.44f, 0.24f}, bag, 0.1f).at(0, -0.02f, -0.13f) +
           box({0.3f, 0.19f, 0.1f}, pocket, 0.045f).at(0, -0.09f, -0.26f) +
           sphere(0.03f, kPaper, 6).at(0, -0.04f, -0.31f);
}

void dress(Model& figure, const Model& outfit) {
    for (const Node& node : outfit.root.children)
        for (int part = 0; part < int(kBodyPartNames.size()); ++part) {
            // The underscore keeps a part name from matching a longer one that ends in it. Nodes
            // without such an ending are passed over, and what is merged is the node's own shape,
            // not its children or position.
            if (!node.name.ends_with("_" + std::string(kBodyPartNames[part]))) continue;
            figure["mount" + std::to_string(part)] += node.shape;
        }
}

BLORVY_MODELS {
    define("tshirt01/tshirt01",
           [](Model& m) { addShirt(m, "tshirt01", 0x22B8E0, kPaper, extrude(star(0.115f), 0.03f, kSun, 0.008f)); });
    define("pants01/pants01", [](Model& m) { addShorts(m, "pants01", 0x3C4A9E, 0x6F80D8); });
    define("TrikoBall/TrikoBall", [](Model& m) {
        // The angle is scaled to six wedges of 60 degrees. Straight up gives 1.5 + 3, so wedge 4,
        // which is even and takes festive(3); odd wedges are paper.
        const Shape ball = bump(0.1f, 0.1f, 0.025f, kWhite, 12).patches([](Vec3 p) {
            const int wedge = int(std::atan2(p.y, p.x) / kPi * 3 + 3);
            return wedge % 2 ? kPaper : festive(wedge / 2 + 1);
        });
        addShirt(m, "TrikoBall", kPink, kSun, ball);
    });
    define("SkirtWhite/SkirtWhite", [](Model& m) { addSkirt(m, "SkirtWhite", kWhite, kPink.lighter(0.35f)); });
    define("backpacks/boy", [](Model& m) { m.child("backpack") += backpack(kGo, kSun); });
    define("backpacks/girl", [](Model& m) { m.child("backpack") += backpack(kSun, kCoral); });
}

} // namespace blorvy::models::pux
