#pragma once

#include "bake/models/builder/color.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

/// Geometry in game space: x right, y up, z forward (away from a camera that is not turned). Angles are degrees:
/// +x tips the top forward, +y turns right, +z lifts the right side; they apply in the order z, x, y.
namespace blorvy::models {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Outline = std::vector<Vec2>;
using Path = std::vector<Vec3>;

inline constexpr float kPi = 3.14159265358979f;
inline float sinDeg(float degrees) {
    return std::sin(degrees * kPi / 180);
}
inline float cosDeg(float degrees) {
    return std::cos(degrees * kPi / 180);
}
Vec3 turned(Vec3 point, Vec3 degrees);
/// A fixed number in [low, high) for each seed: scatters things the same way in every bake.
float scatter(int seed, float low = 0, float high = 1);

struct Material {
    std::string name;
    std::string texture; ///< Logical picture path.
    Color tint;
    bool blended = false, twoSided = false, unlit = false;

    bool operator==(const Material&) const = default;
};

struct Vertex {
    Vec3 position{0}, normal{0, 1, 0};
    Color color;
    Vec2 uv{0};
};

/// The triangles of one material; cross(b - a, c - a) points outward.
struct Mesh {
    Material material;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    /// Winds the triangle to agree with its vertices' normals, and drops it when it has no area.
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

/// A value: every operation returns a changed copy, and `+` joins shapes, merging those of one material.
class Shape {
public:
    /// One per material, in order of first use, which is the order of a node's material slots.
    std::vector<Mesh> meshes;

    Shape& operator+=(const Shape& other);
    friend Shape operator+(Shape a, const Shape& b) { return std::move(a += b); }

    Shape at(Vec3 offset) const;
    Shape at(float x, float y, float z) const { return at({x, y, z}); }
    Shape turn(Vec3 degrees) const;
    Shape turn(float x, float y, float z) const { return turn({x, y, z}); }
    Shape size(Vec3 factors) const;
    Shape size(float x, float y, float z) const { return size({x, y, z}); }
    Shape size(float factor) const { return size(Vec3(factor)); }
    /// Turns the shape's y axis onto `direction`.
    Shape aim(Vec3 direction) const;
    /// This shape and its mirror image in x.
    Shape pair() const { return *this + size(-1, 1, 1); }
    /// `count` copies, each `step` from the last.
    Shape row(int count, Vec3 step) const;
    /// `count` copies turned evenly about `axis`.
    Shape ring(int count, Vec3 axis = {0, 1, 0}) const;
    /// Moves every point; the normals follow.
    Shape deform(const std::function<Vec3(Vec3)>& move) const;
    /// Lays a shape drawn in the xy plane on the +z side of an ellipsoid about the origin: faces, badges.
    Shape onto(Vec3 radii) const;
    /// Shows the inner side instead of the outer.
    Shape insideOut() const;
    /// Keeps the triangles whose centre passes the test.
    Shape keep(const std::function<bool(Vec3)>& test) const;

    Shape color(Color color) const;
    /// Colours from the shape's lowest to its highest point along `axis`.
    Shape gradient(Color low, Color high, Vec3 axis = {0, 1, 0}) const;
    /// Colours each vertex by its position: soft transitions.
    Shape paint(const std::function<Color(Vec3)>& colorAt) const;
    /// Colours each triangle by its centre: crisp stripes and checks.
    Shape patches(const std::function<Color(Vec3)>& colorAt) const;

    /// The picture is multiplied by the shape's colours.
    Shape textured(const std::string& picture) const;
    /// Maps the 0..1 picture coordinates into a rectangle (origin top left); larger than 1 tiles.
    Shape uv(float left, float top, float width, float height) const;
    /// Gives the shape a material slot of its own, for game code that recolours or retextures it.
    Shape slot(const std::string& name, Color tint = kWhite) const;
    Shape unlit() const;
    Shape blended() const;
    Shape twoSided() const;

    int triangles() const;
};

// Solids. `sides` is the number of segments around; a sphere has about sides * sides triangles.

/// Centred. The picture wraps around with its middle on +z.
Shape sphere(float radius, Color color, int sides = 12);
Shape ellipsoid(Vec3 radii, Color color, int sides = 12);
/// The top of an ellipsoid down to `degrees` from its pole, open below.
Shape dome(Vec3 radii, Color color, int sides = 12, float degrees = 90);
/// Centred. 12 triangles when sharp; rounded, 108 with one step and 300 with two.
Shape box(Vec3 size, Color color, float rounding = 0, int steps = 1);
/// Round-ended rod between two points; `endRadius` tapers it.
Shape capsule(Vec3 from, Vec3 to, float radius, Color color, int sides = 8, float endRadius = -1);
/// Flat-ended rod between two points.
Shape rod(Vec3 from, Vec3 to, float radius, Color color, int sides = 6);
/// Stands on y = 0.
Shape cylinder(float radius, float height, Color color, int sides = 12, float rounding = 0);
/// Stands on y = 0.
Shape cone(float radius, float height, Color color, int sides = 12, float topRadius = 0);
/// Lies in the xz plane.
Shape torus(float radius, float thickness, Color color, int sides = 16, int tubeSides = 6);
/// Spins (radius, y) points, listed from bottom to top along the outside, about y. Sharp bends stay sharp.
Shape lathe(const Outline& profile, Color color, int sides = 12);
/// A simple polygon in the xy plane, `depth` thick about z = 0, its edges softened by `bevel`.
Shape extrude(const Outline& outline, float depth, Color color, float bevel = 0);
/// A round-ended hose along the path; `endRadius` tapers it.
Shape tube(const Path& path, float radius, Color color, int sides = 6, float endRadius = -1);

// Sheets, seen from one side.

/// A strip along the path that faces `up`; the picture repeats once per width travelled.
Shape ribbon(const Path& path, float width, Color color, Vec3 up = {0, 1, 0});
/// A simple polygon in the xy plane that faces -z.
Shape flat(const Outline& outline, Color color);
/// Centred in the xy plane, facing -z.
Shape quad(float width, float height, Color color = kWhite, int cells = 1);
/// An unlit, blended quad that shows a picture.
Shape picture(const std::string& path, float width, float height);
/// Centred in the xz plane, facing up.
Shape ground(float width, float depth, Color color, int cells = 1);
Shape disc(float radius, Color color, int sides = 16);
/// Any sheet point(u, v), both 0..1, facing the side from which u runs right and v runs down.
Shape surface(int columns, int rows, const std::function<Vec3(float, float)>& point, Color color);
/// The soft spot under whatever stands, just above y = 0.
Shape shadow(float radius, float strength = 0.3f);

// Outlines and paths.

Outline circle(float radius, int points = 16);
Outline star(float radius, int points = 5, float inner = 0.5f);
Outline heart(float radius);
Outline roundedRect(float width, float height, float radius);
/// Part of a circle in the xy plane; 0 degrees is +x, 90 is +y.
Path arc(float radius, float fromDegrees, float toDegrees, int segments = 6);
/// A smooth curve through the points, with `steps` segments between each two.
Path curve(const Path& points, int steps = 4);

} // namespace blorvy::models
