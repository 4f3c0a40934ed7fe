// What a pux wears from the neck down.
#include "bake/models/cast/face.h"
#include "bake/outfits/tailor.h"

namespace blorvy::models::tailor {
namespace {

using pux::skin;

// Flattens rings from front to back to fit the chest: a radius of 0.335 reaches only 0.295 in z.
constexpr float kChestDepth = 0.88f;
/// Between the hips and what is seen of the back.
const Vec3 kTailRoot{0, 0, -0.25f};

Shape cuff(float radius, float y, Color color, float thickness = 0.022f) {
    return torus(radius, thickness, color, 8, 4).at(0, y, 0);
}

Shape aroundChest(float radius, float y, float thickness, Color color) {
    return torus(radius, thickness, color, 14, 5).size(1, 1, kChestDepth).at(0, y, 0);
}

/// A layer on the front of a shirt.
Shape panel(Color color, const std::function<float(Vec3)>& field, float puff = 0.028f) {
    // cut() keeps the part where its field is above zero, so p.z leaves the front half, and the
    // caller's field then gives the outline. The puff sets how far the layer stands off: the bib's
    // 0.034 lies over a panel's 0.028 and the band's 0.026.
    return cut(cut(finer(skin(Part::Chest, color, puff)), [](Vec3 p) { return p.z; }), field);
}

void vest(Fitting& f) {
    f.put(Part::Chest, f.cloth(skin(Part::Chest, f.main)) + aroundChest(0.335f, -0.02f, 0.022f, f.trim));
}

void shirt(Fitting& f) {
    // Garments build on one another: put() adds to what a part already has, so after vest() only
    // the arms remain to be done.
    vest(f);
    // One shape, made from the right limb, serves both sides. The slice keeps y from -0.14 up; its
    // upper bound of 1 lies beyond the arm and cuts nothing. The cuff at -0.135 hides the cut
    // edge, so the two heights must move together.
    f.putPair(Part::ArmL, Part::ArmR,
              f.cloth(slice(skin(Part::ArmR, f.main, 0.024f), -0.14f, 1)) + cuff(0.088f, -0.135f, f.trim));
}

void sleeves(Fitting& f) {
    f.putPair(Part::ArmL, Part::ArmR, f.cloth(skin(Part::ArmR, f.main)));
    f.putPair(Part::ForearmL, Part::ForearmR,
              f.cloth(slice(skin(Part::ForearmR, f.main, 0.018f), -0.12f, 1)) + cuff(0.08f, -0.11f, f.trim));
}

void sweater(Fitting& f) {
    vest(f);
    sleeves(f);
}

void shorts(Fitting& f) {
    f.put(Part::Hips, f.cloth(skin(Part::Hips, f.main)));
    f.putPair(Part::ThighL, Part::ThighR,
              f.cloth(slice(skin(Part::ThighR, f.main, 0.03f), -0.17f, 1)) + cuff(0.115f, -0.165f, f.trim));
}

void trousers(Fitting& f, float puff) {
    f.put(Part::Hips, f.cloth(skin(Part::Hips, f.main)));
    f.putPair(Part::ThighL, Part::ThighR, f.cloth(skin(Part::ThighR, f.main, puff)));
    f.putPair(Part::ShinL, Part::ShinR,
              f.cloth(slice(skin(Part::ShinR, f.main, puff - 0.004f), -0.11f, 1)) + cuff(0.075f + puff, -0.1f, f.trim));
}

void suit(Fitting& f) {
    sweater(f);
    trousers(f, 0.02f);
}

void belt(Fitting& f) {
    // At the front the belt reaches 0.362 x 0.88 = 0.319, and the buckle's face, at 0.335, stands
    // just before it.
    f.put(Part::Chest, lathe({{0.33f, -0.04f}, {0.362f, -0.035f}, {0.362f, 0.035f}, {0.33f, 0.04f}}, f.main, 14)
                               .size(1, 1, kChestDepth) +
                           box({0.11f, 0.095f, 0.04f}, f.trim, 0.015f).at(0, 0, 0.315f));
}

void buttons(Fitting& f) {
    for (float y : {-0.06f, 0.02f, 0.1f}) f.put(Part::Chest, pux::onChest(sphere(0.028f, f.main, 6).at(0, y, 0.005f)));
}

void ruff(Fitting& f) {
    // 36 degrees is half of the 72 between the ring's five places, so the ten puffs alternate in
    // colour.
    f.put(Part::Chest, (ellipsoid({0.09f, 0.05f, 0.11f}, f.main, 6).at(0, 0.32f, 0.25f) +
                        ellipsoid({0.09f, 0.05f, 0.11f}, f.trim, 6).at(0, 0.32f, 0.25f).turn(0, 36, 0))
                           .ring(5));
}

void scarf(Fitting& f) {
    f.put(Part::Chest, aroundChest(0.24f, 0.33f, 0.045f, f.main) +
                           pux::onChest(extrude({{-0.15f, 0.15f}, {0, 0}, {0.15f, 0.15f}}, 0.05f, f.main, 0.01f)));
}

void bib(Fitting& f) {
    const Shape brace = tube(
        curve({{0.13f, 0.17f, 0.265f}, {0.14f, 0.33f, 0.17f}, {0.15f, 0.4f, 0}, {0.14f, 0.3f, -0.2f}, {0.1f, 0, -0.3f}},
              2),
        0.024f, f.main, 5);
    // The smaller of two distances keeps a point only if it passes both limits: at x = 0.1, y =
    // 0.25 the field is min(0.07, -0.05), so the point is cut away.
    f.put(Part::Chest, panel(
                           f.main, [](Vec3 p) { return std::min(0.17f - std::abs(p.x), 0.2f - p.y); }, 0.034f) +
                           (brace + sphere(0.03f, f.trim, 6).at(0.125f, 0.17f, 0.285f)).pair());
}

void coatTails(Fitting& f) {
    const Shape skirt = lathe({{0.41f, -0.2f}, {0.36f, -0.05f}, {0.32f, 0.06f}}, f.main, 16) +
                        lathe({{0.42f, -0.24f}, {0.41f, -0.2f}}, f.trim, 16);
    // Even the narrow top, 0.32 x 0.9 = 0.288 deep, passes 0.24, so the gap in front runs the
    // whole height. The turned surface has no thickness and shows its inside through the gap,
    // hence two sides.
    f.put(Part::Hips, cut(skirt.size(1, 1, 0.9f), [](Vec3 p) { return 0.24f - p.z; }).twoSided());
}

void cape(Fitting& f) {
    // u goes round the back from -75 to 75 degrees, v from neck to hem. The 1800 makes five folds
    // that grow with v: none at the neck, 0.025 deep at the hem. In the middle the cape stands at
    // z = -0.2 at the top and -0.52 at the bottom.
    const auto point = [](float u, float v) {
        const float angle = (u - 0.5f) * 150, reach = 0.26f + 0.3f * v + 0.025f * v * sinDeg(u * 1800);
        return Vec3(reach * sinDeg(angle), 0.36f - 0.72f * v, -0.04f - reach * (0.62f + 0.24f * v) * cosDeg(angle));
    };
    f.put(Part::Chest, surface(14, 3, point, f.main).twoSided() + aroundChest(0.235f, 0.34f, 0.03f, f.main));
}

void armWings(Fitting& f) {
    // Blades point up until turned; these hang down and outwards. The forearm gets the same two,
    // so the row goes on along the limb.
    const Shape feathers = blade(0.36f, 0.15f, f.main).turn(0, 0, -165) + blade(0.3f, 0.14f, f.trim).turn(0, 0, -135);
    f.putPair(Part::ArmL, Part::ArmR, feathers.at(0.04f, 0, -0.02f));
    f.putPair(Part::ForearmL, Part::ForearmR, feathers.at(0.04f, 0, -0.02f));
}

void tail(Fitting& f) {
    const Path path = curve({kTailRoot, {0.15f, -0.12f, -0.48f}, {0.42f, -0.05f, -0.52f}, {0.56f, 0.18f, -0.45f}}, 3);
    f.put(Part::Hips, tube(path, 0.045f, f.main) + ellipsoid({0.075f, 0.11f, 0.075f}, f.trim, 8).at(path.back()));
}

void plume(Fitting& f, float length) {
    // Widths and offsets scale with length, so one recipe serves the plume of 0.42 and the fan of
    // 1.15.
    const Shape feather = blade(length, length * 0.38f, f.main) +
                          ellipsoid({0.075f, 0.09f, 0.045f}, f.trim, 6).size(length).at(0, length * 0.72f, 0) +
                          sphere(0.05f * length, f.accent, 6).at(0, length * 0.72f, 0);
    // Seven feathers spread from -81 to 81 degrees. They are fanned out first and tipped back
    // second, so the fan stays in one plane.
    for (int i = -3; i <= 3; ++i) f.put(Part::Hips, feather.turn(0, 0, 27.f * i).turn(-24, 0, 0).at(kTailRoot));
}

void spiderLegs(Fitting& f) {
    // Two legs with their mirror images make four; the second bends lower and ends at 0.68, -0.34
    // instead of 0.8, 0.02.
    for (int i = 0; i < 2; ++i) {
        const Path leg = curve(
            {{0.15f, 0.15f, -0.2f}, {0.55f, 0.3f - 0.25f * i, -0.22f}, {0.8f - 0.12f * i, 0.02f - 0.36f * i, -0.1f}},
            3);
        f.put(Part::Chest, (tube(leg, 0.045f, f.main) + sphere(0.07f, f.trim, 8).at(leg.back())).pair());
    }
}

void onFeet(Fitting& f, const Shape& shape) {
    f.putPair(Part::FootL, Part::FootR, shape);
}

void shoes(Fitting& f) {
    pux::addShoes(f.outfit, f.name, f.main, f.trim);
}

void sneakers(Fitting& f) {
    shoes(f);
    onFeet(f, capsule({-0.045f, 0, 0}, {0.045f, 0, 0}, 0.014f, f.accent, 4)
                  .at(0, 0.07f, 0.125f)
                  .row(2, {0, -0.022f, 0.045f}));
}

void boots(Fitting& f) {
    shoes(f);
    // The shaft ends at -0.18 + 0.16 = -0.02, and the rim at -0.025 covers that edge.
    f.putPair(Part::ShinL, Part::ShinR,
              cone(0.112f, 0.16f, f.main, 10, 0.122f).at(0, -0.18f, 0) +
                  torus(0.118f, 0.027f, f.accent, 10, 5).at(0, -0.025f, 0));
}

void flippers(Fitting& f) {
    // Drawn with y as the length; the turn by 90 lays it flat with y pointing forwards, where the
    // longest point reaches 0.08 + 0.42 = 0.5.
    const Outline web{{-0.1f, 0},     {0.1f, 0},       {0.19f, 0.4f}, {0.08f, 0.36f},
                      {0.02f, 0.42f}, {-0.05f, 0.36f}, {-0.14f, 0.4f}};
    onFeet(f,
           skin(Part::FootR, f.trim, 0.018f) + extrude(web, 0.04f, f.main, 0.01f).turn(90, 0, 0).at(0, -0.085f, 0.08f));
}

void paws(Fitting& f) {
    onFeet(f, f.cloth(skin(Part::FootR, f.main, 0.03f)) +
                  sphere(0.05f, f.trim, 6).at(-0.075f, -0.05f, 0.235f).row(3, {0.075f, 0, 0}));
}

void talons(Fitting& f) {
    onFeet(f, skin(Part::FootR, f.main, 0.012f));
    for (float x : {-0.11f, 0.f, 0.13f})
        onFeet(f, capsule({0, -0.06f, 0.1f}, {x, -0.075f, 0.33f}, 0.055f, f.main, 6, 0.032f));
    f.putPair(Part::ShinL, Part::ShinR, skin(Part::ShinR, f.main, 0.008f));
}

void curledToes(Fitting& f) {
    const Path curl = curve({{0, -0.04f, 0.18f}, {0, -0.01f, 0.32f}, {0, 0.1f, 0.35f}}, 2);
    onFeet(f, tube(curl, 0.07f, f.main, 6, 0.02f) + sphere(0.045f, f.trim, 6).at(curl.back()));
}

void backpack(Fitting& f) {
    const Shape handle = tube(arc(0.09f, 0, 180), 0.02f, f.trim, 5).at(0, 0.19f, -0.16f);
    const Shape sidePocket = box({0.08f, 0.2f, 0.15f}, f.trim, 0.035f).at(0.23f, -0.1f, -0.13f);
    const Shape zip = tube({{-0.17f, 0.1f, -0.24f}, {0, 0.1f, -0.252f}, {0.17f, 0.1f, -0.24f}}, 0.012f, f.accent, 4);
    f.put(Part::Backpack, pux::backpack(f.main, f.trim) + handle + sidePocket.pair() + zip);
}

void tanks(Fitting& f) {
    const Shape tank = capsule({0, -0.18f, 0}, {0, 0.12f, 0}, 0.125f, f.main, 10) +
                       torus(0.125f, 0.025f, f.trim, 10, 4).at(0, -0.12f, 0).row(2, {0, 0.18f, 0}) +
                       cone(0.1f, 0.1f, f.accent, 8, 0.05f).at(0, -0.37f, 0);
    f.put(Part::Backpack, tank.at(0.14f, -0.02f, -0.17f).pair());
}

void backWings(Fitting& f) {
    Shape wing;
    // Blades get shorter and hang lower one by one: 0.78 at -68, 0.66 at -92 and 0.54 at -116
    // degrees.
    for (int i = 0; i < 3; ++i)
        wing += blade(0.78f - 0.12f * i, 0.24f, i == 1 ? f.trim : f.main).turn(0, 0, -68 - 24.f * i);
    f.put(Part::Backpack, wing.turn(0, 14, 0).at(0.1f, 0.02f, -0.12f).pair());
}

void paddles(Fitting& f) {
    const Shape paddle =
        rod({0, -0.4f, 0}, {0, 0.45f, 0}, 0.025f, f.main) + ellipsoid({0.1f, 0.19f, 0.025f}, f.trim, 8).at(0, 0.58f, 0);
    // Mirrored about its own middle at x = 0, the slanted paddle and its copy cross.
    f.put(Part::Backpack, paddle.turn(0, 0, -62).at(0, -0.05f, -0.1f).pair());
}

} // namespace

const Garments& bodywear() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Recipes that need more than a Fitting, such as trousers() with its puff, are
    // wrapped in a lambda.
    static const Garments garments{
        {"vest", vest},
        {"shirt", shirt},
        {"sleeves", sleeves},
        {"sweater", sweater},
        {"suit", suit},
        {"shorts", shorts},
        {"trousers", [](Fitting& f) { trousers(f, 0.02f); }},
        {"baggies", [](Fitting& f) { trousers(f, 0.05f); }},
        {"skirt", [](Fitting& f) { pux::addSkirt(f.outfit, f.name, f.main, f.trim); }},
        {"socks",
         [](Fitting& f) {
             // Keeps y from -1 to 0, so here the top is cut and the foot end is left whole.
             f.putPair(Part::ShinL, Part::ShinR, f.cloth(slice(skin(Part::ShinR, f.main, 0.01f), -1, 0)));
         }},
        {"gloves",
         [](Fitting& f) {
             pux::cover(f.outfit, f.name, {Part::HandL, Part::HandR}, f.main, 0.014f);
         }},
        {"pads",
         [](Fitting& f) {
             f.putPair(Part::ArmL, Part::ArmR,
                       dome({0.15f, 0.15f, 0.15f}, f.main, 10).at(0.01f, -0.04f, 0) + cuff(0.145f, -0.04f, f.trim));
         }},
        {"print", [](Fitting& f) { f.put(Part::Chest, pux::onChest(f.emblem().at(0, 0.01f, 0.006f))); }},
        {"pin",
         [](Fitting& f) {
             f.put(Part::Chest, pux::onChest(f.emblem().size(0.5f, 0.5f, 1).at(-0.18f, 0.05f, 0.025f)));
         }},
        {"belly",
         [](Fitting& f) {
             // An ellipse: the field is 1 at its centre, y = 0.15, and falls to 0 at 0.21 to the
             // sides or 0.18 up and down.
             f.put(Part::Chest,
                   panel(f.main, [](Vec3 p) { return 1 - std::hypot(p.x / 0.21f, (p.y - 0.15f) / 0.18f); }));
         }},
        {"placket",
         [](Fitting& f) {
             // A wedge that widens upwards: its half width is 0.04 at y = 0 and 0.1 at y = 0.2,
             // and it ends in a point near y = -0.13.
             f.put(Part::Chest, panel(f.main, [](Vec3 p) { return 0.04f + 0.3f * p.y - std::abs(p.x); }));
         }},
        {"band", [](Fitting& f) { f.put(Part::Chest, slice(skin(Part::Chest, f.main, 0.026f), 0.08f, 0.15f)); }},
        {"belt", belt},
        {"buttons", buttons},
        {"ruff", ruff},
        {"scarf", scarf},
        {"bib", bib},
        {"coattails", coatTails},
        {"cape", cape},
        {"armwings", armWings},
        {"tail", tail},
        {"spiderlegs", spiderLegs},
        {"pufftail", [](Fitting& f) { f.put(Part::Hips, sphere(0.12f, f.main, 8).at(kTailRoot * 1.3f)); }},
        {"plume", [](Fitting& f) { plume(f, 0.42f); }},
        {"fan", [](Fitting& f) { plume(f, 1.15f); }},
        {"swimring",
         [](Fitting& f) {
             f.put(Part::Hips, torus(0.43f, 0.1f, f.main, 16, 8).at(0, 0.03f, 0).patches([&](Vec3 p) {
                 // The angle becomes a number from 0 to 8, and odd and even eighths take turns.
                 // Without the + 4, int() would bring -0.5 and 0.5 both to 0 and make one patch
                 // twice as wide.
                 return int(std::atan2(p.x, p.z) / kPi * 4 + 4) % 2 ? f.main : f.trim;
             }));
         }},
        {"shoes", shoes},
        {"sneakers", sneakers},
        {"boots", boots},
        {"flippers", flippers},
        {"paws", paws},
        {"talons", talons},
        {"curledtoes", curledToes},
        {"bigtoes",
         [](Fitting& f) {
             onFeet(f, ellipsoid({0.15f, 0.115f, 0.2f}, f.main, 10).at(0.02f, 0, 0.24f) +
                           sphere(0.05f, f.trim, 6).at(0.02f, 0.13f, 0.24f));
         }},
        {"blades",
         [](Fitting& f) {
             onFeet(f,
                    tube(curve({{0, -0.115f, -0.18f}, {0, -0.12f, 0.22f}, {0, -0.04f, 0.33f}}, 3), 0.022f, f.main, 5));
         }},
        {"backpack", backpack},
        {"decal",
         [](Fitting& f) { f.put(Part::Backpack, f.emblem().size(0.9f).turn(0, 180, 0).at(0, -0.07f, -0.33f)); }},
        {"tanks", tanks},
        {"backwings", backWings},
        {"paddles", paddles}};
    return garments;
}

} // namespace blorvy::models::tailor
