// What only the dog wears, and the toys that it carries in its mouth.
#include "bake/models/cast/dog.h"
#include "bake/outfits/tailor.h"

namespace blorvy::models::tailor {
namespace {

void collar(Fitting& f) {
    // Turned by half of the 36 degrees between ten studs, so the emblem in front hangs between two
    // of them. The stud's middle lies 0.005 inside the collar's outer edge, which leaves about
    // half of it showing.
    const Shape stud = sphere(0.022f, kPaper, 5).at(0, 0, dog::kNeck + 0.065f).turn(0, 18, 0);
    f.put(Part::Backpack,
          (torus(dog::kNeck + 0.015f, 0.055f, f.main, 16, 6) + stud.ring(10) +
           emblemNamed(f.emblemName, f.trim, f.trim).size(0.8f).turn(-42, 0, 0).at(0, -0.07f, dog::kNeck + 0.12f))
              .at(0, -0.02f, 0));
}

void sweater(Fitting& f) {
    // The field keeps z above -0.22, so the dog's rear stays bare; the trim ring is stood upright
    // at that same z to cover the edge.
    const Shape body = cut(ellipsoid(dog::kBody + 0.03f, f.main, 16), [](Vec3 p) { return p.z + 0.22f; });
    const Shape front = ellipsoid({0.25f, 0.26f, 0.2f}, f.main, 12).at(0, 0, 0.42f);
    f.put(Part::Chest,
          f.cloth(body) + f.cloth(front) + torus(0.345f, 0.035f, f.trim, 16, 5).turn(90, 0, 0).at(0, 0, -0.22f));
    f.put(Part::Backpack, torus(dog::kNeck - 0.01f, 0.045f, f.trim, 14, 5));
}

// Toys are modelled around their own origin and moved here to the mouth. As part of the head they
// follow its movements.
void carry(Fitting& f, const Shape& toy) {
    f.put(Part::Head, toy.at(0, -0.29f, 0.47f));
}

void ball(Fitting& f) {
    carry(f, (sphere(0.14f, f.main, 12) + torus(0.13f, 0.022f, f.trim, 14, 4).turn(30, 0, 30)).at(0, -0.05f, 0.06f));
}

void duck(Fitting& f) {
    const Shape head = sphere(0.085f, f.main, 10) +
                       ellipsoid({0.06f, 0.022f, 0.045f}, f.trim, 6).at(0.085f, -0.01f, 0) +
                       sphere(0.016f, kInk, 5).at(0.03f, 0.025f, 0.072f);
    carry(f, (ellipsoid({0.17f, 0.1f, 0.11f}, f.main, 10) + blade(0.15f, 0.1f, f.main).turn(0, 0, 50).at(-0.12f, 0, 0) +
              head.at(0.15f, 0.12f, 0.03f))
                 .at(0.04f, -0.05f, 0.06f));
}

void rope(Fitting& f) {
    // Half a rope, from the mouth's middle outwards; pair() adds the other half with its knot and
    // end piece.
    const Path half = curve({{0, 0, 0}, {0.2f, -0.02f, 0}, {0.3f, -0.16f, 0}}, 3);
    carry(f, (tube(half, 0.042f, f.main) + sphere(0.075f, f.trim, 8).at(half.back()) +
              cone(0.07f, 0.12f, f.main, 6, 0.03f).at(half.back()).at(0, -0.16f, 0))
                 .pair());
}

void bone(Fitting& f) {
    // Two knobs, 0.048 below and above the shaft, are mirrored to the other end.
    carry(f, rod({-0.27f, 0, 0}, {0.27f, 0, 0}, 0.05f, f.main, 8) +
                 sphere(0.068f, f.main, 8).at(0.28f, -0.048f, 0).row(2, {0, 0.096f, 0}).pair());
}

void biscuit(Fitting& f) {
    // Crumbs lie on the upper face at 0.025; the turn by 50 then tips that face forwards.
    const Shape crumb = sphere(0.02f, f.trim, 5).at(0, 0.025f, 0.085f);
    carry(f, (cylinder(0.16f, 0.05f, f.main, 14, 0.015f).at(0, -0.025f, 0) + crumb.ring(5))
                 .turn(50, 0, 0)
                 .at(0, -0.06f, 0.07f));
}

} // namespace

const Garments& dogwear() {
    static const Garments garments{{"collar", collar}, {"sweater", sweater}, {"ball", ball},      {"duck", duck},
                                   {"rope", rope},     {"bone", bone},       {"biscuit", biscuit}};
    return garments;
}

} // namespace blorvy::models::tailor
