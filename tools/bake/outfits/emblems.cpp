// The signs printed on shirts, hats and bags.
#include "bake/models/cast/face.h"
#include "bake/outfits/tailor.h"

#include <stdexcept>

namespace blorvy::models::tailor {
namespace {

Shape patch(const Outline& outline, Color color) {
    return extrude(outline, 0.035f, color, 0.006f);
}

// `z` lifts a mark clear of the one beneath it: the middle trim dot of `ball` stands 0.012 further
// forward, or the main disc would swallow it.
Shape dot(float x, float y, float radius, Color color, float z = 0) {
    return bump(radius, radius, 0.025f, color, 12).at(x, y, z);
}

Shape stroke(const Path& path, Color color) {
    return tube(path, 0.02f, color, 5);
}

Shape ball(Color main, Color trim) {
    return dot(0, 0, 0.11f, main) + dot(0, 0, 0.035f, trim, 0.012f) +
           dot(0, 0.08f, 0.024f, trim, 0.005f).ring(5, {0, 0, 1});
}

// `pair` adds the mirror image across x = 0. The wings go through it and the body does not, as the
// body already lies on the middle line.
Shape butterfly(Color main, Color trim) {
    return (dot(0.065f, 0.04f, 0.065f, main) + dot(0.05f, -0.05f, 0.047f, trim)).pair() +
           stroke({{0, -0.06f, 0.015f}, {0, 0.07f, 0.015f}}, kInk);
}

// The eye is on the +x side, so the fish looks to the left when seen from +z.
Shape fish(Color main, Color trim) {
    return bump(0.09f, 0.062f, 0.03f, main, 12).at(0.03f, 0, 0) +
           patch({{-0.04f, 0}, {-0.125f, 0.06f}, {-0.125f, -0.06f}}, trim) + dot(0.07f, 0.015f, 0.013f, kInk, 0.01f);
}

Shape dials(Color main, Color trim) {
    return patch(roundedRect(0.26f, 0.17f, 0.03f), main) + dot(-0.075f, 0.025f, 0.027f, kRed, 0.015f) +
           dot(0, 0.025f, 0.027f, kSun, 0.015f) + dot(0.075f, 0.025f, 0.027f, kGo, 0.015f) +
           stroke({{-0.07f, -0.04f, 0.015f}, {0.07f, -0.04f, 0.015f}}, trim);
}

} // namespace

// Names must match exactly, and an unknown one throws rather than leaving the garment blank. Only
// ball, butterfly, fish, dials, leaf and letter use `trim`; the others are all in `main`.
Shape emblemNamed(const std::string& name, Color main, Color trim) {
    if (name == "star") return patch(star(0.12f), main);
    if (name == "heart") return patch(heart(0.11f), main);
    if (name == "ball") return ball(main, trim);
    if (name == "butterfly") return butterfly(main, trim);
    if (name == "fish") return fish(main, trim);
    if (name == "dials") return dials(main, trim);
    if (name == "leaf")
        return (blade(0.27f, 0.16f, main).at(0, -0.125f, 0) + stroke({{0, -0.13f, 0.015f}, {0, 0.04f, 0.02f}}, trim))
            .turn(0, 0, 25);
    // At y = 0 the disc still reaches 0.072 to each side, so the lower corners of the triangle, at
    // 0.07, stay hidden inside it.
    if (name == "drop") return dot(0, -0.035f, 0.08f, main) + patch({{-0.07f, 0}, {0.07f, 0}, {0, 0.13f}}, main);
    if (name == "flake") return stroke({{0, 0, 0.005f}, {0, 0.105f, 0.005f}}, main).ring(6, {0, 0, 1});
    // `pair` binds to the second dot alone, which gives one puff in the middle and one on each
    // side.
    if (name == "cloud") return dot(0, 0.02f, 0.075f, main) + dot(0.078f, -0.012f, 0.052f, main).pair();
    if (name == "bolt")
        return patch(
            {{-0.04f, 0.13f}, {0.075f, -0.02f}, {0.005f, -0.02f}, {0.04f, -0.13f}, {-0.075f, 0.03f}, {-0.005f, 0.03f}},
            main);
    if (name == "letter")
        return patch(roundedRect(0.22f, 0.15f, 0.015f), main) +
               tube({{-0.1f, 0.06f, 0.018f}, {0, -0.015f, 0.02f}, {0.1f, 0.06f, 0.018f}}, 0.01f, trim, 4);
    // Seen from +z, +x is on the left.
    if (name == "one")
        return stroke({{0.045f, 0.05f, 0.005f}, {-0.01f, 0.09f, 0.005f}}, main) +
               stroke({{-0.01f, 0.09f, 0.005f}, {-0.01f, -0.09f, 0.005f}}, main);
    // Both strokes share the point (-0.055, 0.085), which closes the corner.
    if (name == "seven")
        return stroke({{0.055f, 0.085f, 0.005f}, {-0.055f, 0.085f, 0.005f}}, main) +
               stroke({{-0.055f, 0.085f, 0.005f}, {0.02f, -0.09f, 0.005f}}, main);
    throw std::runtime_error("\"" + name + "\" is no emblem");
}

} // namespace blorvy::models::tailor
