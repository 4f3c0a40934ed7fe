/*
 * Builds an outfit's meshes from a line of text. sew splits the recipe at commas, and addGarment
 * reads each piece into a Fitting, finds the garment's function in a table and calls it with that
 * Fitting, whose reference leads back to the one Model being filled. Patterns are geometry, not
 * textures: cloth cuts the dyed shape into coloured bands or lays small round caps on it. The
 * bands and slices rest on cut, which clips triangles where a field changes sign.
 */
#include "bake/outfits/tailor.h"

#include "bake/models/cast/dog.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace blorvy::models::tailor {
namespace {

// addGarment looks a word up among the patterns first, so a colour here must not share its word
// with one of kPatterns.
const std::map<std::string, Color> kColors{
    {"ink", 0x39335E},   {"paper", kPaper},    {"white", kWhite},    {"red", kRed},      {"blue", kBlue},
    {"navy", 0x3C4A9E},  {"green", kGo},       {"forest", 0x2E8B57}, {"lime", 0xA6DE4F}, {"sun", kSun},
    {"coral", kCoral},   {"violet", kViolet},  {"pink", kPink},      {"rose", 0xFFB8D6}, {"wood", kWood},
    {"brown", 0x8F5A34}, {"sky", kSky},        {"water", kWater},    {"sand", kSand},    {"stone", kStone},
    {"gray", 0x7C82A0},  {"orange", 0xFF9430}, {"teal", 0x1FB5A8},   {"ice", 0xCDEFFF}};

// Plain has no word, since it is what a Fitting has when the recipe names no pattern.
const std::map<std::string, Pattern> kPatterns{{"stripes", Pattern::Stripes},
                                               {"wild", Pattern::Wild},
                                               {"pinstripes", Pattern::Pinstripes},
                                               {"dots", Pattern::Dots},
                                               {"spots", Pattern::Spots}};

Color colorNamed(const std::string& word) {
    const auto found = kColors.find(word);
    if (found == kColors.end()) throw std::runtime_error("\"" + word + "\" is no colour");
    return found->second;
}

// Goes from `a` at t = 0 to `b` at t = 1. Blending two unit normals gives a shorter one, hence the
// normalize. The picture coordinates are those of `a`, not a blend; sew sets them all to zero in
// the end.
Vertex between(const Vertex& a, const Vertex& b, float t) {
    return {a.position + (b.position - a.position) * t, glm::normalize(a.normal + (b.normal - a.normal) * t),
            a.color.mix(b.color, t), a.uv};
}

// Adding a vertex can move the whole array, so callers keep indices across this call, not
// references.
std::uint32_t append(Mesh& mesh, const Vertex& vertex) {
    mesh.vertices.push_back(vertex);
    return std::uint32_t(mesh.vertices.size() - 1);
}

// Numbers the vertices anew in the order of their first use: indices 5 2 5 7 become 0 1 0 2, and
// the old vertices 5, 2 and 7 remain.
void dropUnusedVertices(Mesh& mesh) {
    std::map<std::uint32_t, std::uint32_t> moved;
    std::vector<Vertex> used;
    for (std::uint32_t& index : mesh.indices) {
        const auto [place, isNew] = moved.try_emplace(index, std::uint32_t(used.size()));
        if (isNew) used.push_back(mesh.vertices[index]);
        index = place->second;
    }
    mesh.vertices = std::move(used);
}

/// Bands across `measure`, of which `share` has the second colour.
Shape banded(const Shape& shape, Color second, float period, float share, const std::function<float(Vec3)>& measure) {
    Shape bands;
    const auto band = [&](float from, float to) {
        return cut(cut(shape, [&](Vec3 p) { return measure(p) - from; }), [&](Vec3 p) { return to - measure(p); });
    };
    // Only what lies in a band is kept, so `measure` has to stay within -0.7 and 0.9 over the
    // whole shape. With a period of 0.14 and a share of 0.5, the first band runs from -0.7 to
    // -0.63 in the second colour, the next to -0.56 in the shape's own.
    for (float from = -0.7f; from < 0.9f; from += period) {
        const float change = from + period * share;
        bands += band(from, change).color(second) + band(change, from + period);
    }
    return bands;
}

Shape spotted(const Shape& shape, Color color, float radius) {
    std::vector<Vertex> places;
    // Spots can sit only on vertices, so the finer copy offers more places. The shape that is
    // returned keeps its own triangles.
    for (const Mesh& mesh : finer(shape).meshes)
        places.insert(places.end(), mesh.vertices.begin(), mesh.vertices.end());
    float reach = 0;
    for (const Vertex& place : places) reach = std::max(reach, std::abs(place.position.x));
    // A spot on a sleeve must be small enough to lie on it.
    radius = std::min(radius, reach * 0.42f);

    Shape all = shape;
    Path taken;
    for (int draw = 0; draw < int(places.size()); ++draw) {
        // The limit lies half below the count so that even the limit itself truncates to a valid
        // index: with 10 places, 9.5 becomes 9.
        const Vertex& place = places[size_t(scatter(draw, 0, float(places.size()) - 0.5f))];
        const auto isNear = [&](Vec3 other) { return glm::distance(other, place.position) < radius * 3.4f; };
        // Skips surfaces that face nearly straight up or down, and keeps centres 3.4 radii apart,
        // about 0.163 for a radius of 0.048. A place drawn twice fails the same test.
        if (std::abs(place.normal.y) > 0.85f || std::any_of(taken.begin(), taken.end(), isNear)) continue;
        taken.push_back(place.position);
        // `sag` is how far a round surface of radius `reach` falls away at the spot's rim. For a
        // size of 0.04 and a reach of 0.2 it is 0.004, which brings the rim down to 0 while the
        // middle stands at 0.016.
        const float size = radius * scatter(draw + 7, 0.8f, 1.1f), sag = size * size / (2 * reach);
        all += lathe({{size, 0.004f - sag}, {0, 0.016f}}, color, 9).aim(place.normal).at(place.position);
    }
    return all;
}

// The Fitting is a copy to fill in, but its outfit is a reference, so the shapes reach the
// caller's model. After the garment, "red dots white navy" gives main red, white dots, trim navy
// and accent paper.
void addGarment(Fitting fitting, const std::string& words) {
    std::istringstream stream(words);
    std::string garment;
    stream >> garment;
    if (const size_t colon = garment.find(':'); colon != std::string::npos) {
        fitting.emblemName = garment.substr(colon + 1);
        garment.erase(colon);
    }
    std::vector<Color> colors;
    for (std::string word; stream >> word;) {
        const auto pattern = kPatterns.find(word);
        if (pattern == kPatterns.end()) {
            colors.push_back(colorNamed(word));
        } else {
            // A pattern takes the next word as its own colour, which does not count as main, trim
            // or accent. If no word follows, `word` still holds the pattern's name and colorNamed
            // throws.
            stream >> word;
            fitting.pattern = pattern->second;
            fitting.patternColor = colorNamed(word);
        }
    }
    if (colors.empty()) throw std::runtime_error("\"" + garment + "\" has no colour");
    fitting.main = colors[0];
    fitting.trim = colors.size() > 1 ? colors[1] : colors[0].darker();
    fitting.accent = colors.size() > 2 ? colors[2] : kPaper;
    // Headwear is searched first and serves both wearers, so a name on two racks means the
    // headwear.
    for (const Garments* rack : {&headwear(), fitting.forDog ? &dogwear() : &bodywear()})
        if (const auto found = rack->find(garment); found != rack->end()) return found->second(fitting);
    throw std::runtime_error("\"" + garment + "\" is no garment");
}

} // namespace

void Fitting::put(Part part, const Shape& shape) {
    if (!forDog) {
        pux::wear(outfit, name, part) += shape;
        return;
    }
    // Parts other than head and chest share "_mount2", so both halves of a pair land there on a
    // dog. A node that an earlier garment made is used again, and the shapes add up.
    const std::string node = name + (part == Part::Head ? "_mount0" : part == Part::Chest ? "_mount1" : "_mount2");
    (outfit.root.find(node) ? outfit[node] : outfit.child(node)) += shape;
}

void Fitting::putPair(Part left, Part right, const Shape& shape) {
    // The shape is modelled for the right side; the left one is its mirror image in x.
    put(left, shape.size(-1, 1, 1));
    put(right, shape);
}

void Fitting::putOnHead(const Shape& shape) {
    put(Part::Head, forDog ? shape.size(dog::kHead / pux::kHead) : shape);
}

Shape Fitting::cloth(const Shape& shape) const {
    const Shape dyed = shape.color(main);
    switch (pattern) {
    case Pattern::Plain: break;
    // The bands follow the length of the body, which is z for the dog and y otherwise.
    case Pattern::Stripes: return banded(dyed, patternColor, 0.14f, 0.5f, [&](Vec3 p) { return forDog ? p.z : p.y; });
    case Pattern::Wild:
        // Lines of equal measure form a V: at x = 0.2 a band lies 0.06 higher than in the middle.
        return banded(dyed, patternColor, 0.15f, 0.36f, [](Vec3 p) { return p.y - 0.3f * std::abs(p.x); });
    case Pattern::Pinstripes: return banded(dyed, patternColor, 0.12f, 0.2f, [](Vec3 p) { return p.x - 0.008f; });
    case Pattern::Dots: return spotted(dyed, patternColor, 0.048f);
    case Pattern::Spots: return spotted(dyed, patternColor, 0.082f);
    }
    return dyed;
}

Shape Fitting::emblem() const {
    return emblemNamed(emblemName, main, trim);
}

Model sew(const std::string& name, const std::string& recipe, bool forDog) {
    Model outfit;
    std::istringstream garments(recipe);
    // Garments are added in the recipe's order. An empty piece between two commas throws, as it
    // has no colour; an empty recipe gives an empty outfit.
    for (std::string garment; std::getline(garments, garment, ',');) addGarment({outfit, name, forDog}, garment);
    // No garment has a picture; without picture coordinates its file is smaller.
    for (Node& part : outfit.root.children) part.shape = part.shape.uv(0, 0, 0, 0);
    return outfit;
}

Shape cut(const Shape& shape, const std::function<float(Vec3)>& field) {
    Shape kept = shape;
    for (Mesh& mesh : kept.meshes) {
        std::vector<float> values;
        for (const Vertex& vertex : mesh.vertices) values.push_back(field(vertex.position));
        // The old list is moved out because addTriangle fills the mesh's list anew while this one
        // is being read. It names only old vertices, so `values` needs no entry for those appended
        // below.
        const std::vector<std::uint32_t> indices = std::move(mesh.indices);
        mesh.indices.clear();
        for (size_t first = 0; first < indices.size(); first += 3) {
            // Walking round the edges keeps the winding. The polygon gets no corners, three, or
            // four when just one corner is cut off.
            std::vector<std::uint32_t> polygon;
            for (size_t corner = 0; corner < 3; ++corner) {
                const std::uint32_t a = indices[first + corner], b = indices[first + (corner + 1) % 3];
                if (values[a] >= 0) polygon.push_back(a);
                if ((values[a] >= 0) == (values[b] >= 0)) continue;
                // The signs differ here, so the divisor is not zero. Values of 3 and -1 give 0.75,
                // three quarters of the way to `b`.
                const float t = values[a] / (values[a] - values[b]);
                polygon.push_back(append(mesh, between(mesh.vertices[a], mesh.vertices[b], t)));
            }
            // A fan from the first corner: four corners make the triangles 0 1 2 and 0 2 3.
            for (size_t i = 2; i < polygon.size(); ++i) mesh.addTriangle(polygon[0], polygon[i - 1], polygon[i]);
        }
        dropUnusedVertices(mesh);
    }
    std::erase_if(kept.meshes, [](const Mesh& mesh) { return mesh.indices.empty(); });
    return kept;
}

Shape slice(const Shape& shape, float low, float high) {
    return cut(cut(shape, [&](Vec3 p) { return p.y - low; }), [&](Vec3 p) { return high - p.y; });
}

Shape finer(const Shape& shape) {
    Shape fine = shape;
    for (Mesh& mesh : fine.meshes) {
        const std::vector<std::uint32_t> indices = std::move(mesh.indices);
        mesh.indices.clear();
        const auto middle = [&](std::uint32_t a, std::uint32_t b) {
            return append(mesh, between(mesh.vertices[a], mesh.vertices[b], 0.5f));
        };
        for (size_t first = 0; first < indices.size(); first += 3) {
            const std::uint32_t a = indices[first], b = indices[first + 1], c = indices[first + 2];
            // The new vertices lie on the straight edges, so the outline does not change; cut
            // merely gets more points at which to test its field.
            const std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the middle one, each wound like the old triangle.
            mesh.indices.insert(mesh.indices.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
    }
    return fine;
}

Shape blade(float length, float width, Color color) {
    // For a length of 1 and a width of 0.4 the radius grows to 0.2 at height 0.45 and returns to 0
    // at the tip. The last scaling leaves a thickness of 0.14.
    const float r = width / 2;
    return lathe({{0, 0}, {r * 0.7f, length * 0.18f}, {r, length * 0.45f}, {r * 0.72f, length * 0.76f}, {0, length}},
                 color, 6)
        .size(1, 1, 0.35f);
}

} // namespace blorvy::models::tailor
