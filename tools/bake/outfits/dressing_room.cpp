/*
 * Dresses a figure and draws small pictures of it with its own software renderer. TakeOnClothes()
 * changes the figure that the DressingRoom keeps, so it has to run before the Screenshot() that
 * should show the clothes. For a picture, gather() flattens the node tree into one shape for the
 * chosen view, project() moves it into pixels and lights it, and a Canvas draws the triangles at
 * twice the size and halves the result.
 */
#include "bake/outfits/dressing_room.h"

#include "bake/models/cast/dog.h"
#include "bake/models/cast/pux.h"
#include "bake/outfits/tailor.h"
#include "bake/pictures/pictures.h"

#include <algorithm>

namespace blorvy::bake {
namespace {

using namespace models;
using View = DressingRoom::View;

constexpr int kPixels = 120 * kPictureScale, kSamples = 2, kCanvas = kPixels * kSamples;
/// Of the picture's side; the rest is margin.
constexpr float kFilled = 0.94f;

bool isMount(const Node& node) {
    return node.name.starts_with("mount") || node.name.starts_with("dog_mount");
}

/// Icons are drawn without pictures: the mouth becomes a smile, and the coat's swatches their colours.
Shape untextured(const Node& node) {
    if (node.name == "speakingmouth")
        return tube(arc(0.11f, 215, 325, 6), 0.017f, kInk, 5).at(0, -0.15f, 0.004f).onto(pux::kHead);
    constexpr Color kFur[] = {0xE8A25A, 0x9A5B32, 0xFFF3DC};
    Shape shape = node.shape;
    // Above v = 0.8 three swatches lie side by side, so u = 0.5 gives the second colour; u = 1
    // would give 3 and is clamped to 2. Elsewhere the first colour is used.
    for (Mesh& mesh : shape.meshes)
        if (!mesh.material.texture.empty())
            for (Vertex& v : mesh.vertices) v.color = kFur[v.uv.y > 0.8f ? std::clamp(int(v.uv.x * 3), 0, 2) : 0];
    return shape;
}

/// All that the view shows at and below the node, in its parent's space.
Shape gather(const Node& node, View view, bool inHead = false) {
    if (node.startsHidden || node.name.ends_with("shadow")) return {};
    inHead = inHead || node.name == "head" || node.name == "dog_head";
    // A node that is not shown here still has its children visited, unlike a hidden one, whose
    // whole branch is dropped.
    const bool shown = view == View::Figure || (view == View::Head ? inHead : isMount(node));
    Shape all = shown ? untextured(node) : Shape{};
    Vec3 rotation = node.rotation;
    if (view == View::Garment) {
        // Laid out as in a shop window: sleeves spread, and a straight waist where no shirt hides it.
        if (node.name.starts_with("arm_")) rotation.z *= 2.1f;
        // The larger of the two fields keeps a point that passes either one: the part above 0.1
        // goes, except what lies behind z = -0.3.
        if (node.name == "mount4") all = tailor::cut(all, [](Vec3 p) { return std::max(0.1f - p.y, -0.3f - p.z); });
    }
    for (const Node& child : node.children) all += gather(child, view, inHead);
    return all.size(node.scale).turn(rotation).at(node.position);
}

/// Puts the vertices in pixels, y down and z towards the eye, and lights them.
void project(Shape& shape) {
    Vec2 low(1e9f), high(-1e9f);
    for (const Mesh& mesh : shape.meshes)
        for (const std::uint32_t index : mesh.indices) {
            low = glm::min(low, Vec2(mesh.vertices[index].position));
            high = glm::max(high, Vec2(mesh.vertices[index].position));
        }
    const float scale = kCanvas * kFilled / std::max(high.x - low.x, high.y - low.y);
    const Vec3 sun = glm::normalize(Vec3(0.4f, 0.65f, 0.65f));
    for (Mesh& mesh : shape.meshes)
        for (Vertex& v : mesh.vertices) {
            // x is flipped along with y, which keeps the winding as it was; draw() needs that to
            // tell the back of glass from its front. z is not scaled, since depths are only
            // compared.
            v.position = Vec3(Vec2(kCanvas / 2.f) - (Vec2(v.position) - (low + high) / 2.f) * scale, v.position.z);
            if (!mesh.material.unlit)
                v.color = v.color.darker(0.34f * (1 - ramp(glm::dot(v.normal, sun), -0.6f, 0.85f)));
        }
}

struct Canvas {
    /// Multiplied by their opacity.
    std::vector<Color> colors = std::vector<Color>(kCanvas * kCanvas, Color(0, 0, 0, 0));
    std::vector<float> depths = std::vector<float>(kCanvas * kCanvas, -1e9f);

    void draw(const Vertex& a, const Vertex& b, const Vertex& c, bool isGlass) {
        const Vec3 p = a.position, q = b.position, r = c.position;
        const float area = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        // Zero area would divide by zero below. The backs of glass are skipped, but opaque
        // triangles are drawn from both sides.
        if (area == 0 || (isGlass && area < 0)) return;
        const Vec3 low = glm::min(p, glm::min(q, r)), high = glm::max(p, glm::max(q, r));
        for (int y = std::max(0, int(low.y)); y <= std::min(kCanvas - 1, int(high.y)); ++y)
            for (int x = std::max(0, int(low.x)); x <= std::min(kCanvas - 1, int(high.x)); ++x) {
                const float dx = x + 0.5f - p.x, dy = y + 0.5f - p.y;
                // Weights of b and c; the signed area makes them positive inside for either
                // winding. For corners (0, 0), (4, 0), (0, 4) the point (1.5, 0.5) gives v =
                // 0.375, w = 0.125 and u = 0.5.
                const float v = (dx * (r.y - p.y) - dy * (r.x - p.x)) / area;
                const float w = (dy * (q.x - p.x) - dx * (q.y - p.y)) / area;
                const float u = 1 - v - w, depth = u * p.z + v * q.z + w * r.z;
                const int at = y * kCanvas + x;
                if (u < 0 || v < 0 || w < 0 || depth <= depths[at]) continue;
                const auto blend = [&](float Color::*part) {
                    return u * a.color.*part + v * b.color.*part + w * c.color.*part;
                };
                // Opacity comes from the first vertex alone. Glass leaves the depth as it was, so
                // it hides nothing drawn after it.
                colors[at] = colors[at].mix({blend(&Color::r), blend(&Color::g), blend(&Color::b), 1}, a.color.a);
                if (!isGlass) depths[at] = depth;
            }
    }

    Raster shrunk() const {
        Raster raster{kPixels, kPixels, {}};
        raster.pixels.reserve(kPixels * kPixels * 4);
        for (int y = 0; y < kCanvas; y += kSamples)
            for (int x = 0; x < kCanvas; x += kSamples) {
                const Color* top = &colors[y * kCanvas + x];
                // Takes two by two samples, so it holds only while kSamples is 2. The mean is
                // still multiplied by opacity, and the division below undoes that: two white
                // samples of four give 0.5 / 0.5, full white at half opacity.
                const Color mean = top[0].mix(top[1], 0.5f).mix(top[kCanvas].mix(top[kCanvas + 1], 0.5f), 0.5f);
                // 52 levels of each colour look smooth at this size, and pack to half the bytes.
                for (const float part : {mean.r, mean.g, mean.b})
                    raster.pixels.push_back(mean.a > 0 ? uint8_t(std::min(51, int(part / mean.a * 51 + 0.5f)) * 5) : 0);
                raster.pixels.push_back(uint8_t(mean.a * 255 + 0.5f));
            }
        return raster;
    }
};

} // namespace

DressingRoom::DressingRoom(const std::string& figurePath)
    : mFigure(build(figurePath)), mIsDog(figurePath == dog::kModel) {}

void DressingRoom::TakeOnClothes(const Model& outfit) {
    if (!mIsDog) return pux::dress(mFigure, outfit);
    // Keeps the name from its last underscore on, so a part ending in _mount4 goes to dog_mount4.
    // A name without an underscore makes substr() throw.
    for (const Node& part : outfit.root.children) mFigure["dog" + part.name.substr(part.name.rfind('_'))] += part.shape;
}

Raster DressingRoom::Screenshot(View view) const {
    const float turn = view == View::Back ? 215 : mIsDog && view == View::Figure ? 50 : view == View::Head ? 26 : 18;
    Shape shape = gather(mFigure.root, view).turn(0, turn, 0).turn(view == View::Figure ? 6 : 11, 0, 0);
    project(shape);
    Canvas canvas;
    // Opaque triangles go first, so that glass blends over finished colours and is hidden by what
    // stands before it.
    for (const bool glass : {false, true})
        for (const Mesh& mesh : shape.meshes)
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                const Vertex& first = mesh.vertices[mesh.indices[i]];
                if ((first.color.a < 1) != glass) continue;
                canvas.draw(first, mesh.vertices[mesh.indices[i + 1]], mesh.vertices[mesh.indices[i + 2]], glass);
            }
    return canvas.shrunk();
}

} // namespace blorvy::bake
