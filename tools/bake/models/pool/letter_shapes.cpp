// The raised letters of the tests, cut from the reading font. Each is centred, faces -z and takes its colour from a
// picture that the game gives it.
#include "bake/bake.h"
#include "bake/interface/reading_font.h"
#include "bake/models/builder/model.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <set>

namespace blorvy::models::pool {
namespace {

constexpr float kCapitalEm = 1.15f, kLowerCaseEm = 1.2f, kDepth = 0.09f;
constexpr Color kWall = 0x8F8FA8;

// Returns the closed outlines of one letter, centred on its ink, with y upwards and curves already
// broken into straight pieces. The last point is not joined to the first; letterShape does that.
std::vector<Outline> contoursOf(char letter, float em) {
    constexpr double kSize = 200;
    // Cairo needs a surface to make a context, but nothing is painted here. Only the path is used,
    // so one pixel is enough.
    const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> sheet(
        cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, void (*)(cairo_t*)> pen(cairo_create(sheet.get()), cairo_destroy);
    cairo_font_face_t* face = bake::readingFace(true);
    if (!face) throw bake::Error("Andika is not installed: install the package fonts-sil-andika");
    cairo_set_font_face(pen.get(), face);
    cairo_set_font_size(pen.get(), kSize);
    // The tolerance is measured at a size of 200, so curves stray by at most 1/400 of an em after
    // scaling.
    cairo_set_tolerance(pen.get(), 0.5);
    const char text[] = {letter, 0};
    cairo_text_extents_t ink;
    cairo_text_extents(pen.get(), text, &ink);
    // Bearings run from the pen's origin to the ink's upper left corner. With an x bearing of 10
    // and a width of 100 the pen starts at -60, and the ink covers -50 to 50.
    cairo_move_to(pen.get(), -ink.x_bearing - ink.width / 2, -ink.y_bearing - ink.height / 2);
    cairo_text_path(pen.get(), text);

    const std::unique_ptr<cairo_path_t, void (*)(cairo_path_t*)> path(cairo_copy_path_flat(pen.get()),
                                                                      cairo_path_destroy);
    std::vector<Outline> contours;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        // A closing element has no point after its header, so reading one would run into the next
        // element.
        if (path->data[i].header.type == CAIRO_PATH_CLOSE_PATH) continue;
        if (path->data[i].header.type == CAIRO_PATH_MOVE_TO) contours.emplace_back();
        // Cairo's y points down and the model's points up, hence the minus sign.
        contours.back().push_back(Vec2(path->data[i + 1].point.x, -path->data[i + 1].point.y) * (em / float(kSize)));
    }
    return contours;
}

void addQuad(Mesh& mesh, std::initializer_list<Vec3> corners, Color color) {
    const auto first = std::uint32_t(mesh.vertices.size());
    for (const Vec3 corner : corners)
        mesh.vertices.push_back({corner, {0, 0, -1}, color, {0.5f, 0.5f - 0.8f * corner.y}});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

/// Cuts the letter into level strips at every corner, which copes with holes and with strokes that overlap.
Shape letterShape(char letter, float em) {
    Mesh mesh;
    std::vector<std::pair<Vec2, Vec2>> edges;
    std::set<float> levels;
    for (const Outline& contour : contoursOf(letter, em))
        for (size_t i = 0; i < contour.size(); ++i) {
            const Vec2 from = contour[i], to = contour[(i + 1) % contour.size()];
            edges.emplace_back(from, to);
            // Every corner is the start of one edge, so this collects the heights of all corners.
            // No edge can then begin or end inside a strip.
            levels.insert(from.y);
            addQuad(mesh, {{from, 0}, {to, 0}, {to, -kDepth}, {from, -kDepth}}, kWall);
        }

    for (auto level = levels.begin(); level != levels.end() && std::next(level) != levels.end(); ++level) {
        const float low = *level, high = *std::next(level);
        struct Crossing {
            float atLow, atHigh;
            int winding;
        };
        std::vector<Crossing> crossings;
        for (const auto& edge : edges) {
            const Vec2 from = edge.first, to = edge.second;
            // Keeps just the edges that cross the whole strip. Level edges drop out here too,
            // which keeps xAt from dividing by zero.
            if (std::min(from.y, to.y) > low || std::max(from.y, to.y) < high) continue;
            const auto xAt = [&](float y) { return glm::mix(from.x, to.x, (y - from.y) / (to.y - from.y)); };
            crossings.push_back({xAt(low), xAt(high), to.y > from.y ? 1 : -1});
        }
        // Edges may meet at the top or bottom of a strip, so they are ordered by their middle,
        // where they are still apart.
        std::ranges::sort(crossings, {}, [](const Crossing& crossing) { return crossing.atLow + crossing.atHigh; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Zero means outside the letter. Across the middle of an "o" the sum runs 1, 0, 1, 0,
            // which leaves the hole open. Overlapping strokes run 1, 2, 1, 0 and are filled once
            // without a gap.
            if ((winding += crossings[i].winding) == 0) continue;
            const Crossing &left = crossings[i], &right = crossings[i + 1];
            addQuad(mesh,
                    {{left.atLow, low, -kDepth},
                     {left.atHigh, high, -kDepth},
                     {right.atHigh, high, -kDepth},
                     {right.atLow, low, -kDepth}},
                    kWhite);
        }
    }
    Shape shape;
    shape.meshes.push_back(std::move(mesh));
    return shape.at(0, -0.04f, 0).slot("paint").unlit().twoSided();
}

} // namespace

BLORVY_MODELS {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // Declared inside the loop and captured by value, so each model keeps its own letter.
        const char capital = char(letter - 'a' + 'A');
        define(std::string("uppercaseletters/") + capital, [=](Model& m) { m += letterShape(capital, kCapitalEm); });
        define(std::string("lowercaseletters/") + letter, [=](Model& m) { m += letterShape(letter, kLowerCaseEm); });
    }
}

} // namespace blorvy::models::pool
