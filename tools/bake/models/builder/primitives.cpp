/*
 * Generates the meshes of solids and sheets, and the outlines and paths they are made from. Apart
 * from the polygons that flat cuts into triangles, meshes are rectangular sheets from grid, bent
 * into form by a function that gives each vertex its position, normal and uv. Round solids first
 * list their profile as rim points, which spin turns about the y axis. Normals are set with the
 * vertices, so a hard edge is a point listed twice with two normals.
 */
#include "bake/models/builder/shape.h"

#include <glm/common.hpp>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace blorvy::models {
namespace {

/// Neighbouring faces whose normals agree less than this keep a sharp edge (about 55 degrees).
constexpr float kCrease = 0.57f;

template <class Vector>
Vector unit(Vector v) {
    return glm::length(v) > 0 ? glm::normalize(v) : v;
}

Shape shapeOf(Mesh mesh, Color color) {
    return Shape{{std::move(mesh)}}.color(color);
}

/// A sheet of (columns + 1) x (rows + 1) vertices.
template <class VertexAt>
Shape grid(int columns, int rows, Color color, VertexAt vertexAt) {
    // Vertices are requested once each, row by row and left to right. Tube and ribbon carry values
    // from one call to the next and rely on this order.
    Mesh mesh;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) mesh.vertices.push_back(vertexAt(column, row));
    const auto stride = std::uint32_t(columns + 1);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t corner = std::uint32_t(row) * stride + std::uint32_t(column);
            mesh.addTriangle(corner, corner + 1, corner + stride + 1);
            mesh.addTriangle(corner, corner + stride + 1, corner + stride);
        }
    return shapeOf(std::move(mesh), color);
}

struct RimPoint {
    Vec2 position, normal;
};

/// Gives each point of a line its right-hand normal; a point at a crease comes twice.
std::vector<RimPoint> withNormals(const Outline& line, bool closed) {
    const std::size_t count = line.size();
    if (count < 2) throw std::runtime_error("an outline needs at least two points");
    // An edge along (1, 0) gets (0, -1), so normals point out of an anticlockwise outline, and
    // away from the axis of a profile that runs upward.
    const auto edgeNormal = [&](std::size_t from) {
        const Vec2 along = line[(from + 1) % count] - line[from];
        return unit(Vec2(along.y, -along.x));
    };
    std::vector<RimPoint> rim;
    for (std::size_t i = 0; i < count; ++i) {
        // The ends of an open line have one edge, which serves as both; a closed line wraps round
        // to its last edge.
        const Vec2 before = edgeNormal(i > 0 ? i - 1 : closed ? count - 1 : 0);
        const Vec2 after = edgeNormal(closed ? i : std::min(i, count - 2));
        // At a square corner the dot product is 0, so the point is listed twice. Edges 30 degrees
        // apart give 0.87 and share one averaged normal.
        if (glm::dot(before, after) < kCrease)
            rim.insert(rim.end(), {{line[i], before}, {line[i], after}});
        else
            rim.push_back({line[i], unit(before + after)});
    }
    // The first entry carries the normal of the last edge when that corner is sharp, so repeating
    // it closes the ring correctly.
    if (closed) rim.push_back(rim.front());
    return rim;
}

Shape spin(const std::vector<RimPoint>& rim, Color color, int sides) {
    const int rows = int(rim.size()) - 1;
    return grid(sides, rows, color, [&](int column, int row) {
        // Column 0 starts at -z and the turn goes by way of +x. The last column repeats its
        // positions with u = 1, so a texture can wrap round without a jump.
        const float u = float(column) / float(sides), x = sinDeg(360 * u), z = -cosDeg(360 * u);
        const auto& [p, n] = rim[std::size_t(row)];
        return Vertex{{p.x * x, p.y, p.x * z}, {n.x * x, n.y, n.x * z}, {}, {u, 1 - float(row) / float(rows)}};
    });
}

// Angles are in degrees from +x towards +y, and both ends are included. A radius of 0 yields
// points in one place with turning normals, which is how cylinder gets a hard edge.
void addBend(std::vector<RimPoint>& rim, Vec2 centre, float radius, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float angle = from + (to - from) * float(i) / float(steps);
        const Vec2 normal{cosDeg(angle), sinDeg(angle)};
        rim.push_back({centre + normal * radius, normal});
    }
}

// Twice the signed area of the triangle: positive when a, b, c run anticlockwise, 0 when they are
// in line.
float turnOf(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

Outline anticlockwise(Outline outline) {
    outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
    if (outline.size() > 1 && outline.front() == outline.back()) outline.pop_back();
    if (outline.size() < 3) throw std::runtime_error("a polygon needs at least three points");
    float area = 0;
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) area += turnOf(outline[0], outline[i], outline[i + 1]);
    if (area < 0) std::reverse(outline.begin(), outline.end());
    return outline;
}

/// Moves each corner of an anticlockwise polygon inward.
Outline inset(const Outline& outline, float distance) {
    Outline inner;
    for (std::size_t i = 0, count = outline.size(); i < count; ++i) {
        const Vec2 before = unit(outline[i] - outline[(i + count - 1) % count]);
        const Vec2 along = unit(before + unit(outline[(i + 1) % count] - outline[i]));
        // Dividing by the cosine of half the turn keeps the inset edges at the given distance: a
        // square corner moves 1.41 times as far. The floor of 0.5 stops a sharp corner at twice
        // the distance.
        inner.push_back(outline[i] + Vec2(-along.y, along.x) * distance / std::max(glm::dot(along, before), 0.5f));
    }
    return inner;
}

Vec3 tangentOf(const Path& path, std::size_t i) {
    const bool closed = path.size() > 2 && glm::distance(path.front(), path.back()) < 1e-5f;
    const std::size_t last = path.size() - 1;
    if (closed && (i == 0 || i == last)) return unit(path[1] - path[last - 1]);
    return unit(path[std::min(i + 1, last)] - path[i > 0 ? i - 1 : 0]);
}

} // namespace

Shape sphere(float radius, Color color, int sides) {
    return dome(Vec3(radius), color, sides, 180);
}

Shape ellipsoid(Vec3 radii, Color color, int sides) {
    return dome(radii, color, sides, 180);
}

Shape dome(Vec3 radii, Color color, int sides, float degrees) {
    std::vector<RimPoint> rim;
    // The arc ends at the top and reaches down by the given degrees: 90 is half a ball, 180 a
    // whole one. With 16 sides, 180 degrees give 10 steps.
    addBend(rim, {0, 0}, 1, 90 - degrees, 90, std::max(2, int(std::lround(float(sides) * 0.62f * degrees / 180))));
    return spin(rim, color, sides).size(radii);
}

Shape box(Vec3 size, Color color, float rounding, int steps) {
    const Vec3 half = size / 2.f;
    rounding = std::min({rounding, half.x, half.y, half.z});
    if (rounding <= 0) steps = 0;
    // One flat core cell with the rounding's cells on either side. For 2 steps that is 5 cells and
    // 6 lines, of which 0 to 2 belong to side -1 and 3 to 5 to side 1.
    const int cells = 2 * steps + 1;
    // Along one axis of a face: the side of the core that a grid line belongs to, and how far its normal leans out.
    const auto sideOf = [&](int line) { return line <= steps ? -1.f : 1.f; };
    const auto leanOf = [&](int line) {
        // Counts steps out from the core: 2, 1, 0, 0, 1, 2 for 2 steps. The tangent spaces them at
        // equal angles up to 45 degrees, where the next face meets this one with the same normal.
        const int out = line <= steps ? steps - line : line - steps - 1;
        return steps ? sideOf(line) * std::tan(kPi / 4 * float(out) / float(steps)) : 0.f;
    };
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const std::pair<Vec3, Vec3> faces[] = {{x, -y}, {-x, -y}, {z, -y}, {-z, -y}, {x, -z}, {x, z}};
    Shape all;
    for (const auto& face : faces) {
        const Vec3 right = face.first, down = face.second, out = glm::cross(right, down);
        all += grid(cells, cells, color, [&](int column, int row) {
            const Vec3 normal = unit(out + right * leanOf(column) + down * leanOf(row));
            // A corner of the inner core, pushed out along the normal. Size 2 with rounding 0.25
            // has a core reaching 0.75 and faces at 1.
            const Vec3 p = (out + right * sideOf(column) + down * sideOf(row)) * (half - rounding) + normal * rounding;
            const Vec3 share = p / glm::max(size, Vec3(1e-6f));
            return Vertex{p, normal, {}, {0.5f + glm::dot(share, right), 0.5f + glm::dot(share, down)}};
        });
    }
    return all;
}

Shape capsule(Vec3 from, Vec3 to, float radius, Color color, int sides, float endRadius) {
    const int steps = std::max(2, sides / 4);
    std::vector<RimPoint> rim;
    // The grid joins the last row of this cap to the first of the next, which makes the wall. The
    // caps reach beyond both end points by their radius.
    addBend(rim, {0, 0}, radius, -90, 0, steps);
    addBend(rim, {0, glm::distance(from, to)}, endRadius < 0 ? radius : endRadius, 0, 90, steps);
    return spin(rim, color, sides).aim(to - from).at(from);
}

Shape rod(Vec3 from, Vec3 to, float radius, Color color, int sides) {
    return cylinder(radius, glm::distance(from, to), color, sides).aim(to - from).at(from);
}

Shape cylinder(float radius, float height, Color color, int sides, float rounding) {
    rounding = std::min({rounding, radius, height / 2});
    // Without rounding, one step still lists the corner twice, facing down and facing outward, for
    // a hard edge.
    const int steps = rounding > 0 ? 2 : 1;
    std::vector<RimPoint> rim{{{0, 0}, {0, -1}}};
    addBend(rim, {radius - rounding, rounding}, rounding, -90, 0, steps);
    addBend(rim, {radius - rounding, height - rounding}, rounding, 0, 90, steps);
    rim.push_back({{0, height}, {0, 1}});
    return spin(rim, color, sides);
}

Shape cone(float radius, float height, Color color, int sides, float topRadius) {
    const Vec2 slant = unit(Vec2(height, radius - topRadius)), foot{radius, 0}, top{topRadius, height};
    return spin({{{0, 0}, {0, -1}}, {foot, {0, -1}}, {foot, slant}, {top, slant}, {top, {0, 1}}, {{0, height}, {0, 1}}},
                color, sides);
}

Shape torus(float radius, float thickness, Color color, int sides, int tubeSides) {
    std::vector<RimPoint> rim;
    addBend(rim, {radius, 0}, thickness, -180, 180, tubeSides);
    return spin(rim, color, sides);
}

Shape lathe(const Outline& profile, Color color, int sides) {
    std::vector<RimPoint> rim = withNormals(profile, false);
    // On the axis the sides meet in one place, so a nearly flat end gets a normal straight along
    // the axis. A pointed end keeps its slanted ones.
    for (RimPoint* end : {&rim.front(), &rim.back()})
        if (end->position.x == 0 && std::abs(end->normal.y) > 0.8f) end->normal = unit(Vec2(0, end->normal.y));
    return spin(rim, color, sides);
}

Shape flat(const Outline& outline, Color color) {
    const Outline points = anticlockwise(outline);
    Vec2 least = points[0], most = points[0];
    for (Vec2 p : points) least = glm::min(least, p), most = glm::max(most, p);
    Mesh mesh;
    for (Vec2 p : points)
        mesh.vertices.push_back({{p, 0}, {0, 0, -1}, {}, Vec2(p.x - least.x, most.y - p.y) / (most - least)});

    std::vector<std::uint32_t> left(points.size());
    std::iota(left.begin(), left.end(), 0u);
    // Cuts ears: a corner whose triangle holds no other remaining point is cut off, until two
    // points are left. A full round without a cut ends the loop, so an outline that crosses itself
    // cannot hang it.
    for (std::size_t i = 0, misses = 0; left.size() >= 3 && misses <= left.size(); i = (i + 1) % left.size()) {
        const std::uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
        const auto inside = [&](std::uint32_t other) {
            const Vec2 p = points[other];
            // Points in the same place as a corner do not block it, so an outline may touch
            // itself.
            return p != points[a] && p != points[b] && p != points[c] && turnOf(points[a], points[b], p) >= 0 &&
                   turnOf(points[b], points[c], p) >= 0 && turnOf(points[c], points[a], p) >= 0;
        };
        if (turnOf(points[a], points[b], points[c]) < 0 || std::any_of(left.begin(), left.end(), inside)) {
            ++misses;
            continue;
        }
        mesh.addTriangle(a, b, c);
        left.erase(left.begin() + std::ptrdiff_t(i));
        misses = 0;
    }
    return shapeOf(std::move(mesh), color);
}

Shape extrude(const Outline& outline, float depth, Color color, float bevel) {
    bevel = std::min(bevel, depth / 2);
    const Outline outer = anticlockwise(outline), inner = inset(outer, bevel);
    const std::vector<RimPoint> rim = withNormals(outer, true);
    const Shape front = flat(inner, color).at(0, 0, -depth / 2);
    // Rows run from front to back: inset edge, outline, outline, inset edge. Depth 1 and bevel 0.1
    // put them at -0.5, -0.4, 0.4 and 0.5.
    const Shape wall = grid(int(rim.size()) - 1, 3, color, [&](int column, int row) {
        const RimPoint& point = rim[std::size_t(column)];
        const float side = row < 2 ? -1 : 1;
        if (row == 1 || row == 2)
            return Vertex{{point.position, side * (depth / 2 - bevel)}, {point.normal, 0}, {}, {}};
        // Found by position, since rim lists sharp corners twice and its columns do not match the
        // corners of inner.
        const auto corner = std::size_t(std::find(outer.begin(), outer.end(), point.position) - outer.begin());
        return Vertex{{inner[corner], side * depth / 2}, {0, 0, side}, {}, {}};
    });
    return front + front.size(1, 1, -1) + wall;
}

Shape tube(const Path& path, float radius, Color color, int sides, float endRadius) {
    if (path.size() < 2) throw std::runtime_error("a tube needs at least two points");
    if (endRadius < 0) endRadius = radius;
    const int last = int(path.size()) - 1;
    // Starts at right angles to the path; the helper axis switches to x when the path runs nearly
    // along z, where the cross product would vanish.
    Vec3 across = glm::cross(tangentOf(path, 0), std::abs(tangentOf(path, 0).z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0));
    // Two more rows at each end close it with a cap.
    return grid(sides, last + 4, color, [&](int column, int row) {
        // For 3 points the rows use indices 0 0 0 1 2 2 2, and the cap angles run -90, -45, 0, 0,
        // 0, 45, 90.
        const int index = std::clamp(row - 2, 0, last);
        const Vec3 along = tangentOf(path, std::size_t(index));
        // Carried over from the previous row and only straightened against the new direction, so
        // the tube bends without twisting.
        across = unit(across - along * glm::dot(across, along));
        const float u = float(column) / float(sides), v = float(index) / float(last), cap = 45 * float(row - 2 - index);
        const Vec3 out = across * cosDeg(360 * u) + glm::cross(along, across) * sinDeg(360 * u);
        const Vec3 normal = out * cosDeg(cap) + along * sinDeg(cap);
        return Vertex{path[std::size_t(index)] + normal * glm::mix(radius, endRadius, v), normal, {}, {u, v}};
    });
}

Shape ribbon(const Path& path, float width, Color color, Vec3 up) {
    if (path.size() < 2) throw std::runtime_error("a ribbon needs at least two points");
    float travelled = 0;
    return grid(1, int(path.size()) - 1, color, [&](int column, int row) {
        const auto i = std::size_t(row);
        // Only the first column adds the distance, or it would count twice. Length over width
        // keeps a texture's proportions: 6 along a ribbon 2 wide is 3 repeats.
        if (column == 0 && i > 0) travelled += glm::distance(path[i], path[i - 1]);
        const Vec3 along = tangentOf(path, i), right = unit(glm::cross(up, along));
        return Vertex{path[i] + right * width * (float(column) - 0.5f),
                      glm::cross(along, right),
                      {},
                      {column, -travelled / width}};
    });
}

Shape surface(int columns, int rows, const std::function<Vec3(float, float)>& point, Color color) {
    return grid(columns, rows, color, [&](int column, int row) {
        const float u = float(column) / float(columns), v = float(row) / float(rows), step = 0.002f;
        // Slopes are taken just inside the edges, which may be pinched to a point.
        const float s = std::clamp(u, step, 1 - step), t = std::clamp(v, step, 1 - step);
        const Vec3 normal =
            glm::cross(unit(point(s + step, t) - point(s - step, t)), unit(point(s, t + step) - point(s, t - step)));
        return Vertex{point(u, v), unit(normal), {}, {u, v}};
    });
}

Shape quad(float width, float height, Color color, int cells) {
    return surface(
        cells, cells, [&](float u, float v) { return Vec3((u - 0.5f) * width, (0.5f - v) * height, 0); }, color);
}

Shape picture(const std::string& path, float width, float height) {
    return quad(width, height).textured(path).unlit().blended();
}

Shape ground(float width, float depth, Color color, int cells) {
    return quad(width, depth, color, cells).turn(90, 0, 0);
}

Shape disc(float radius, Color color, int sides) {
    return spin({{{radius, 0}, {0, 1}}, {{0, 0}, {0, 1}}}, color, sides);
}

Shape shadow(float radius, float strength) {
    const Vec2 up{0, 1};
    // Full strength holds out to 0.55 of the radius. Only the outermost ring passes the 0.9 test
    // and is clear, so the edge fades between the two.
    return spin({{{radius, 0}, up}, {{radius * 0.55f, 0}, up}, {{0, 0}, up}}, kInk, 14)
        .paint([&](Vec3 p) { return kInk.alpha(glm::length(p) > radius * 0.9f ? 0 : strength); })
        .at(0, 0.02f, 0)
        .unlit();
}

Outline circle(float radius, int points) {
    Outline outline;
    for (Vec3 p : arc(radius, 0, 360, points)) outline.emplace_back(p);
    outline.pop_back();
    return outline;
}

Outline star(float radius, int points, float inner) {
    Outline outline;
    for (int i = 0; i < 2 * points; ++i) {
        const float angle = 90 + 180 * float(i) / float(points);
        outline.push_back(Vec2(cosDeg(angle), sinDeg(angle)) * radius * (i % 2 ? inner : 1));
    }
    return outline;
}

Outline heart(float radius) {
    Outline outline{{0, -radius}};
    for (Vec3 p : arc(0.5f, -40, 150, 6)) outline.push_back((Vec2(p) + Vec2(0.48f, 0.35f)) * radius);
    // Mirrors the right side in reverse order, leaving out the tip at index 0, so the outline goes
    // on round.
    for (std::size_t i = outline.size() - 1; i > 0; --i) outline.emplace_back(-outline[i].x, outline[i].y);
    return outline;
}

Outline roundedRect(float width, float height, float radius) {
    const Vec2 core = Vec2(width, height) / 2.f - radius, corners[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    Outline outline;
    for (int i = 0; i < 4; ++i)
        for (Vec3 p : arc(radius, 90 * float(i), 90 * float(i + 1), 4)) outline.push_back(Vec2(p) + core * corners[i]);
    return outline;
}

Path arc(float radius, float fromDegrees, float toDegrees, int segments) {
    Path path;
    for (int i = 0; i <= segments; ++i) {
        const float angle = glm::mix(fromDegrees, toDegrees, float(i) / float(segments));
        path.emplace_back(radius * cosDeg(angle), radius * sinDeg(angle), 0);
    }
    return path;
}

Path curve(const Path& points, int steps) {
    if (points.size() < 3) return points;
    Path path;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 b = points[i], c = points[i + 1];
        // A missing neighbour at either end is made by extending the segment in a straight line.
        const Vec3 a = i > 0 ? points[i - 1] : 2.f * b - c, d = i + 2 < points.size() ? points[i + 2] : 2.f * c - b;
        // Stops short of t = 1, which the next segment writes as its start; the very last point
        // follows after the loop. 4 points with 5 steps give 16.
        for (int step = 0; step < steps; ++step) {
            const float t = float(step) / float(steps);
            path.push_back(b +
                           0.5f * t * (c - a + t * (2.f * a - 5.f * b + 4.f * c - d + t * (3.f * (b - c) + d - a))));
        }
    }
    path.push_back(points.back());
    return path;
}

} // namespace blorvy::models
