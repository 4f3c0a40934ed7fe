/*
 * Implements the operations on shapes, each of which copies the shape and changes the copy's
 * vertices, materials or indices. Most go through withVertices() or withMaterials(); the latter
 * joins the meshes again, since a Shape is meant to hold one mesh per material. Winding and
 * normals have to agree, so operations that mirror or invert a shape change both. Colours live in
 * the vertices, and a sheer one also marks its material as blended.
 */
#include "bake/models/builder/shape.h"

#include "bake/models/builder/rotation.h"

#include <algorithm>

namespace blorvy::models {
namespace {

// Takes the shape by value, so the caller's shape stays as it was. `change` sees each stored
// vertex once, however many triangles share it.
template <class Change>
Shape withVertices(Shape shape, Change change) {
    for (Mesh& mesh : shape.meshes)
        for (Vertex& vertex : mesh.vertices) change(vertex);
    return shape;
}

/// Meshes whose materials have become equal are merged.
template <class Change>
Shape withMaterials(Shape shape, Change change) {
    for (Mesh& mesh : shape.meshes) change(mesh.material);
    // Adding to an empty shape passes each mesh through operator+=, which does the merging.
    return Shape{} + shape;
}

// Only ever sets the flag: painting a sheer shape opaque again leaves it blended.
Shape blendedWhereSheer(Shape shape) {
    for (Mesh& mesh : shape.meshes)
        mesh.material.blended |=
            std::any_of(mesh.vertices.begin(), mesh.vertices.end(), [](const Vertex& v) { return v.color.a < 1; });
    return shape;
}

// Swapping two corners of each triangle turns its facing round. The normals are left to the
// caller.
Shape rewound(Shape shape) {
    for (Mesh& mesh : shape.meshes)
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    return shape;
}

Shape rotated(const Shape& shape, glm::quat rotation) {
    return withVertices(shape, [&](Vertex& v) {
        v.position = rotation * v.position;
        v.normal = rotation * v.normal;
    });
}

/// The normal after a map that takes the axes to x, y and z.
Vec3 mappedNormal(Vec3 normal, Vec3 x, Vec3 y, Vec3 z) {
    // Cross products of the mapped axes keep the normal at right angles to the surface, which
    // mapping it like a point would not. With a stretch of 2 in x, the normal (1, 1, 0) becomes
    // (1, 2, 0) before it is normalised. A map that flattens everything to a line gives zero, and
    // the old normal stays.
    const Vec3 mapped = normal.x * glm::cross(y, z) + normal.y * glm::cross(z, x) + normal.z * glm::cross(x, y);
    return glm::length(mapped) > 1e-12f ? glm::normalize(mapped) : normal;
}

// `firstIndex` is a place in `indices`, not a vertex number, and must be a multiple of 3.
Vec3 centreOf(const Mesh& mesh, std::size_t firstIndex) {
    Vec3 sum{0};
    for (std::size_t i = 0; i < 3; ++i) sum += mesh.vertices[mesh.indices[firstIndex + i]].position;
    return sum / 3.f;
}

} // namespace

Vec3 turned(Vec3 point, Vec3 degrees) {
    return fromDegrees(degrees) * point;
}

float scatter(int seed, float low, float high) {
    // Unsigned arithmetic wraps around by definition, so a seed gives the same bits on every
    // platform. Changing a constant here moves everything already scattered.
    std::uint32_t bits = std::uint32_t(seed) * 0x9E3779B9u + 0x7F4A7C15u;
    bits = (bits ^ bits >> 16) * 0x85EBCA6Bu;
    bits = (bits ^ bits >> 13) * 0xC2B2AE35u;
    // The top 24 bits are kept because a float holds that many exactly; the fraction stays below
    // 1.
    return low + (high - low) * float((bits ^ bits >> 16) >> 8) / float(1 << 24);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 ab = vertices[b].position - vertices[a].position, ac = vertices[c].position - vertices[a].position;
    const Vec3 facing = glm::cross(ab, ac);
    // The limit grows with the square of the longest edge measured, so it judges the triangle's
    // form and not its size: tiny triangles stay and slivers go.
    if (glm::length(facing) <= 1e-5f * std::max(glm::dot(ab, ab), glm::dot(ac, ac))) return;
    // Corners (0, 0, 0), (1, 0, 0), (0, 1, 0) face +z; if their normals point to -z the dot
    // product is negative and b and c change places.
    if (glm::dot(facing, vertices[a].normal + vertices[b].normal + vertices[c].normal) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

Shape& Shape::operator+=(const Shape& other) {
    // Adding a shape to itself needs a copy, as the loop would otherwise insert a vector's
    // elements into that same vector.
    if (&other == this) return *this += Shape(other);
    for (const Mesh& mesh : other.meshes) {
        const auto same =
            std::find_if(meshes.begin(), meshes.end(), [&](const Mesh& m) { return m.material == mesh.material; });
        if (same == meshes.end()) {
            meshes.push_back(mesh);
            continue;
        }
        // Taken before the insertion: with 4 vertices already there, the added mesh's index 0
        // becomes 4.
        const auto base = std::uint32_t(same->vertices.size());
        same->vertices.insert(same->vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        for (std::uint32_t index : mesh.indices) same->indices.push_back(base + index);
    }
    return *this;
}

Shape Shape::at(Vec3 offset) const {
    return withVertices(*this, [&](Vertex& v) { v.position += offset; });
}

Shape Shape::turn(Vec3 degrees) const {
    return rotated(*this, fromDegrees(degrees));
}

Shape Shape::size(Vec3 factors) const {
    // An odd number of negative factors mirrors the shape. The cross products in mappedNormal()
    // then point inward, so the normal is negated first, and the triangles are rewound to match.
    // For (-1, 1, 1) a normal (1, 0, 0) ends as (-1, 0, 0).
    const bool mirrors = factors.x * factors.y * factors.z < 0;
    Shape sized = withVertices(*this, [&](Vertex& v) {
        v.position *= factors;
        v.normal =
            mappedNormal(mirrors ? -v.normal : v.normal, {factors.x, 0, 0}, {0, factors.y, 0}, {0, 0, factors.z});
    });
    return mirrors ? rewound(std::move(sized)) : sized;
}

Shape Shape::aim(Vec3 direction) const {
    // A zero direction cannot be normalised, so the shape stays upright.
    if (glm::length(direction) == 0) return *this;
    return rotated(*this, glm::quat(Vec3(0, 1, 0), glm::normalize(direction)));
}

Shape Shape::row(int count, Vec3 step) const {
    Shape all;
    // The first copy stays in place, and a count of zero gives an empty shape.
    for (int i = 0; i < count; ++i) all += at(step * float(i));
    return all;
}

Shape Shape::ring(int count, Vec3 axis) const {
    Shape all;
    // Four copies stand at 0, 90, 180 and 270 degrees; the full turn is left out because it would
    // repeat the first.
    for (int i = 0; i < count; ++i)
        all += rotated(*this, glm::angleAxis(2 * kPi * float(i) / float(count), glm::normalize(axis)));
    return all;
}

Shape Shape::deform(const std::function<Vec3(Vec3)>& move) const {
    return withVertices(*this, [&](Vertex& v) {
        const auto slope = [&](Vec3 axis) {
            // Measures how `move` changes around the point, over a distance of 0.01, hence the
            // factor 100. `move` is called seven times per vertex and should be smooth at that
            // scale.
            return (move(v.position + axis * 0.005f) - move(v.position - axis * 0.005f)) * 100.f;
        };
        // Must come before the position changes, since the slopes are taken at the old one.
        v.normal = mappedNormal(v.normal, slope({1, 0, 0}), slope({0, 1, 0}), slope({0, 0, 1}));
        v.position = move(v.position);
    });
}

Shape Shape::onto(Vec3 radii) const {
    return deform([&](Vec3 p) {
        // The x and y radii must not be zero. With radii (2, 2, 1) the point (1, 0, 0) gives 1 -
        // 0.25 and moves to z = 0.87. Points beyond the ellipsoid's outline are clamped and keep
        // their z.
        const Vec2 across = Vec2(p) / Vec2(radii);
        return p + Vec3(0, 0, radii.z * std::sqrt(std::max(0.f, 1 - glm::dot(across, across))));
    });
}

Shape Shape::insideOut() const {
    return rewound(withVertices(*this, [](Vertex& v) { v.normal = -v.normal; }));
}

Shape Shape::keep(const std::function<bool(Vec3)>& test) const {
    Shape kept = *this;
    for (Mesh& mesh : kept.meshes) {
        std::vector<std::uint32_t> indices;
        // Only indices are dropped. The vertices stay, so the remaining indices need no
        // renumbering.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
            if (test(centreOf(mesh, i)))
                indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
        mesh.indices = std::move(indices);
    }
    return kept;
}

Shape Shape::color(Color color) const {
    return paint([&](Vec3) { return color; });
}

Shape Shape::gradient(Color low, Color high, Vec3 axis) const {
    float least = INFINITY, most = -INFINITY;
    for (const Mesh& mesh : meshes)
        for (const Vertex& v : mesh.vertices) {
            least = std::min(least, glm::dot(v.position, axis));
            most = std::max(most, glm::dot(v.position, axis));
        }
    // With heights from 1 to 3, a point at 2 gets an even mix of 0.5. The lower bound on the
    // divisor gives a shape without extent the `low` colour instead of dividing by zero.
    return paint([&](Vec3 p) { return low.mix(high, (glm::dot(p, axis) - least) / std::max(most - least, 1e-6f)); });
}

Shape Shape::paint(const std::function<Color(Vec3)>& colorAt) const {
    return blendedWhereSheer(withVertices(*this, [&](Vertex& v) { v.color = colorAt(v.position); }));
}

Shape Shape::patches(const std::function<Color(Vec3)>& colorAt) const {
    Shape patched;
    for (const Mesh& mesh : meshes) {
        // Each corner gets a vertex of its own, since a shared vertex could not hold the colours
        // of two triangles. A square of 4 vertices and 6 indices ends with 6 vertices.
        Mesh split{mesh.material, {}, {}};
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
            split.indices.push_back(std::uint32_t(i));
            split.vertices.push_back(mesh.vertices[mesh.indices[i]]);
            // i - i % 3 is the triangle's first index: 7 gives 6. The centre comes from the
            // untouched source mesh.
            split.vertices.back().color = colorAt(centreOf(mesh, i - i % 3));
        }
        patched.meshes.push_back(std::move(split));
    }
    return blendedWhereSheer(std::move(patched));
}

Shape Shape::textured(const std::string& picture) const {
    return withMaterials(*this, [&](Material& m) { m.texture = picture; });
}

Shape Shape::uv(float left, float top, float width, float height) const {
    // Applies to the present coordinates, so repeated calls nest: with (0.5, 0, 0.5, 1) a u of 0.2
    // becomes 0.6.
    return withVertices(*this, [&](Vertex& v) { v.uv = Vec2(left, top) + v.uv * Vec2(width, height); });
}

Shape Shape::slot(const std::string& name, Color tint) const {
    return withMaterials(*this, [&](Material& m) {
        // The name takes part in comparing materials, which keeps this mesh apart from others that
        // look the same. Meshes within the shape that now match are merged.
        m.name = name;
        m.tint = tint;
        m.blended |= tint.a < 1;
    });
}

Shape Shape::unlit() const {
    return withMaterials(*this, [](Material& m) { m.unlit = true; });
}

Shape Shape::blended() const {
    return withMaterials(*this, [](Material& m) { m.blended = true; });
}

Shape Shape::twoSided() const {
    return withMaterials(*this, [](Material& m) { m.twoSided = true; });
}

int Shape::triangles() const {
    int count = 0;
    for (const Mesh& mesh : meshes) count += int(mesh.indices.size() / 3);
    return count;
}

} // namespace blorvy::models
