#include "engine/inner/renderer.h"

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/inner/printing.h"
#include "engine/inner/speakers.h"
#include "engine/inner/world.h"
#include "engine/input.h"
#include "engine/log.h"

#include <sched.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <limits>
#include <ranges>
#include <span>
#include <utility>

namespace blorvy {
namespace {

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec3 normal;
uniform mat4 toClip, model;
uniform mat3 normals;
uniform vec4 tint, uvTransform, lampPlaces[4];
uniform vec3 sky, ground, lampLights[4];
uniform int lampCount;
out vec4 vColor;
#if TEXTURED
out vec2 vUv;
#endif
#if LAYERED
uniform vec4 overRows[2];
out vec2 vOverUv;
#endif
#if HAZY
uniform vec4 depthRow;
uniform vec2 hazeRange;
out float vHaze;
#endif
void main() {
    gl_Position = toClip * vec4(position, 1.0);
    vColor = color * tint;
#if TEXTURED
    vUv = uv * uvTransform.xy + uvTransform.zw;
#endif
#if LAYERED
    vOverUv = vec2(dot(overRows[0], vec4(position, 1.0)), dot(overRows[1], vec4(position, 1.0)));
#endif
#if LIT
    vec4 world = model * vec4(position, 1.0);
    vec3 n = normalize(normals * normal);
    vec3 light = mix(ground, sky, n.y * 0.5 + 0.5) + 0.12 * (1.0 - abs(n.y));
    for (int i = 0; i < lampCount; ++i) {
        vec4 place = lampPlaces[i];
        vec3 way = place.w > 0.0 ? place.xyz - world.xyz : place.xyz;
        float reach = place.w > 0.0 ? max(1.0 - length(way) / place.w, 0.0) : 1.0;
        light += lampLights[i] * reach * max(dot(n, normalize(way)) * 0.8 + 0.2, 0.0);
    }
    vColor.rgb *= light;
#endif
#if HAZY
    vHaze = (dot(depthRow, world) - hazeRange.x) * hazeRange.y;
#endif
    vColor.rgb *= vColor.a;
})";

constexpr const char* kMeshFragment = R"(
uniform sampler2D picture;
in vec4 vColor;
#if TEXTURED
in vec2 vUv;
#endif
#if HAZY
uniform vec3 haze;
in float vHaze;
#endif
#if LAYERED
uniform sampler2D over;
uniform vec4 overTint;
in vec2 vOverUv;
#endif
out vec4 result;
void main() {
    result = vColor;
#if TEXTURED
    result *= texture(picture, vUv, -0.35);
#endif
#if HAZY
    result.rgb = mix(result.rgb, haze * result.a, clamp(vHaze, 0.0, 1.0));
#endif
#if LAYERED
    vec4 upper = overTint * texture(over, vOverUv, -0.35);
    result = upper + result * (1.0 - upper.a);
#endif
})";

constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 toClip;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = toClip * vec4(position, 1.0);
    vUv = uv;
    vColor = color;
})";

// The bias prefers the sharper of two mipmap levels.
constexpr const char* kSpriteFragment = R"(
uniform sampler2D picture;
in vec2 vUv;
in vec4 vColor;
out vec4 result;
void main() {
    result = texture(picture, vUv, -0.35) * vColor;
})";

// The background: no picture to look up at each of its pixels.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in vec4 color;
out vec4 vColor;
void main() {
    gl_Position = vec4(position, 1.0);
    vColor = color;
})";

// Also for what is drawn in a picture of white, as a veil or a panel of one colour is: the colour is the same
// without looking it up at each pixel.
constexpr const char* kSkyFragment = R"(
in vec4 vColor;
out vec4 result;
void main() {
    result = vColor;
})";

void setEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

bool isBlended(const Material& material) {
    return material.blended || material.onTop || material.color.a < 1;
}

/// A blended mesh or quad, with its place in the drawing order.
struct Blended {
    int order;
    float distance;
    const MeshItem* mesh;
    const draw::Quad* quad;
};

std::vector<Blended> blendedInOrder(const RenderPass& pass) {
    // Coarse, so that things in one plane keep the order in which they were submitted.
    const auto distanceOf = [&](Vec3 point) { return std::round(transformPoint(pass.view, point).z * 2000 + 0.37f); };
    constexpr int kOnTop = 1 << 20;
    std::vector<Blended> list;
    for (const MeshItem& item : pass.meshes)
        if (isBlended(item.material) && item.material.color.a > 0)
            list.push_back({item.material.sortOrder + kOnTop * item.material.onTop,
                            distanceOf(transformPoint(item.matrix, item.mesh->bounds().center())), &item, nullptr});
    for (const draw::Quad& quad : pass.quads)
        list.push_back({quad.sortOrder + kOnTop * quad.onTop, distanceOf((quad.corners[0] + quad.corners[2]) / 2.f),
                        nullptr, &quad});
    std::ranges::stable_sort(list, {}, [](const Blended& entry) { return std::pair(entry.order, -entry.distance); });
    return list;
}

/// Where a box, as the matrix takes it to clip space, may touch it; nothing where it reaches behind the eye, and could
/// touch any part.
std::optional<Rect> projected(const Mat4& toClip, const Bounds& bounds) {
    Vec2 start(1e9f), end(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec4 p =
            toClip * Vec4(glm::mix(bounds.min, bounds.max, Vec3(corner & 1, corner >> 1 & 1, corner >> 2)), 1);
        if (p.w < 1e-3f) return std::nullopt;
        start = glm::min(start, Vec2(p) / p.w);
        end = glm::max(end, Vec2(p) / p.w);
    }
    return Rect(start.x, start.y, end.x - start.x, end.y - start.y);
}

/// Of the pass's blended meshes, in the order that `blended` draws them, those that lie on a flat opaque one of
/// `opaque`, each on the first it lies on: unlit, each of one colour at all its corners, with the triangles of the one
/// under it, every corner moved alike towards the eye by less than a hundredth of its size, and the coordinates of its
/// picture along its plane those of a picture laid flat over it. Neither may be lit, nor the upper one tile its
/// picture unmoved, and each picture is one that `layersWith`: the driver's code for those kinds is made beforehand.
/// Where something blended is drawn before it over any of its pixels, it is drawn after that, as it was.
std::vector<MeshLayer> layersOf(const RenderPass& pass, const Mat4& toClip, const std::vector<Blended>& blended,
                                const std::vector<const MeshItem*>& opaque,
                                const std::function<bool(const Texture&)>& layersWith) {
    std::vector<MeshLayer> layers;
    const auto layerable = [&](const Material& material) {
        return !material.lit && !material.onTop && (!material.texture || layersWith(*material.texture));
    };
    const Vec3 eye(glm::inverse(pass.view)[3]);
    const auto boxOf = [&](const Blended& entry) -> std::optional<Rect> {
        if (entry.mesh) return projected(toClip * entry.mesh->matrix, entry.mesh->mesh->bounds());
        Vec2 start(1e9f), end(-1e9f);
        for (const Vec3& corner : entry.quad->corners) {
            const Vec4 p = toClip * Vec4(corner, 1);
            if (p.w < 1e-3f) return std::nullopt;
            start = glm::min(start, Vec2(p) / p.w);
            end = glm::max(end, Vec2(p) / p.w);
        }
        return Rect(start.x, start.y, end.x - start.x, end.y - start.y);
    };
    const auto layerOn = [&](const MeshItem& under, const MeshItem& over) -> std::optional<MeshLayer> {
        const Mesh::Part &below = under.mesh->parts()[under.part], &above = over.mesh->parts()[over.part];
        if (below.vertices.size() != above.vertices.size() || below.indices.size() < 3 ||
            under.material.doubleSided != over.material.doubleSided ||
            (glm::determinant(glm::mat3(under.matrix)) < 0) != (glm::determinant(glm::mat3(over.matrix)) < 0) ||
            below.indices != above.indices)
            return std::nullopt;
        const size_t count = below.vertices.size();
        const auto lower = [&](size_t i) { return Vec3(under.matrix * Vec4(below.vertices[i].position, 1)); };
        const auto upper = [&](size_t i) { return Vec3(over.matrix * Vec4(above.vertices[i].position, 1)); };
        // Its plane, from the corners farthest apart: the first, the farthest from it, and the farthest from the line
        // through both.
        size_t far = 0, side = 0;
        for (size_t i = 0; i < count; ++i)
            if (glm::length(lower(i) - lower(0)) > glm::length(lower(far) - lower(0))) far = i;
        const Vec3 along = lower(far) - lower(0);
        const float size = glm::length(along);
        if (size <= 0) return std::nullopt;
        const auto offLine = [&](size_t i) { return glm::length(glm::cross(along, lower(i) - lower(0))); };
        for (size_t i = 0; i < count; ++i)
            if (offLine(i) > offLine(side)) side = i;
        if (offLine(side) < 1e-3f * size * size) return std::nullopt;
        const Vec3 normal = glm::normalize(glm::cross(along, lower(side) - lower(0)));
        const float plane = glm::dot(normal, lower(0)), rounding = 1e-4f * size;
        const Vec3 moved = upper(0) - lower(0);
        if (glm::length(moved) > size / 100) return std::nullopt;
        for (size_t i = 0; i < count; ++i)
            if (std::abs(glm::dot(normal, lower(i)) - plane) > rounding ||
                glm::length(upper(i) - lower(i) - moved) > rounding ||
                !(above.vertices[i].color == above.vertices[0].color))
                return std::nullopt;
        // The eye sees the upper plane over a point of the lower one where the line from the eye to that point meets
        // it, the same share of the way at every point; farther than the lower plane, the depth test would hide it.
        const float eyeHeight = glm::dot(normal, eye) - plane, lift = glm::dot(normal, moved);
        if (std::abs(eyeHeight) < rounding) return std::nullopt;
        const float share = 1 - lift / eyeHeight;
        if (share <= 0 || share > 1 + 1e-6f) return std::nullopt;
        // The coordinates of its picture along its plane, from those three corners, as a picture laid flat over it.
        const Vec3 across = glm::normalize(along), up = glm::cross(normal, across);
        const auto flat = [&](Vec3 p) { return Vec3(glm::dot(across, p), glm::dot(up, p), 1); };
        const glm::mat3 corners(flat(upper(0)), flat(upper(far)), flat(upper(side)));
        const glm::mat3 toCorners = glm::inverse(corners);
        Vec3 rows[2];
        for (int axis = 0; axis < 2; ++axis)
            rows[axis] = glm::transpose(toCorners) *
                         Vec3(above.vertices[0].uv[axis], above.vertices[far].uv[axis], above.vertices[side].uv[axis]);
        for (size_t i = 0; i < count; ++i) {
            const Vec2 wanted = above.vertices[i].uv,
                       got(glm::dot(rows[0], flat(upper(i))), glm::dot(rows[1], flat(upper(i))));
            if (glm::any(glm::greaterThan(glm::abs(got - wanted), 1e-4f * glm::max(Vec2(1), glm::abs(wanted)))))
                return std::nullopt;
        }
        // Of a corner of the lower mesh: where it lies, where the eye sees the upper plane over it, and that.
        const Material& material = over.material;
        MeshLayer layer{&under, &over};
        const Mat4 seen = glm::translate(Mat4(1), eye * (1 - share)) * glm::scale(Mat4(1), Vec3(share)) * under.matrix;
        for (int axis = 0; axis < 2; ++axis) {
            const Vec4 row(rows[axis].x * across + rows[axis].y * up, rows[axis].z); // of a point of the world
            layer.overRows[axis] =
                (row * seen) * material.textureScale[axis] + Vec4(0, 0, 0, material.textureOffset[axis]);
        }
        const Pixel corner = above.vertices[0].color;
        const Vec4 tint = Vec4(corner.r, corner.g, corner.b, corner.a) / 255.f *
                          Vec4(material.color.r, material.color.g, material.color.b, material.color.a);
        layer.overTint = Vec4(Vec3(tint) * tint.a, tint.a);
        return layer;
    };
    std::vector<Rect> before; // what is drawn blended before each, where known
    bool unknown = false;     // whether anything before reaches behind the eye
    for (const Blended& entry : blended) {
        const std::optional<Rect> box = boxOf(entry);
        const MeshItem* over = entry.mesh;
        const bool tiles = over && (over->material.textureOffset != Vec2(0) || over->material.textureScale != Vec2(1));
        if (over && box && !unknown && tiles && over->material.texture && layerable(over->material) &&
            std::ranges::none_of(before, [&](const Rect& earlier) { return earlier.overlaps(*box); }))
            for (const MeshItem* under : opaque)
                if (layerable(under->material) &&
                    std::ranges::none_of(layers, [&](const MeshLayer& layer) { return layer.under == under; }))
                    if (const std::optional<MeshLayer> layer = layerOn(*under, *over)) {
                        layers.push_back(*layer);
                        break;
                    }
        if (box)
            before.push_back(*box);
        else
            unknown = true;
    }
    return layers;
}

/// Whether any of a lit mesh may lie in the haze of a pass whose depth along its view is that row's. Nearer than its
/// start by a little more than rounding could make up for, the haze adds nothing to a pixel of it, which is then drawn
/// without it.
bool reachesHaze(const Vec4& depthRow, const Environment& air, const MeshItem& item) {
    const Bounds& bounds = item.mesh->bounds();
    const Vec4 row = depthRow * item.matrix; // the depth of a point of the mesh
    const float farthest = glm::dot(Vec3(row), glm::mix(bounds.min, bounds.max, glm::step(0.f, Vec3(row)))) + row.w;
    return farthest > air.hazeStart - std::max(air.hazeEnd - air.hazeStart, 1e-3f) / 256;
}

/// Whether anything within a box, as the matrix takes it to clip space, may touch that part of it between its near and
/// far ends. Each edge of the part is a plane of the clip space's four numbers, which holds for corners behind the eye
/// as for those before it: a box is left out where all its corners lie beyond one of them.
bool reaches(const Mat4& toClip, const Bounds& bounds, Rect part) {
    constexpr float kMargin = 0.01f; // for rounding, in a clip space two wide
    const float left = part.x - kMargin, right = part.right() + kMargin, low = part.y - kMargin,
                high = part.bottom() + kMargin;
    unsigned outsideAll = 0x3F;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec4 p =
            toClip * Vec4(glm::mix(bounds.min, bounds.max, Vec3(corner & 1, corner >> 1 & 1, corner >> 2)), 1);
        outsideAll &= (p.x < left * p.w) | (p.x > right * p.w) << 1 | (p.y < low * p.w) << 2 | (p.y > high * p.w) << 3 |
                      (p.z < -p.w) << 4 | (p.z > p.w) << 5;
    }
    return outsideAll == 0;
}

/// The part of the logical screen that a GUI item may touch, as its edges, so that comparing two involves no rounding.
struct Area {
    Vec2 start, end;

    bool encloses(const Area& other) const {
        return glm::all(glm::lessThanEqual(start, other.start)) && glm::all(glm::greaterThanEqual(end, other.end));
    }
    bool isEmpty() const { return !glm::all(glm::lessThan(start, end)); }
    /// Cuts short from one side what a cover reaching across it hides there; whether that narrowed it.
    bool cutBy(const Area& cover) {
        const bool across = cover.start.x <= start.x && cover.end.x >= end.x,
                   upDown = cover.start.y <= start.y && cover.end.y >= end.y;
        const Area was = *this;
        if (across && cover.start.y <= start.y) start.y = std::max(start.y, cover.end.y);
        if (across && cover.end.y >= end.y) end.y = std::min(end.y, cover.start.y);
        if (upDown && cover.start.x <= start.x) start.x = std::max(start.x, cover.end.x);
        if (upDown && cover.end.x >= end.x) end.x = std::min(end.x, cover.start.x);
        return start != was.start || end != was.end;
    }
};

const Area kWholeScreen{Vec2(0), Vec2(kScreenWidth, kScreenHeight)};

bool isUpright(const gui::Matrix& matrix) {
    return matrix.x.y == 0 && matrix.y.x == 0;
}

/// From the corners of its quads, as they are drawn, so that an upright picture that lies exactly on another hides it.
Area areaOf(const gui::Item& item) {
    const Rect& rect = item.rect;
    const Vec2 corners[] = {item.matrix.apply(rect.position()), item.matrix.apply(Vec2(rect.right(), rect.y)),
                            item.matrix.apply(Vec2(rect.right(), rect.bottom())),
                            item.matrix.apply(Vec2(rect.x, rect.bottom()))};
    Area area{corners[0], corners[0]};
    for (const Vec2 corner : corners) {
        area.start = glm::min(area.start, corner);
        area.end = glm::max(area.end, corner);
    }
    if (!isUpright(item.matrix)) {
        area.start -= 1.f;
        area.end += 1.f;
    }
    // Nothing is drawn beyond the screen.
    return {glm::clamp(area.start, kWholeScreen.start, kWholeScreen.end),
            glm::clamp(area.end, kWholeScreen.start, kWholeScreen.end)};
}

float surfaceOf(Rect rect) {
    return rect.width * rect.height;
}

Rect unionOf(Rect a, Rect b) {
    const Vec2 start = glm::min(a.position(), b.position()),
               end = glm::max(a.position() + a.size(), b.position() + b.size());
    return {start.x, start.y, end.x - start.x, end.y - start.y};
}

/// Of their own area, that a rectangle which covers two may add.
constexpr float kSpare = 1.25f;

/// A few rectangles that cover `parts`: each is drawn with all that lies over it, so that two which lie close are
/// better drawn as one.
std::vector<Rect> merged(std::vector<Rect> parts) {
    constexpr size_t kMost = 4;
    for (bool merging = true; merging && parts.size() > 1;) {
        merging = false;
        size_t best[2] = {0, 1};
        float bestGrowth = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const float growth = surfaceOf(unionOf(parts[i], parts[j])) - surfaceOf(parts[i]) - surfaceOf(parts[j]);
                if (growth < bestGrowth) bestGrowth = growth, best[0] = i, best[1] = j;
            }
        const Rect both = unionOf(parts[best[0]], parts[best[1]]);
        if (parts.size() > kMost ||
            surfaceOf(both) <= kSpare * (surfaceOf(parts[best[0]]) + surfaceOf(parts[best[1]]))) {
            parts[best[0]] = both;
            parts.erase(parts.begin() + best[1]);
            merging = true;
        }
    }
    return parts;
}

/// Whether `rects` together cover all of `part`.
bool cover(const std::vector<Rect>& rects, Rect part) {
    if (part.width <= 0 || part.height <= 0) return true;
    std::vector<float> edges{part.x, part.right()};
    for (const Rect& rect : rects)
        for (const float x : {rect.x, rect.right()})
            if (x > part.x && x < part.right()) edges.push_back(x);
    std::ranges::sort(edges);
    // Column by column between the edges, the spans of the rectangles across it must reach from top to bottom.
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        if (edges[i] == edges[i + 1]) continue;
        std::vector<std::pair<float, float>> spans;
        for (const Rect& rect : rects)
            if (rect.x <= edges[i] && rect.right() >= edges[i + 1]) spans.emplace_back(rect.y, rect.bottom());
        std::ranges::sort(spans);
        float reached = part.y;
        for (const auto& [start, end] : spans) {
            if (start > reached) break;
            reached = std::max(reached, end);
        }
        if (reached < part.bottom()) return false;
    }
    return true;
}

} // namespace

Renderer::Renderer()
    : mSpriteProgram(gl::buildProgram(kSpriteVertex, kSpriteFragment)),
      mSkyProgram(gl::buildProgram(kSkyVertex, kSkyFragment)),
      mFlatProgram(gl::buildProgram(kSpriteVertex, kSkyFragment)) {
    mSpriteToClip = glGetUniformLocation(mSpriteProgram, "toClip");
    mFlatToClip = glGetUniformLocation(mFlatProgram, "toClip");
    glGenVertexArrays(1, &mSpriteArray);
    glGenBuffers(1, &mSpriteBuffer);
    glBindVertexArray(mSpriteArray);
    glBindBuffer(GL_ARRAY_BUFFER, mSpriteBuffer);
    const auto attribute = [](GLuint index, int count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, false, sizeof(SpriteVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(SpriteVertex, position));
    attribute(1, 2, offsetof(SpriteVertex, uv));
    attribute(2, 4, offsetof(SpriteVertex, color));
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
}

Renderer::~Renderer() {
    assets::preparePicturesAhead(std::nullopt);
    gl::ContextBound::contextEnded();
}

Rect Renderer::letterbox(int width, int height) {
    const Rect exact = Rect(0, 0, width, height).fitted(kScreen.size());
    return {std::round(exact.x), std::round(exact.y), std::max(1.f, std::round(exact.width)),
            std::max(1.f, std::round(exact.height))};
}

bool SmoothingBudget::allows(double seconds) {
    constexpr double kBudget = 1.0 / 60;
    mRecent = (mRecent << 1 | (seconds > kBudget)) & 0xff;
    return mAllows = mAllows && std::popcount(mRecent) < 2;
}

std::optional<float> ShareBudget::judge(double seconds, double wall, std::span<const float> shares, size_t now) {
    constexpr double kBudget = 1.0 / 60, kShareOfBudget = Renderer::kAimedShareOfBudget, kPixelsShare = 1.0 / 3;
    constexpr size_t kFramesToGrow = 300;
    // What the clock adds to the processor's reckoning, as while the window system copies the frame with both cores
    // idle (0.5-0.6 ms of the dog run's frames on 2 cores), up to a millisecond, so that a computer that others keep
    // busy does not come down for them: at all the pixels the dog run ran 30 frames over on the clock, 16.1-17.7 ms,
    // while the reckoning had them under.
    constexpr double kClockAdds = 0.001;
    const double judged = seconds + std::clamp(wall - seconds, 0.0, kClockAdds);
    const bool over = judged > kBudget, near = judged > kShareOfBudget * kBudget;
    mRecent = mRecent << 1 | over;
    mNear = mNear << 1 | near;
    // Frames a little under the budget by this reckoning go over it on the clock now and then, with the step before
    // them and what the driver's threads take in turns: the dog run's heavy parts, among other figures, ran for a few
    // hundred frames at 15-16.6 ms, more than a hundredth of them over, without two over among 32.
    constexpr int kNearFrames = 4;
    if (std::popcount(mRecent) >= 2 || std::popcount(mNear) >= kNearFrames) {
        const double lesser = std::min(judged, std::popcount(mRecent) >= 2 ? mOver : mNearest);
        restart();
        if (now + 1 >= shares.size()) return std::nullopt;
        // The frame's thread's own work, as the vertices and the copy into the window, hardly shrinks with the pixels,
        // nor does the driver's for each triangle: on 2 cores with hard edges the pixels took about a fifth to two
        // fifths of the dog run's frames on the clock, from 65 % to all of them. Counted as half, a heavy part that
        // began at 85 % came down to 65 %, then 55 and 50, with frames over at each; counted as a third, a share is
        // seldom taken that is still over, and then the next frames take a smaller one.
        for (size_t smaller = now + 1; smaller + 1 < shares.size(); ++smaller) {
            const double pixels = shares[smaller] * shares[smaller] / (shares[now] * shares[now]);
            if (lesser * (1 - kPixelsShare + kPixelsShare * pixels) < kShareOfBudget * kBudget) return shares[smaller];
        }
        return shares.back();
    }
    if (over) mOver = judged;
    if (near) mNearest = judged;
    mSlowest = std::max(mSlowest, seconds);
    mOnClock.push_back(std::max(0.0, wall - seconds));
    if (mOnClock.size() < kFramesToGrow) return std::nullopt;
    const auto middle = mOnClock.begin() + kFramesToGrow / 2;
    std::ranges::nth_element(mOnClock, middle);
    const double growth = now == 0 ? std::numeric_limits<double>::infinity()
                                   : shares[now - 1] * shares[now - 1] / (shares[now] * shares[now]);
    const bool grows = (mSlowest + *middle) * growth < kShareOfBudget * kBudget;
    mSlowest = 0;
    mOnClock.clear();
    if (!grows) return std::nullopt;
    restart();
    return shares[now - 1];
}

namespace {

constexpr Vec2 kHalfView{0.4f, 0.6f}; // of the test set, at a distance of 1

/// The processor time of the process, or of the calling thread, so far.
double processorSeconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

/// A bumpy wall across the view at `distance`, from its top down to `bottom` of the screen's height, of two triangles
/// in each cell of its grid.
Mesh::Part wallOfCells(float distance, float bottom, int columns, int rows) {
    const Vec2 half = kHalfView * distance * 1.05f;
    Mesh::Part part;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) {
            const float u = float(column) / columns, v = float(row) / rows;
            const float x = (2 * u - 1) * half.x, y = half.y - v * (1 + bottom) * half.y;
            const Vec3 normal = normalized({std::sin(x * 9), std::cos(y * 7), -2});
            part.vertices.push_back({{x, y, distance + normal.x * 0.2f}, normal, {u, v}, {200, 170, 140, 255}});
        }
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t at = row * (columns + 1) + column, below = at + columns + 1;
            part.indices.insert(part.indices.end(), {at, at + 1, below + 1, at, below + 1, below});
        }
    return part;
}

} // namespace

double secondsWithComputerToItself(double wall, double processor, double own, int cores) {
    return std::min(wall, own + std::max(0.0, processor - own) / std::max(cores, 1));
}

std::optional<int> Renderer::softwareCores() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    if (renderer.find("llvmpipe") == renderer.npos && renderer.find("softpipe") == renderer.npos) return std::nullopt;
    cpu_set_t allowed;
    int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    // The driver starts as many threads as it is told to, and draws on the calling thread with none.
    if (const char* threads = std::getenv("LP_NUM_THREADS"); threads && *threads)
        cores = std::min(cores, std::max(1, std::atoi(threads)));
    return cores;
}

double Renderer::fastestTestSet(int width, int height, float scale, int warmUps) {
    // About as much as the heaviest scenes draw: 30,000 lit triangles that fill the screen, partly twice over, in four
    // lamps' light, before the sky.
    const auto mesh = std::make_shared<Mesh>(std::vector{wallOfCells(6, 1, 75, 100), wallOfCells(4, 0.2f, 75, 100)});
    // In a haze, as the heaviest scenes are.
    const Environment air{.hazeStart = 2, .hazeEnd = 1000};
    RenderPass pass{.view = Mat4(1),
                    .clear = Camera::Clear::Background,
                    .backgroundTop = Color(0.5f, 0.7f, 1, 1),
                    .backgroundBottom = kWhite,
                    .environment = air};
    pass.projection = projection(kHalfView, 0.1f, 1000, false);
    for (int i = 0; i < 4; ++i)
        pass.lamps.push_back({i == 0 ? Vec4(-normalized(air.sunDirection), 0) : Vec4(i - 2.f, 1, 4, 6), Vec3(0.3f)});
    for (size_t part = 0; part < 2; ++part) pass.meshes.push_back({mesh, part, Mat4(1), {.color = kWhite}});

    // As a frame draws the world: straight into the window, or into its picture and scaled up into the window.
    const View view{.depth = 0, .pass = std::move(pass)};
    const float share = std::exchange(worldScale, scale);
    mViewport = letterbox(width, height);
    mWindowWidth = width;
    mWindowHeight = height;
    mPart.reset();
    const std::optional<int> cores = softwareCores();
    std::vector<double> times; // noise only makes them longer
    for (int time = 0; time < warmUps + 3; ++time) {
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        const double processor = processorSeconds(CLOCK_PROCESS_CPUTIME_ID),
                     own = processorSeconds(CLOCK_THREAD_CPUTIME_ID);
        drawCameras({&view}, true, false);
        glFinish();
        if (time < warmUps) continue;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.push_back(cores
                            ? secondsWithComputerToItself(wall, processorSeconds(CLOCK_PROCESS_CPUTIME_ID) - processor,
                                                          processorSeconds(CLOCK_THREAD_CPUTIME_ID) - own, *cores)
                            : wall);
    }
    worldScale = share;
    mShown.reset(); // the window and the world's picture hold the test set
    return std::ranges::min(times);
}

void Renderer::judgeSmoothing(int width, int height) {
    smoothsEdges = true;
    useEdges(judgeWorldScale(width, height));
    if (!smoothsEdges) judgeWorldScale(width, height);
    log::info("Edges are {}, and the world is drawn at {:.0f}% of the window's pixels each way.",
              smoothsEdges ? "smoothed" : "hard", 100 * worldScale);
}

bool Renderer::judgeWorldScale(int width, int height) {
    // The test set's fastest time is about that of the slowest frames of the heaviest scenes, with their pictures and
    // text; a fifth is left for the noise of other work. A smaller share costs less by the pixels it leaves out, and
    // more by its scaling up; what each triangle costs stays.
    constexpr double kShareOfBudget = kAimedShareOfBudget;
    const std::span<const float> shares = kWorldShares;
    for (const float share : shares) {
        // The first of each way also makes the driver's code for it; each later one only the memory of another size.
        const double fastest = fastestTestSet(width, height, share, share >= shares[1] ? 2 : 1);
        log::info("A set as heavy as the heaviest takes {:.1f} ms to draw with {} edges at {:.0f}% of the window's "
                  "pixels each way, with the computer to itself.",
                  fastest * 1000, smoothsEdges ? "smoothed" : "hard", 100 * share);
        if (fastest < kShareOfBudget / 60) {
            useWorldScale(share);
            return true;
        }
    }
    useWorldScale(kLeastWorldScale);
    return false;
}

void Renderer::keepPicture(bool keeps) {
    if (keeps == keepsPicture) return;
    keepsPicture = keeps;
    mShown.reset();
    // A picture of no size gives back its memory.
    if (!keeps) {
        mScreen.beginDrawing(1, 1, false, false);
        mScreen.endDrawing();
    }
}

void Renderer::markFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Reading waits for the driver to finish the frame. Where the frame left the last mark, which the buffer showed
    // that it kept, the mark is known; the frame is then finished with it, at the swap.
    if (std::exchange(mCornerDrawn, false) || !mMarkKept) glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &mMark);
    // The lowest bits of its blue count the frames, so that the buffer of the frame before is told from this one's.
    mMark.b = std::uint8_t((mMark.b & ~7) | (++mMarks & 7));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClearColor(mMark.r / 255.f, mMark.g / 255.f, mMark.b / 255.f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

bool Renderer::showsMark() {
    Pixel shown;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &shown);
    mMarkKept = shown.r == mMark.r && shown.g == mMark.g && shown.b == mMark.b;
    return mMarkKept;
}

namespace {

/// Neither of one colour nor white and clear, which are kept otherwise.
Image patterned(int width, int height, bool opaque) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.set(x, y, {std::uint8_t(x * 8), std::uint8_t(y * 8), 90, std::uint8_t(opaque ? 255 : 128 + x)});
    return image;
}

Image shadesOfWhite(int width, int height) {
    Image image(width, height, {255, 255, 255, 0});
    for (int x = 0; x < width; ++x) image.set(x, 0, {255, 255, 255, std::uint8_t(x * 8)});
    return image;
}

} // namespace

std::vector<Renderer::Shown> Renderer::preparations(int width, int height) {
    // The driver makes code of its own for each kind of picture (colours or shades, of any size or of a power of two,
    // with smaller copies or without, tiled or not) and for each way of drawing (into the window, into a picture with
    // or without depth or smoothing; blended or not, with depth or not) that the frames use.
    std::vector<TexturePtr> pictures;
    for (const Vec2 size : {Vec2(30, 20), Vec2(32, 32), Vec2(32, 20), Vec2(20, 32)}) {
        pictures.push_back(Texture::fromImage("to prepare", patterned(size.x, size.y, true)));
        pictures.push_back(Texture::fromImage("to prepare", patterned(size.x, size.y, false)));
        pictures.push_back(Texture::fromImage("to prepare", shadesOfWhite(size.x, size.y)));
    }
    // A picture of one colour is kept as a single pixel.
    for (const Pixel colour : {Pixel{200, 120, 40, 255}, Pixel{255, 255, 255, 255}})
        pictures.push_back(Texture::fromImage("to prepare", Image(4, 4, colour)));
    std::vector<TexturePtr> changing; // a picture that changes has no smaller copies once it has been drawn
    for (const TexturePtr& picture : pictures) {
        changing.push_back(Texture::fromImage("to prepare", picture->image()));
        pictureOf(*changing.back());
        changing.back()->edit();
    }
    const auto item = [](TexturePtr texture, Rect uv = {0, 0, 1, 1}, Vec2 border = Vec2(0)) {
        return gui::Item{.rect = {10, 10, 60, 40},
                         .clip = kScreen,
                         .color = kWhite,
                         .texture = std::move(texture),
                         .uv = uv,
                         .border = border,
                         .borderUv = border == Vec2(0) ? Vec2(0) : Vec2(0.25f)};
    };
    // Drawn at that share of its pixels each way, with the window's pixels on the picture's: a picture drawn large is
    // looked up in its first level alone, one drawn at its size pixel by pixel, and one drawn small in its smaller
    // copies.
    const Vec2 perUnit = letterbox(width, height).size() / kScreen.size();
    const auto drawnAt = [&](TexturePtr texture, float share) {
        gui::Item drawn = item(texture);
        drawn.rect = Rect(std::round(10 * perUnit.x) / perUnit.x, std::round(10 * perUnit.y) / perUnit.y,
                          texture->width() * share / perUnit.x, texture->height() * share / perUnit.y);
        return drawn;
    };
    // A few a step, so that no step waits long.
    std::vector<Shown> sets;
    std::vector<gui::Item> guiAlone; // each also drawn under a camera over the GUI
    const auto add = [&](std::vector<gui::Item> items, std::vector<View> behindGui = {},
                         std::vector<View> withinGui = {}) {
        if (items.size() == 1 && behindGui.empty() && withinGui.empty()) guiAlone.push_back(items.front());
        // Smoothed edges are given up where frames come too slowly.
        if (smoothsEdges) sets.push_back({width, height, true, items, behindGui, withinGui});
        sets.push_back({width, height, false, std::move(items), std::move(behindGui), std::move(withinGui)});
    };
    for (const auto* kind : {&pictures, &changing})
        for (const TexturePtr& picture : *kind) {
            add({item(picture)});
            add({item(picture, {0, 0, 2, 2})}); // tiled
            add({drawnAt(picture, 1)});
            if (kind == &pictures) add({drawnAt(picture, 0.3f)});
        }
    add({item(pictures[0], {0, 0, 1, 1}, Vec2(8))});
    add({{.rect = {10, 10, 200, 60}, .clip = kScreen, .color = kWhite, .text = "Aa", .style = {}}});

    // What lies ahead is short of the haze, and drawn without it; what lies behind is in it.
    const Environment air{.hazeStart = 3.5f, .hazeEnd = 10};
    RenderPass world{.view = Mat4(1),
                     .projection = projection(kHalfView, 0.1f, 1000, false),
                     .clear = Camera::Clear::Background,
                     .backgroundTop = Color(0.5f, 0.7f, 1, 1),
                     .backgroundBottom = kWhite,
                     .environment = air};
    for (int i = 0; i < 4; ++i)
        world.lamps.push_back({i == 0 ? Vec4(-normalized(air.sunDirection), 0) : Vec4(i - 2.f, 1, 4, 6), Vec3(0.3f)});
    const Mat4 ahead = compose({0, 0, 3}, kNoRotation, Vec3(1));
    // Each kind of picture in the world too: of any size or of a power of two each way, of colours or of shades.
    for (const bool lit : {true, false})
        for (const TexturePtr& texture :
             {TexturePtr(), pictures[0], pictures[3], pictures[6], pictures[9], pictures[2], pictures[5]}) {
            for (const Vec2 scale : {Vec2(1), Vec2(2)})
                world.meshes.push_back(
                    {Mesh::quad(), 0, ahead, {.texture = texture, .textureScale = scale, .lit = lit}});
            world.meshes.push_back({Mesh::quad(), 0, ahead, {.texture = texture, .lit = lit, .blended = true}});
            // A blended picture that shows a part of itself, as a mouth of a sheet of mouths, tiles.
            if (texture)
                world.meshes.push_back(
                    {Mesh::quad(),
                     0,
                     ahead,
                     {.texture = texture, .textureOffset = Vec2(0.5f, 0), .lit = lit, .blended = true}});
            world.meshes.push_back({Mesh::quad(), 0, ahead, {.texture = texture, .lit = lit, .onTop = true}});
        }
    const size_t firstInHaze = world.meshes.size();
    for (size_t i = 0; i < firstInHaze; ++i)
        if (world.meshes[i].material.lit) {
            world.meshes.push_back(world.meshes[i]);
            world.meshes.back().matrix = compose({0, 0, 4}, kNoRotation, Vec3(1));
        }
    for (const TexturePtr& texture : pictures)
        for (const bool onTop : {false, true})
            world.quads.push_back({.texture = texture,
                                   .corners = {Vec3(-1, 1, 3), Vec3(1, 1, 3), Vec3(1, -1, 3), Vec3(-1, -1, 3)},
                                   .color = kWhite,
                                   .onTop = onTop});
    // The world behind the GUI, a mesh or a picture at a time, and over it; cameras that draw into pictures, with
    // meshes and with pictures alone.
    RenderPass alone = world;
    for (const MeshItem& mesh : world.meshes) {
        alone.meshes = {mesh};
        alone.quads.clear();
        add({}, {{0, std::nullopt, alone}});
    }
    // A moving picture laid over an unlit mesh is drawn in the same fill as it: each kind of picture that may lie so
    // over each that may lie under it, and over none.
    const Mat4 nearer = compose({0, 0, 2.99f}, kNoRotation, Vec3(1));
    for (const TexturePtr& under : {TexturePtr(), pictures[3], pictures[5], pictures[12]})
        for (const TexturePtr& over : {pictures[3], pictures[5], pictures[12]}) {
            alone.meshes = {{Mesh::quad(), 0, ahead, {.texture = under, .lit = false}},
                            {Mesh::quad(),
                             0,
                             nearer,
                             {.texture = over, .textureOffset = Vec2(0.5f, 0), .lit = false, .blended = true}}};
            add({}, {{0, std::nullopt, alone}});
        }
    for (const draw::Quad& quad : world.quads) {
        alone.meshes.clear();
        alone.quads = {quad};
        add({}, {{0, std::nullopt, alone}});
    }
    // The world with scenery kept, each kind of mesh kept in one set and drawn over what is kept in the other.
    for (const int inTurn : {0, 1})
        for (const bool smoothed : {true, false})
            if (!smoothed || smoothsEdges)
                sets.push_back({width, height, smoothed, {}, {{0, std::nullopt, world}}, {}, inTurn});
    RenderPass flat = world, over = world;
    flat.meshes.clear();
    over.clear = Camera::Clear::DepthOnly;
    over.meshes = {world.meshes.front(), world.meshes[firstInHaze]};
    over.quads.clear();
    add({item(pictures[0])}, {}, {{0, 0, over}});
    // Under such a camera, hard edges draw the GUI after its opaque meshes, with a test of their depth. Most of the
    // driver's code for that is made already, so a few are drawn at once, side by side so that none hides another.
    constexpr size_t kAtOnce = 8;
    for (size_t first = 0; first < guiAlone.size(); first += kAtOnce) {
        std::vector<gui::Item> under;
        for (size_t i = first; i < std::min(first + kAtOnce, guiAlone.size()); ++i) {
            under.push_back(guiAlone[i]);
            under.back().rect.x += 70.f * (i - first);
        }
        sets.push_back({width, height, false, std::move(under), {}, {{0, 0, over}}});
    }
    for (const RenderPass* pass : {&world, &flat})
        for (const bool smoothed : {true, false}) {
            if (smoothed && !smoothsEdges) continue;
            const TexturePtr target = Texture::renderTarget("to prepare", 16, 16); // which a frame draws once
            target->mPendingPass = std::make_shared<RenderPass>(*pass);
            sets.push_back({width, height, smoothed, {item(target), drawnAt(target, 1)}});
        }
    return sets;
}

bool Renderer::prepareDrawing(int width, int height) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Made once: a first step that spends its share on making them draws none of them, and the next goes on.
    if (mPrepared == 0 && mPreparations.empty()) {
        mPreparations = preparations(width, height);
        mPreparingSince = start;
        mPreparingSteps = 0;
        if (!mSoftwareCores) mSoftwareCores = softwareCores();
        mPreparingSmoothed = std::ranges::any_of(mPreparations, [](const Shown& set) { return set.smoothed; });
    }
    ++mPreparingSteps;
    // Most sets need no new code of the driver, once the first of their kind has been drawn, and take it a fraction
    // of a millisecond: they are drawn one after another until the step's share is spent. One that has the driver make
    // code takes longer, and is the last of its step.
    const bool kept = keepsPicture;
    while (mPrepared < mPreparations.size() && Clock::now() - start < kPreparingPerStep) {
        // What the window shows stays as it is.
        const bool smoothed = std::exchange(smoothsEdges, mPreparations[mPrepared].smoothed);
        auto shown = std::move(mShown);
        const long drawnStep = mDrawnStep;
        // The driver's code is made for the kind of buffer drawn into: the frames are drawn straight into the window's
        // buffer, and into the picture of the game's that stands in for it once the buffer has lost a frame. Where
        // frames are drawn into that picture and may yet be drawn straight into the window, each set is drawn into
        // both.
        const size_t set = mPrepared++;
        for (const bool intoPicture : {true, false}) {
            if (intoPicture ? !kept : !windowMayKeepPixels) continue;
            keepsPicture = intoPicture;
            draw(mPreparations[set], std::vector{Rect()});
        }
        keepsPicture = kept;
        smoothsEdges = smoothed;
        mShown = std::move(shown);
        mDrawnStep = drawnStep;
        // What a software driver holds of the sets' drawings grows from set to set with smoothed edges (at all the
        // pixels its heap in use from 42 to 81-104 MB over them): it is given back as the sets go, and the heap's free
        // pages with it, so that the preparation's peak is not above what a scene's frames hold. It ends its step.
        // Not with hard edges, whose sets leave it less: there the frames after it were slower on 4 cores, the
        // driver's threads waiting, as they were where the drawings at the end gave back all that it held.
        if (mPreparingSmoothed && *mSoftwareCores && mPrepared % kSetsBetweenGivingBack == 0) {
            gl::Picture::letDriverGiveBack();
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            break;
        }
    }
    if (mPrepared < mPreparations.size()) return true;
    // The game's picture of the window takes memory only where the frames are drawn into it, and the scenery kept to
    // prepare the driver none.
    if (!keepsPicture) {
        mScreen.beginDrawing(1, 1, false, false);
        mScreen.endDrawing();
    }
    forgetScenery();
    // Nor, with smoothed edges, the world's picture, which the first frame that draws the world makes anew: the
    // screens shown meanwhile, as the start screen with its sign-in, mostly draw none (at all the pixels it is 22 MB).
    if (mPreparingSmoothed && !mPreparations.empty()) {
        mWorld.beginDrawing(1, 1, false, true);
        mWorld.endDrawing();
        mShown.reset();
    }
    if (!mSoftwareCores) mSoftwareCores = softwareCores();
    if (*mSoftwareCores && !mPreparations.empty()) {
        gl::Picture::letDriverGiveBack();
#if defined(__GLIBC__)
        // What the sets drew into and from, given back, leaves pages of the heap free among what stays: returned now,
        // they are not resident through the scene (as the assessment starts with smoothed edges, 151 MB where 174).
        malloc_trim(0);
#endif
    }
    if (!mPreparations.empty())
        log::info("The driver is prepared for every way of drawing: {} sets in {} steps, {:.2f} s.", mPrepared,
                  mPreparingSteps, std::chrono::duration<double>(Clock::now() - mPreparingSince).count());
    mPreparations.clear();
    return false;
}

void Renderer::useEdges(bool smoothed) {
    if (smoothed != smoothsEdges) mShareBudget.restart();
    smoothsEdges = smoothed;
    if (smoothed) return;
    // Hard edges need none of the buffers of smoothed ones, nor a picture of the world.
    mWorld.beginDrawing(1, 1, false, true);
    mWorld.endDrawing();
}

void Renderer::useWorldScale(float scale) {
    worldScale = std::clamp(scale, kLeastWorldScale, 1.f);
    mShown.reset();
    mShareBudget.restart();
}

bool Renderer::noteDrawing(double wall, double processor, double own, double waited) {
    // A frame that draws the kept scenery anew draws the world twice, once for the frames after it: judged as theirs,
    // two such frames within half a second stepped the share down, and on many cores, where a scene's first frames
    // draw at a large share, each step drew it anew at the new size.
    if (holdsWorldScale || !mDrewWorldWidely || mLoaded || mDrewScenery) return false;
    if (!mSoftwareCores) mSoftwareCores = softwareCores();
    // A graphics card's frames wait for the screen, and leave the processor free: it has room for all the pixels.
    if (!*mSoftwareCores) return false;
    // Of the shares, the one drawn now, or the largest below it.
    const std::span<const float> shares = kWorldShares;
    const auto now = std::ranges::find_if(shares, [&](float share) { return share <= worldScale + 1e-3f; });
    if (now == shares.end()) return false;
    // While the thread that drew waited for a core, all of them were taken: by the game's other threads for at most
    // what they ran, spread over the cores, and for the rest by other programs, whose time is not the game's to save.
    const int cores = **mSoftwareCores;
    const double keptByOthers = std::max(0.0, waited - std::max(0.0, processor - own) / cores);
    const std::optional<float> judged =
        mShareBudget.judge(secondsWithComputerToItself(wall, processor, own, cores), std::max(0.0, wall - keptByOthers),
                           shares, static_cast<size_t>(now - shares.begin()));
    const float share = judged.value_or(worldScale);
    if (share == worldScale) return false;
    log::info(
        "Frames that draw most of the world {} the budget at {:.0f}% of the window's pixels each way: it is drawn "
        "at {:.0f}% from now on.",
        share < worldScale ? "go over" : "leave room in", 100 * worldScale, 100 * share);
    useWorldScale(share);
    return true;
}

void Renderer::noteFrameTime(double seconds) {
    if (!smoothsEdges || !mSmoothed || mLoaded || mSmoothing.allows(seconds)) return;
    useEdges(false);
    log::info("This computer draws edges smoothed slower than 60 frames a second: they are drawn hard from now on.");
}

gl::Picture& Renderer::pictureOf(Texture& texture, Vec2 wanted, bool flat) {
    auto* picture = static_cast<gl::Picture*>(texture.mOnGpu.get());
    if (!picture || !picture->isUsable()) {
        texture.mOnGpu = std::make_shared<gl::Picture>();
        picture = static_cast<gl::Picture*>(texture.mOnGpu.get());
    }
    const bool serves = picture->serves(wanted, flat);
    // A picture that keeps changing is not worth its mipmaps.
    if (!serves || texture.mEdited) {
        mLoaded |= !serves;
        flushSprites();
        using Copies = gl::Picture::Copies;
        const Copies copies = serves || texture.mIsTarget ? Copies::None : flat ? Copies::AsDrawn : Copies::All;
        // Made ready on another thread where it could be, of the size wanted; else read here, and a baked picture that
        // is drawn small made smaller as it is read.
        auto ahead = texture.mAhead && !texture.mImage ? std::exchange(texture.mAhead, nullptr)() : nullptr;
        const bool handedOver = ahead && copies != Copies::None && picture->upload(*ahead, copies, wanted);
        // Not of the size wanted, it goes before the picture is read again: the book's page's picture, read ahead
        // halved and drawn a little larger than its halved copy serves, was held beside its reading, whole.
        if (!handedOver) ahead = nullptr;
        if (handedOver) {
            // handed over as it is
        } else if (texture.mImage) {
            picture->upload(*texture.mImage, copies, wanted);
        } else if (const auto rows = texture.mRows ? texture.mRows() : nullptr;
                   !rows || !picture->upload(*rows, copies, wanted)) {
            // A picture made in code, as printed letters are, is made at the size it is to be drawn at, and is made
            // again whenever it is wanted larger than it was kept: halved because it was first drawn small, as in a
            // bubble that swells from nothing, it was made anew whole a few frames later, 3-4 ms each time. So it
            // has its smaller copies from the first, to be drawn at any size.
            picture->upload(texture.mSource(), texture.mRows || copies != Copies::AsDrawn ? copies : Copies::All,
                            texture.mRows ? wanted : Vec2(1e9f));
        }
    }
    texture.mEdited = false;
    return *picture;
}

Vec2 Renderer::pixelsCovered(const Mat4& toClip, const draw::Quad& quad) const {
    const auto onScreen = [&](int corner) {
        const Vec4 clip = toClip * Vec4(quad.corners[corner], 1);
        return Vec2(clip) / std::max(clip.w, 1e-3f) * glm::max(mViewport.size(), kScreen.size()) / 2.f;
    };
    return Vec2(glm::distance(onScreen(0), onScreen(1)), glm::distance(onScreen(0), onScreen(3))) /
           glm::max(glm::abs(quad.uv.size()), 1e-3f);
}

void Renderer::hurryPicturesAhead(const Shown& shown, const Hidden& hidden) {
    // In the order that they are drawn, near enough: the passes filmed into pictures, the world behind the GUI, the
    // GUI with what is drawn within it. Each hurried goes before those hurried before it, so the thread begins with
    // the last; the drawing, reading what the thread has not begun, begins with the first. The frame that shows the
    // letter scene's new letter read its outline, mask and guide lines itself, one after the other, 17 ms.
    const auto hurry = [](const Texture* texture) {
        if (texture && texture->mAhead && texture->mHurry && !texture->mImage) texture->mHurry();
    };
    const auto hurryPass = [&](const RenderPass& pass) {
        for (const MeshItem& item : pass.meshes) hurry(item.material.texture.get());
        for (const draw::Quad& quad : pass.quads) hurry(quad.texture.get());
    };
    const auto& items = shown.items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].texture && !hidden.items[i] && items[i].texture->mPendingPass)
            hurryPass(*items[i].texture->mPendingPass);
    for (const View& view : shown.behindGui) hurryPass(view.pass);
    for (size_t i = 0; i < items.size(); ++i)
        if (!hidden.items[i] && items[i].color.a > 0) hurry(items[i].texture.get());
    for (const View& view : shown.withinGui) hurryPass(view.pass);
}

void Renderer::drawPendingPass(Texture& target) {
    if (const auto pass = std::exchange(target.mPendingPass, nullptr)) {
        const bool layers = std::exchange(mLayersDrawnTogether, false);
        drawPasses(pictureOf(target), target.width(), target.height(), {pass.get()});
        mLayersDrawnTogether = layers;
        target.mDrawnPass = pass;
    }
}

Image Renderer::readTarget(Texture& target) {
    drawPendingPass(target);
    return pictureOf(target).read();
}

void Renderer::drawPendingPasses(const std::vector<const RenderPass*>& passes) {
    for (const RenderPass* pass : passes) {
        for (const MeshItem& item : pass->meshes)
            if (item.material.texture) drawPendingPass(*item.material.texture);
        for (const draw::Quad& quad : pass->quads) drawPendingPass(*quad.texture);
    }
}

namespace {

/// Whether two passes see the same from the same place in the same light, so that a mesh drawn in one is drawn the
/// same in the other.
bool seesAlike(const RenderPass& one, const RenderPass& other) {
    return one.view == other.view && one.projection == other.projection && one.clear == other.clear &&
           one.backgroundTop == other.backgroundTop && one.backgroundBottom == other.backgroundBottom &&
           one.environment == other.environment && one.lamps == other.lamps;
}

/// For each of `wanted`, the place in `among` of a mesh drawn just as it is, each taken once; -1 where there is none.
std::vector<int> placesOf(const std::vector<MeshItem>& wanted, const std::vector<MeshItem>& among) {
    std::vector<int> places(wanted.size(), -1);
    std::vector<bool> taken(among.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        // Most are where they were.
        if (i < among.size() && !taken[i] && among[i] == wanted[i]) {
            places[i] = int(i);
            taken[i] = true;
            continue;
        }
        for (size_t j = 0; j < among.size(); ++j)
            if (!taken[j] && among[j] == wanted[i]) {
                places[i] = int(j);
                taken[j] = true;
                break;
            }
    }
    return places;
}

/// About how much of a clip space two wide a mesh's box covers, each pixel counted once for each mesh.
float areaOf(const RenderPass& pass, const MeshItem& item) {
    const std::optional<Rect> box = projected(pass.projection * pass.view * item.matrix, item.mesh->bounds());
    if (!box) return 4;
    const Rect seen = box->intersected({-1, -1, 2, 2});
    return std::max(0.f, seen.width) * std::max(0.f, seen.height);
}

} // namespace

void Renderer::keepScenery(const RenderPass& pass, const RenderPass* before, int width, int height, bool smooth,
                           int inTurn) {
    // Kept scenery costs a copy of its pixels and depth each frame, and in a frame that draws it anew as much as
    // drawing it: it is drawn anew only where the meshes that stay fill at least a screen and a half.
    constexpr float kLeastArea = 1.5f * 4;
    // Only under a camera that has stayed, with the light, for a fifth of a second. A camera that eases to its place
    // moves by a quarter of a pixel every few frames as it comes to rest, each move shown once it is that far: kept
    // once it had stood for two frames, the pool's scenery was drawn anew at three such stops of each glide, and the
    // fourth drawing within two seconds had it rest for ten while the camera stood still.
    constexpr int kStillFrames = 12;
    // Only the meshes that have been drawn just so for a fifth of a second: a figure that breathes or stands for a few
    // frames between its moves, kept with the rest, had all of it drawn anew at its next move, at each of four frames
    // in a row and then not kept for ten seconds.
    constexpr int kStayedFrames = 12;
    // Where it has been drawn this many times within so many steps, as under a camera that moves most of the time,
    // it rests for longer.
    constexpr size_t kDrawingsToRest = 4;
    constexpr long kStepsToRest = 120, kRestingSteps = 600;
    // Opaque, and with a picture whose pixels do not change.
    const auto canStay = [](const MeshItem& item) {
        const Texture* picture = item.material.texture.get();
        return !isBlended(item.material) && !(picture && (picture->mIsTarget || picture->mEdited));
    };
    // With smoothed edges the kept picture takes 32 bytes a pixel of the world, beside the world's own 36: at all the
    // pixels of a window of 640 by 960, 20 MB more, which made the largest scene's peak go over 200 MB on 8 cores,
    // where the share is large because the frames have room. None is kept that would take more than this.
    constexpr long kMostBytes = 12 << 20;
    Scenery& scenery = mScenery;
    if (!gl::KeptPicture::canCopy(smooth)) return;
    scenery.kept.assign(pass.meshes.size(), false);
    // One of another size or smoothing is of no use: it is given back at once, rather than beside the world's new
    // picture until it is drawn anew.
    if (inTurn < 0 && scenery.picture.takesMemory() && !scenery.picture.fits(width, height, smooth)) forgetScenery();
    scenery.stillFrames = before && seesAlike(*before, pass) ? scenery.stillFrames + 1 : 0;
    // A mesh that has moved out of the kept scenery, as a figure that breathes and stood for a frame, is not kept again
    // in the scene: kept with the rest, each of its moves had all of them drawn anew.
    if (scenery.moversVisit != World::get().visit) {
        scenery.movers.clear();
        scenery.moversVisit = World::get().visit;
    }
    // How many frames before this one have drawn each mesh just as it is.
    {
        std::vector<int> stayed(pass.meshes.size(), 0);
        if (before && inTurn < 0) {
            const std::vector<int> places = placesOf(pass.meshes, before->meshes);
            for (size_t i = 0; i < places.size(); ++i)
                if (places[i] >= 0 && size_t(places[i]) < scenery.stayed.size())
                    stayed[i] = scenery.stayed[places[i]] + 1;
        }
        scenery.stayed = std::move(stayed);
    }
    bool movedOut = false; // only meshes that it held have moved
    const auto holds = [&] {
        if (!scenery.pass || inTurn >= 0 || !scenery.picture.fits(width, height, smooth) ||
            !seesAlike(*scenery.pass, pass))
            return false;
        for (const MeshItem& item : scenery.pass->meshes)
            if (item.material.texture && item.material.texture->mEdited) return false;
        const std::vector<int> places = placesOf(scenery.pass->meshes, pass.meshes);
        for (size_t i = 0; i < places.size(); ++i)
            if (places[i] < 0) scenery.movers.emplace(scenery.pass->meshes[i].mesh.get(), scenery.pass->meshes[i].part);
        movedOut = std::ranges::count(places, -1) > 0;
        if (movedOut) return false;
        for (const int place : places) scenery.kept[place] = true;
        return true;
    };
    if (!holds()) {
        scenery.pass.reset();
        scenery.kept.assign(pass.meshes.size(), false);
        const long step = Time::stepCount();
        if (inTurn < 0 && (step < scenery.restUntil || scenery.stillFrames < kStillFrames ||
                           gl::KeptPicture::bytesFor(width, height, smooth) > kMostBytes))
            return;
        std::vector<MeshItem> staying;
        float area = 0;
        for (size_t i = 0; i < pass.meshes.size(); ++i) {
            const bool stays = inTurn < 0 ? scenery.stayed[i] >= kStayedFrames : int(i % 2) == inTurn;
            if (!stays || !canStay(pass.meshes[i]) ||
                scenery.movers.contains({pass.meshes[i].mesh.get(), pass.meshes[i].part}))
                continue;
            staying.push_back(pass.meshes[i]);
            scenery.kept[i] = true;
            area += areaOf(pass, pass.meshes[i]);
        }
        if (inTurn < 0 && area < kLeastArea) {
            scenery.kept.assign(pass.meshes.size(), false);
            return;
        }
        // To prepare the driver, which copies none of it, a small one does.
        constexpr int kPreparingSize = 16;
        drawScenery(pass, std::move(staying), inTurn < 0 ? width : kPreparingSize, inTurn < 0 ? height : kPreparingSize,
                    smooth);
        if (inTurn < 0) {
            mDrewScenery = true;
            // A drawing that a mesh moving out of it brought is not one of a camera that moves: that mesh is not kept
            // again in this visit. Counted, the figures of the pool, whose parts stand now and then, had it drawn anew
            // four frames in a row once the camera had stopped, and then rest for ten seconds.
            if (!movedOut) scenery.drawnSteps.push_back(step);
            if (scenery.drawnSteps.size() > kDrawingsToRest) scenery.drawnSteps.pop_front();
            if (scenery.drawnSteps.size() == kDrawingsToRest && step - scenery.drawnSteps.front() < kStepsToRest) {
                scenery.restUntil = step + kRestingSteps;
                scenery.drawnSteps.clear();
            }
        } else
            scenery.pass.reset(); // drawn only to prepare the driver
    }
    scenery.keptFor = &pass;
}

void Renderer::forgetScenery() {
    mScenery.pass.reset();
    mScenery.picture.clear();
    // Hard edges at the full resolution need no picture of the world but to copy scenery into.
    if (!smoothsEdges && worldScale >= 1) {
        mWorld.beginDrawing(1, 1, false, true);
        mWorld.endDrawing();
    }
}

void Renderer::drawScenery(const RenderPass& pass, std::vector<MeshItem> meshes, int width, int height, bool smooth) {
    flushSprites();
    RenderPass kept = pass;
    kept.meshes = std::move(meshes);
    kept.quads.clear();
    mScenery.picture.beginDrawing(width, height, smooth);
    glDisable(GL_SCISSOR_TEST);
    // All of it, whatever part the frame draws and whatever lies over it, as the frames that copy it may draw others.
    const auto drawnClip = std::exchange(mDrawnClip, std::nullopt);
    const auto covering = std::exchange(mCovering, {});
    const bool upright = std::exchange(mUpright, false);
    auto underOpaque = std::exchange(mUnderOpaque, nullptr);
    mScenery.keptFor = nullptr;
    drawPass(kept);
    mDrawnClip = drawnClip;
    mCovering = covering;
    mUpright = upright;
    mUnderOpaque = std::move(underOpaque);
    mScenery.picture.endDrawing();
    mScenery.pass = std::move(kept);
    ++mScenery.drawings;
}

void Renderer::drawPasses(gl::Picture& surface, int width, int height, const std::vector<const RenderPass*>& passes,
                          int sampled) {
    drawPendingPasses(passes);
    glDisable(GL_SCISSOR_TEST);
    // Flat pictures bring their own soft edges, and nothing of theirs writes depth.
    const bool isFlatTarget = &surface != &mWorld && passes.front()->meshes.empty();
    mSmoothed |= smoothsEdges && !isFlatTarget;
    surface.beginDrawing(width, height, smoothsEdges && !isFlatTarget && sampled == 1, !isFlatTarget);
    mScenery.into = &surface;
    mScenery.pixels = Rect(0, 0, width, height);
    if (&surface == &mWorld && mPart) {
        // Only what the window shows anew. The world's picture is upside down, as every picture, and lies over the
        // letterbox; where it has fewer pixels than the window, with one more each way, which its scaling up reads.
        // Supersampled, in whole pixels of the world, each of which is averaged from its samples.
        const Vec2 world = Vec2(width, height) / float(sampled), scale = world / mViewport.size();
        const float margin = scale.x < 1 || scale.y < 1 ? 1 : 0;
        const float x = mPart->x - mViewport.x, y = mViewport.y + mViewport.height - mPart->bottom();
        const float left = std::max(0.f, std::floor(x * scale.x) - margin),
                    right = std::min(world.x, std::ceil((x + mPart->width) * scale.x) + margin),
                    bottom = std::max(0.f, std::floor(y * scale.y) - margin),
                    top = std::min(world.y, std::ceil((y + mPart->height) * scale.y) + margin);
        const float by = float(sampled);
        const Rect inPicture = mPart->width > 0 && mPart->height > 0 && left < right && bottom < top
                                   ? Rect(left * by, bottom * by, (right - left) * by, (top - bottom) * by)
                                   : Rect();
        glEnable(GL_SCISSOR_TEST);
        glScissor(inPicture.x, inPicture.y, inPicture.width, inPicture.height);
        // A frame that shows nothing still has the driver make what copies the world's picture out of its smoothing.
        if (inPicture.width <= 0) glScissor(0, 0, 1, 1);
        limitMeshesTo(inPicture, Rect(0, 0, width, height));
        mScenery.pixels = inPicture;
    }
    // Kept scenery copied over all the pixels drawn brings their colour and depth with it. Cleared first, the copy
    // waited for the driver's threads to fill the clearing, with the frame's thread idle.
    mScenery.copiedOver = mScenery.keptFor && mScenery.pixels.width > 0 && mScenery.pixels.height > 0 &&
                          mScenery.picture.fits(width, height, smoothsEdges && !isFlatTarget && sampled == 1);
    if (passes.front()->clear == Camera::Clear::DepthOnly &&
        !(mScenery.copiedOver && passes.front() == mScenery.keptFor)) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (const RenderPass* pass : passes) drawPass(*pass);
    mScenery.copiedOver = false;
    limitMeshesTo(std::nullopt, {});
    surface.endDrawing();
}

void Renderer::drawPass(const RenderPass& pass) {
    // Into a picture upside down, so that the result has its top row first like every other picture.
    const Mat4 toClip = compose(Vec3(0), kNoRotation, {1, mUpright ? 1.f : -1.f, 1}) * pass.projection * pass.view;
    const bool keeps = &pass == mScenery.keptFor;
    glDepthMask(true);
    if (!(keeps && mScenery.copiedOver)) glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);

    // What stays of the scenery is copied as it was drawn, with the sky behind it, and only the rest is drawn over.
    if (keeps) mScenery.picture.copyInto(*mScenery.into, mScenery.pixels);

    // Near things first, and the background last, so that little is shaded twice.
    std::vector<std::pair<float, const MeshItem*>> opaque;
    for (size_t i = 0; i < pass.meshes.size(); ++i) {
        const MeshItem& item = pass.meshes[i];
        if (!isBlended(item.material) && !(keeps && mScenery.kept[i]))
            opaque.emplace_back(transformPoint(pass.view * item.matrix, item.mesh->bounds().center()).z, &item);
    }
    std::ranges::stable_sort(opaque, {}, [](const auto& entry) { return entry.first; });
    const std::vector<Blended> blended = blendedInOrder(pass);
    {
        std::vector<const MeshItem*> under;
        for (const auto& [distance, item] : opaque) under.push_back(item);
        // Of a power of two each way, with its smaller copies, as the pictures of surfaces that tile are.
        if (mLayersDrawnTogether)
            mLayers = layersOf(pass, toClip, blended, under, [](const Texture& picture) {
                return std::has_single_bit(unsigned(picture.width())) &&
                       std::has_single_bit(unsigned(picture.height())) && !picture.mIsTarget && !picture.mEdited;
            });
    }
    for (const auto& [distance, item] : opaque) drawMesh(pass, toClip, *item);
    glDepthMask(false);
    if (mUnderOpaque && mUpright) drawUnderOpaque();
    if (pass.clear == Camera::Clear::Background && !keeps) {
        const float top = mUpright ? 1 : -1;
        addSprite(pictureOf(*Texture::white()), {{{-1, top, 1}, {1, top, 1}, {1, -top, 1}, {-1, -top, 1}}},
                  {0, 0, 1, 1}, pass.backgroundTop, pass.backgroundBottom);
        flushSprites(mSkyProgram);
    }

    glEnable(GL_BLEND);
    beginSprites(toClip);
    bool onTop = false;
    for (const Blended& entry : blended) {
        if (entry.mesh &&
            std::ranges::any_of(mLayers, [&](const MeshLayer& layer) { return layer.over == entry.mesh; }))
            continue; // drawn with the mesh under it
        if (!onTop && (entry.mesh ? entry.mesh->material.onTop : entry.quad->onTop)) {
            flushSprites();
            glDisable(GL_DEPTH_TEST);
            onTop = true;
        }
        if (const draw::Quad* quad = entry.quad) {
            addSprite(pictureOf(*quad->texture, pixelsCovered(toClip, *quad)), quad->corners, quad->uv, quad->color,
                      quad->color);
        } else {
            flushSprites();
            drawMesh(pass, toClip, *entry.mesh);
        }
    }
    flushSprites();
    mLayers.clear();
}

Renderer::MeshProgram& Renderer::meshProgram(bool textured, bool lit, bool hazy, bool layered) {
    hazy &= lit;
    MeshProgram& program = mMeshPrograms[8 * layered + 4 * hazy + 2 * textured + lit];
    if (program.id) return program;
    const std::string defines = "#define TEXTURED " + std::to_string(textured) + "\n#define LIT " +
                                std::to_string(lit) + "\n#define HAZY " + std::to_string(hazy) + "\n#define LAYERED " +
                                std::to_string(layered) + "\n";
    const GLuint id = gl::buildProgram(defines + kMeshVertex, defines + kMeshFragment);
    const auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    if (layered) {
        glUseProgram(id);
        glUniform1i(at("over"), 1); // the picture laid over the mesh's own is on the second unit
    }
    return program = {id,
                      at("toClip"),
                      at("model"),
                      at("normals"),
                      at("depthRow"),
                      at("tint"),
                      at("uvTransform"),
                      at("sky"),
                      at("ground"),
                      at("lampPlaces"),
                      at("lampLights"),
                      at("lampCount"),
                      at("haze"),
                      at("hazeRange"),
                      at("overRows"),
                      at("overTint")};
}

void Renderer::drawMesh(const RenderPass& pass, const Mat4& toClip, const MeshItem& item) {
    using Geometries = std::deque<gl::Geometry>;
    auto* geometries = static_cast<Geometries*>(item.mesh->mOnGpu.get());
    if (!geometries || !geometries->front().isUsable()) {
        mLoaded = true;
        item.mesh->mOnGpu = std::make_shared<Geometries>();
        geometries = static_cast<Geometries*>(item.mesh->mOnGpu.get());
        for (const Mesh::Part& part : item.mesh->parts()) geometries->emplace_back(part);
    }

    const Mat4 modelToClip = toClip * item.matrix;
    // What lies wholly beside the picture, or the part of it drawn, or nearer or farther than the camera sees, is left
    // out, rather than have the driver work out its corners for nothing, and so is what opaque pictures drawn over it
    // hide. Of a large part, so are the pieces that do; the rest is drawn a run of pieces at a time.
    const Rect drawn = mDrawnClip.value_or(Rect(-1, -1, 2, 2));
    const auto shows = [&](const Bounds& bounds) {
        if (!reaches(modelToClip, bounds, drawn)) return false;
        if (mCovering.empty()) return true;
        const std::optional<Rect> box = projected(modelToClip, bounds);
        return !box || !isCovered(*box);
    };
    if (!shows(item.mesh->bounds())) return;
    const std::vector<Mesh::Piece>& pieces = item.mesh->piecesOf(item.part);
    mRuns.clear();
    for (const Mesh::Piece& piece : pieces) {
        if (!shows(piece.bounds)) continue;
        if (!mRuns.empty() && mRuns.back().first + mRuns.back().second == piece.first)
            mRuns.back().second += piece.count;
        else
            mRuns.emplace_back(piece.first, piece.count);
    }
    if (!pieces.empty() && mRuns.empty()) return;

    const Material& material = item.material;
    const Environment& air = pass.environment;
    const Vec4 depthRow(pass.view[0].z, pass.view[1].z, pass.view[2].z, pass.view[3].z);
    const auto layer = std::ranges::find(mLayers, &item, &MeshLayer::under);
    const bool layered = layer != mLayers.end();
    MeshProgram& program = meshProgram(material.texture != nullptr, material.lit,
                                       material.lit && reachesHaze(depthRow, air, item), layered);
    glUseProgram(program.id);
    glUniformMatrix4fv(program.toClip, 1, false, &modelToClip[0].x);
    // What the program holds from the mesh drawn with it before is not set again.
    const Vec4 tint(material.color.r, material.color.g, material.color.b, material.color.a);
    if (program.tint != tint) glUniform4fv(program.tintAt, 1, &tint.x);
    program.tint = tint;
    if (layered) {
        gl::Picture& over = pictureOf(*layer->over->material.texture);
        glActiveTexture(GL_TEXTURE1);
        over.bind(true);
        glActiveTexture(GL_TEXTURE0);
        glUniform4fv(program.overRows, 2, &layer->overRows[0].x);
        glUniform4fv(program.overTint, 1, &layer->overTint.x);
    }
    if (material.texture) {
        // A picture with clear edges would show its far side's pixels along them if it tiled.
        pictureOf(*material.texture)
            .bind(!material.blended || material.textureOffset != Vec2(0) || material.textureScale != Vec2(1));
        const Vec4 uvTransform(material.textureScale, material.textureOffset);
        if (program.uvTransform != uvTransform) glUniform4fv(program.uvTransformAt, 1, &uvTransform.x);
        program.uvTransform = uvTransform;
    }
    const glm::mat3 m(item.matrix);
    const bool mirrored = glm::determinant(m) < 0;
    if (material.lit) {
        const glm::mat3 normals =
            glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1])) * (mirrored ? -1.f : 1.f);
        glUniformMatrix4fv(program.model, 1, false, &item.matrix[0].x);
        glUniformMatrix3fv(program.normals, 1, false, &normals[0].x);
        // What the pass gives every mesh is set again only when it differs from what the program holds.
        PassLight light{.depthRow = depthRow,
                        .sky = Vec3(air.skyLight.r, air.skyLight.g, air.skyLight.b),
                        .ground = Vec3(air.groundLight.r, air.groundLight.g, air.groundLight.b),
                        .haze = Vec3(air.haze.r, air.haze.g, air.haze.b),
                        .hazeRange = Vec2(air.hazeStart, 1 / std::max(air.hazeEnd - air.hazeStart, 1e-3f))};
        // The slots after the last lamp that gives light add nothing to any vertex: most scenes have the sun alone.
        for (int i = 0; i < 4; ++i) {
            light.lampPlaces[i] = pass.lamps[i].place;
            light.lampLights[i] = pass.lamps[i].light;
            if (light.lampLights[i] != Vec3(0)) light.lampCount = i + 1;
        }
        if (program.light != light) {
            glUniform4fv(program.depthRow, 1, &light.depthRow.x);
            glUniform3fv(program.sky, 1, &light.sky.x);
            glUniform3fv(program.ground, 1, &light.ground.x);
            glUniform4fv(program.lampPlaces, 4, &light.lampPlaces[0].x);
            glUniform3fv(program.lampLights, 4, &light.lampLights[0].x);
            glUniform1i(program.lampCount, light.lampCount);
            glUniform3fv(program.haze, 1, &light.haze.x);
            glUniform2fv(program.hazeRange, 1, &light.hazeRange.x);
            program.light = light;
        }
    }
    setEnabled(GL_CULL_FACE, !material.doubleSided);
    glFrontFace(mirrored == mUpright ? GL_CCW : GL_CW); // clockwise, but for the upside-down drawing
    long triangles = 0;
    if (pieces.empty()) {
        (*geometries)[item.part].draw();
        triangles = long(item.mesh->parts()[item.part].indices.size() / 3);
    }
    for (const auto& [first, count] : mRuns) {
        (*geometries)[item.part].draw(first, count);
        triangles += count / 3;
    }
    mTriangles += triangles;
    if ((mTrianglesHeld += triangles) >= kTrianglesPerHandOver) {
        glFlush();
        mTrianglesHeld = 0;
    }
}

void Renderer::limitMeshesTo(std::optional<Rect> pixels, Rect surface) {
    mDrawnClip.reset();
    // An empty part still draws everything into no pixel, as while the driver is prepared.
    if (!pixels || pixels->width <= 0 || pixels->height <= 0) return;
    const Vec2 start = (pixels->position() - surface.position()) / surface.size() * 2.f - 1.f;
    mDrawnClip = Rect(start.x, start.y, pixels->width / surface.width * 2, pixels->height / surface.height * 2);
}

float Renderer::edgeMargin() const {
    constexpr float kMargin = 2;
    if (worldScale >= 1) return kMargin;
    // Scaled up from a share s, each of the window's pixels mixes the two pixels of the world's picture nearest its
    // middle, each 1/s of the window's pixels wide, and a pixel of the world shows an edge that reaches its sample
    // nearest to it: a quarter of the pixel in where four pixels are averaged to it, an eighth with the driver's
    // samples, half with hard edges. So what changes at an edge reaches (1.5 - that) / s - 0.5 of the window's pixels
    // beyond it: 2 at half the pixels each way, 2.6 smoothed at 0.4.
    const float inset = !smoothsEdges ? 0.5f : supersamples ? 0.25f : 0.125f;
    return std::max(kMargin, std::ceil((1.5f - inset) / worldScale - 0.5f));
}

bool Renderer::isCovered(Rect box) const {
    if (mCovering.empty()) return false;
    // In pixels of the window, with what is smoothed or scaled along the edges. Drawn into a picture, the world is
    // upside down.
    const float margin = edgeMargin();
    const float low = mUpright ? box.y : -box.bottom(), high = mUpright ? box.bottom() : -box.y;
    const Vec2 start = Vec2(mViewport.position()) + (Vec2(box.x, low) + 1.f) / 2.f * mViewport.size() - margin,
               end = Vec2(mViewport.position()) + (Vec2(box.right(), high) + 1.f) / 2.f * mViewport.size() + margin;
    const Rect pixels = Rect(start.x, start.y, end.x - start.x, end.y - start.y)
                            .intersected(mPart.value_or(Rect(0, 0, mWindowWidth, mWindowHeight)));
    if (pixels.width <= 0 || pixels.height <= 0) return false;
    std::vector<Rect> over;
    for (const Rect& rect : mCovering)
        if (rect.overlaps(pixels)) over.push_back(rect);
    return !over.empty() && cover(over, pixels);
}

void Renderer::drawUnderOpaque() {
    const auto draw = std::exchange(mUnderOpaque, nullptr);
    // As the GUI is drawn, but at the far end of the depth, which a depth test lets through only where the depth is
    // as cleared.
    setEnabled(GL_SCISSOR_TEST, mPart.has_value());
    if (mPart) glScissor(mPart->x, mPart->y, mPart->width, mPart->height);
    glEnable(GL_BLEND);
    mClip = kScreen;
    beginSprites(compose({-1, 1, 1}, kNoRotation, {2 / kScreenWidth, -2 / kScreenHeight, 1}));
    draw();
    flushSprites();
    // Back to the world's own.
    glDisable(GL_BLEND);
    scissor(mViewport);
}

void Renderer::beginSprites(const Mat4& toClip) {
    glUseProgram(mFlatProgram);
    glUniformMatrix4fv(mFlatToClip, 1, false, &toClip[0].x);
    glUseProgram(mSpriteProgram);
    glUniformMatrix4fv(mSpriteToClip, 1, false, &toClip[0].x);
}

void Renderer::addSprite(gl::Picture& picture, const std::array<Vec3, 4>& corners, Rect uv, Color top, Color bottom,
                         gl::Picture::Sampling sampling) {
    const bool tiles = std::min({uv.x, uv.y, uv.right(), uv.bottom()}) < -0.01f ||
                       std::max({uv.x, uv.y, uv.right(), uv.bottom()}) > 1.01f;
    if (&picture != mSpritePicture || tiles != mSpritesTile || sampling != mSpritesSampling) flushSprites();
    mSpritePicture = &picture;
    mSpritesTile = tiles;
    mSpritesSampling = sampling;
    const Vec2 uvs[] = {{uv.x, uv.y}, {uv.right(), uv.y}, {uv.right(), uv.bottom()}, {uv.x, uv.bottom()}};
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        const Color c = corner < 2 ? top : bottom;
        mSprites.push_back({corners[corner], uvs[corner], Vec4(c.r, c.g, c.b, 1) * clamp01(c.a)});
    }
}

void Renderer::flushSprites(GLuint program) {
    if (mSprites.empty()) return;
    glUseProgram(program ? program : mSpritePicture->isWhite() ? mFlatProgram : mSpriteProgram);
    glDisable(GL_CULL_FACE);
    mSpritePicture->bind(mSpritesTile, mSpritesSampling);
    glBindVertexArray(mSpriteArray);
    glBindBuffer(GL_ARRAY_BUFFER, mSpriteBuffer);
    glBufferData(GL_ARRAY_BUFFER, mSprites.size() * sizeof(SpriteVertex), mSprites.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, mSprites.size());
    mTriangles += mSprites.size() / 3;
    mSprites.clear();
}

void Renderer::bindScreen() {
    if (keepsPicture)
        mScreen.beginDrawing(mWindowWidth, mWindowHeight, false, true);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
}

void Renderer::scissor(Rect pixels) {
    if (mPart) pixels = pixels.intersected(*mPart);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x, pixels.y, pixels.width, pixels.height);
}

void Renderer::beginScreen() {
    bindScreen();
    glDisable(GL_DEPTH_TEST);
    setEnabled(GL_SCISSOR_TEST, mPart.has_value());
    if (mPart) glScissor(mPart->x, mPart->y, mPart->width, mPart->height);
    glEnable(GL_BLEND);
    mClip = kScreen;
    beginSprites(compose({-1, 1, 0}, kNoRotation, {2 / kScreenWidth, -2 / kScreenHeight, 1}));
}

bool Renderer::prepare(const RenderPass& pass) {
    bool meshesAreThere = true;
    const auto take = [&](Texture& texture, Vec2 wanted) {
        if (!texture.mIsTarget) pictureOf(texture, wanted);
    };
    for (const MeshItem& item : pass.meshes) {
        meshesAreThere &= item.mesh->mOnGpu != nullptr;
        if (item.material.texture) take(*item.material.texture, Vec2(1e9f));
    }
    const Mat4 toClip = pass.projection * pass.view;
    for (const draw::Quad& quad : pass.quads) take(*quad.texture, pixelsCovered(toClip, quad));
    return meshesAreThere;
}

void Renderer::drawCameras(const std::vector<const View*>& views, bool opaque, bool hidden, std::vector<Rect> covering,
                           std::optional<Color> veil) {
    if (views.empty()) return;
    flushSprites();
    std::vector<const RenderPass*> passes;
    for (const View* view : views) passes.push_back(&view->pass);
    // Meshes new to the GPU are drawn even so, so that a scene does all its loading in its first frame.
    if (hidden && std::ranges::all_of(passes, [&](const RenderPass* pass) { return prepare(*pass); })) return;
    drawPendingPasses(passes);
    // The world behind the GUI alone, as the preparation draws them.
    const bool layers = std::exchange(mLayersDrawnTogether, opaque);
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{mLayersDrawnTogether, layers};
    mCovering = std::move(covering);
    const bool copiesScenery = mScenery.keptFor && std::ranges::count(passes, mScenery.keptFor);
    if (!smoothsEdges && worldScale >= 1 && !copiesScenery) {
        // Hard edges at the full resolution need no picture of their own: the world is drawn straight into the window.
        // The window's buffer of depth is not one that kept scenery can be copied into.
        bindScreen();
        scissor(mViewport);
        mUpright = true;
        limitMeshesTo(mPart, mViewport);
        for (const RenderPass* pass : passes) drawPass(*pass);
        limitMeshesTo(std::nullopt, {});
        mUpright = false;
        mCovering.clear();
        return beginScreen();
    }
    const glm::ivec2 world(std::max(1, roundToInt(mViewport.width * worldScale)),
                           std::max(1, roundToInt(mViewport.height * worldScale)));
    const int sampled = worldSampling(opaque);
    drawPasses(mWorld, world.x * sampled, world.y * sampled, passes, sampled);
    mCovering.clear();
    beginScreen();
    // A veil over it takes so many 255ths of each colour, as the driver blends it, and adds its own.
    const int veilAlpha = veil ? int(std::round(clamp01(veil->a) * 255)) : 0;
    const bool blackVeil = veil && veil->r == 0 && veil->g == 0 && veil->b == 0;
    const auto veilPart = [&](float colour) { return std::uint8_t(std::round(clamp01(colour) * veil->a * 255)); };
    if (opaque && copyWorldScaled(world, sampled,
                                  veil ? Scaler::Dimming{255 - veilAlpha,
                                                         {veilPart(veil->r), veilPart(veil->g), veilPart(veil->b), 0}}
                                       : Scaler::Dimming{}))
        return;
    if (copiesScenery && !smoothsEdges && worldScale >= 1 && !keepsPicture) {
        // Of the window's size, the world's picture is copied into the window's buffer rather than drawn as a quad,
        // which shades each pixel. The driver has no code to make for that, where it would for a copy into a picture.
        const Rect part = mPart.value_or(Rect(0, 0, mWindowWidth, mWindowHeight)).intersected(mViewport);
        if (part.width > 0 && part.height > 0)
            mWorld.copyUpright(Rect(part.x - mViewport.x, part.y - mViewport.y, part.width, part.height),
                               {int(part.x), int(part.y)});
        return;
    }
    const float left = 1 - veilAlpha / 255.f;
    if (veil && !blackVeil) {
        // Over the veil's colour, the world's picture as clear as the veil leaves it.
        const Rect pixels = mPart.value_or(Rect(0, 0, mWindowWidth, mWindowHeight)).intersected(mViewport);
        glEnable(GL_SCISSOR_TEST);
        glScissor(pixels.x, pixels.y, std::max(0.f, pixels.width), std::max(0.f, pixels.height));
        glClearColor(veil->r, veil->g, veil->b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        beginScreen();
    }
    setEnabled(GL_BLEND, !opaque || (veil && !blackVeil));
    addGuiQuad(mWorld, {}, kScreen, {0, 0, 1, 1},
               !veil       ? kWhite
               : blackVeil ? Color(left, left, left, 1)
                           : Color(1, 1, 1, left));
    flushSprites();
    glEnable(GL_BLEND);
}

bool Renderer::scalesWorld(bool opaque) {
    if (!opaque || !scalesOnProcessor) return false;
    if (!mSoftwareCores) mSoftwareCores = softwareCores();
    return mSoftwareCores->has_value();
}

int Renderer::worldSampling(bool opaque) {
    // A graphics card's samples cost little; and a picture drawn as a quad has the driver average them.
    return smoothsEdges && supersamples && scalesWorld(opaque) ? 2 : 1;
}

bool Renderer::copyWorldScaled(glm::ivec2 world, int sampled, Scaler::Dimming dimming) {
    if (!scalesWorld(true)) return false;
    // The caller's thread and as many more as the driver's, which have filled the world's picture and wait for the
    // window's: a few are enough to keep up with the memory.
    constexpr int kMostThreads = 4;
    if (!mScaler) mScaler = std::make_unique<Scaler>(std::clamp(**mSoftwareCores, 1, kMostThreads) - 1);
    mScaledStep = Time::stepCount();

    // In whole pixels of the window from its lower left, and of the world scaled to the letterbox from its top left.
    const Rect drawn = mPart.value_or(Rect(0, 0, mWindowWidth, mWindowHeight)).intersected(mViewport);
    const int left = int(std::floor(drawn.x)), low = int(std::floor(drawn.y)), right = int(std::ceil(drawn.right())),
              high = int(std::ceil(drawn.bottom()));
    if (right <= left || high <= low) return true;
    const glm::ivec2 to(mViewport.width, mViewport.height);
    const int top = int(mViewport.y) + to.y;
    const glm::ivec4 part(left - int(mViewport.x), top - high, right - int(mViewport.x), top - low);
    const int width = part.z - part.x;
    // A band at a time, so that what is read and made takes little memory: the helpers scale one while this thread
    // reads the next and hands over the last; no more of the picture's pixels than of the window's, where it is
    // supersampled at a large share. The world's picture is drawn upside down: its rows in memory, from the first,
    // are the world's from its top.
    constexpr long kPixelsABand = 75'000;
    const float drawnScale = std::max(1.f, float(world.x) * sampled / to.x);
    const int rowsABand = std::clamp(int(kPixelsABand / to.x / (drawnScale * drawnScale)), 1, to.y);
    const bool windowsOrder = !keepsPicture && gl::Picture::takesWindowsOrder();
    if (!keepsPicture) mWorldScaledUp.holdForWindow({to.x, rowsABand});
    const auto bandFrom = [&](int first) {
        return glm::ivec4(part.x, first, part.z, std::min(first + rowsABand, part.w));
    };
    // Supersampled, each pixel of the world is read as its samples, which the scaling averages.
    std::vector<Pixel>* const reading = sampled > 1 ? mWorldSamples : mWorldRead;
    // Each is written whole before it is read: it only grows, where one made smaller for the last band of a frame
    // had its pixels filled with nothing again for the first band of the next.
    const auto hold = [](std::vector<Pixel>& pixels, size_t count) {
        if (pixels.size() < count) pixels.resize(count);
    };
    const auto read = [&](glm::ivec4 band, int slot) {
        const glm::ivec4 reads = Scaler::readFor(world, to, band);
        hold(reading[slot], size_t(reads.z - reads.x) * (reads.w - reads.y) * sampled * sampled);
        mWorld.readInto(reads * sampled, reading[slot].data());
        hold(mWorldScaled[slot], size_t(width) * (band.w - band.y));
    };
    const auto scale = [&](glm::ivec4 band, int slot) {
        const glm::ivec4 reads = Scaler::readFor(world, to, band);
        const Scaler::Pixels from{reading[slot].data(), (reads.z - reads.x) * sampled, {reads.x, reads.y}};
        const int rows = band.w - band.y;
        // The game's picture of the window keeps its rows from the lowest; the window's buffer keeps them from the
        // top, as the world's picture, so that a copy that turns them over copies them as they are.
        mScaler->start(from, world, to, band,
                       keepsPicture
                           ? Scaler::Pixels{&mWorldScaled[slot][size_t(rows - 1) * width], -width, {band.x, band.y}}
                           : Scaler::Pixels{mWorldScaled[slot].data(), width, {band.x, band.y}},
                       windowsOrder, dimming, sampled);
    };
    const auto hand = [&](glm::ivec4 band, int slot) {
        const int rows = band.w - band.y;
        // Of the window, from its lower left.
        const glm::ivec2 at(left, top - band.w);
        if (keepsPicture) return mScreen.put(at, {width, rows}, mWorldScaled[slot].data());
        mWorldScaledUp.put({0, 0}, {width, rows}, mWorldScaled[slot].data());
        bindScreen();
        mWorldScaledUp.copyUpright(Rect(0, float(rowsABand - rows), width, rows), at);
    };
    glm::ivec4 band = bandFrom(part.y);
    int slot = 0;
    read(band, slot);
    scale(band, slot);
    for (;;) {
        const glm::ivec4 next = bandFrom(band.w);
        const bool more = next.y < part.w;
        if (more) read(next, 1 - slot);
        mScaler->finish();
        if (more) scale(next, 1 - slot);
        hand(band, slot);
        if (!more) break;
        band = next;
        slot = 1 - slot;
    }
    beginScreen();
    return true;
}

void Renderer::forgetWorldScaled() {
    mWorldScaledUp.release();
    for (int slot = 0; slot < 2; ++slot) mWorldRead[slot] = mWorldScaled[slot] = mWorldSamples[slot] = {};
}

Vec2 Renderer::pixelsWanted(const gui::Item& item) const {
    const float pixelsPerUnit = glm::length(item.matrix.y) * mViewport.height / kScreenHeight;
    const Vec2 shown = item.border == Vec2(0) ? item.rect.size() / item.uv.size() : item.border / item.borderUv;
    return glm::abs(shown) * pixelsPerUnit;
}

bool Renderer::isFlat(const gui::Item& item) {
    // Not in nine slices, whose middle may be squeezed, nor scaled more one way than the other, which the pixels
    // wanted do not tell.
    const float across = glm::length(item.matrix.x), down = glm::length(item.matrix.y);
    return item.border == Vec2(0) && std::abs(across - down) <= 1e-3f * down;
}

gl::Picture* Renderer::coverPicture(const gui::Item& item) {
    if (!item.texture || item.texture->mIsTarget || item.color.a < 1 || !isUpright(item.matrix) ||
        !Area{item.clip.position(), item.clip.position() + item.clip.size()}.encloses(kWholeScreen))
        return nullptr;
    // Only a changed picture is taken now, as pictures that were never drawn are loaded in the order of drawing.
    Texture& texture = *item.texture;
    auto* picture = static_cast<gl::Picture*>(texture.mOnGpu.get());
    if (texture.mEdited) return &pictureOf(texture, pixelsWanted(item), isFlat(item));
    return picture && picture->isUsable() && picture->serves(pixelsWanted(item), isFlat(item)) ? picture : nullptr;
}

Renderer::Hidden Renderer::hiddenByPictures(const std::vector<gui::Item>& items) {
    Hidden hidden{.items = std::vector<bool>(items.size())};
    std::vector<Area> covers;
    for (size_t i = items.size(); i-- > 0;) {
        const gui::Item& item = items[i];
        const Area area = areaOf(item);
        // Printed text may reach beyond its rectangle.
        if (item.texture)
            hidden.items[i] = std::ranges::any_of(covers, [&](const Area& cover) { return cover.encloses(area); });
        gl::Picture* picture = hidden.items[i] || area.isEmpty() ? nullptr : coverPicture(item);
        if (!picture) continue;
        if (picture->isOpaque() && area.encloses(kWholeScreen)) {
            hidden.screenBefore = i;
            std::fill_n(hidden.items.begin(), i, true);
            covers.push_back(kWholeScreen);
            hidden.coveringItems.push_back(i);
            break;
        }
        if (picture->isOpaque()) {
            covers.push_back(area);
            hidden.coveringItems.push_back(i);
            continue;
        }
        // A picture with clear edges or corners, drawn whole and not mirrored, hides what lies under its opaque bands.
        // So does one of which only the middle is stretched, where that is drawn no smaller than the edges, so that
        // no smaller copy of the picture is drawn there than at its edges.
        const bool sliced = item.border != Vec2(0);
        if ((!sliced && item.uv != Rect(0, 0, 1, 1)) || item.rect.width <= 0 || item.rect.height <= 0 ||
            item.matrix.x.x <= 0 || item.matrix.y.y <= 0 ||
            (sliced && !(glm::all(glm::greaterThan(item.borderUv, Vec2(0))) &&
                         glm::all(glm::greaterThanEqual(item.rect.size() * item.borderUv, item.border)))))
            continue;
        // Where the part of the picture from 0 to 1 lies along the item's rectangle.
        const auto along = [&](float at, int axis) {
            const float start = item.rect.position()[axis], size = item.rect.size()[axis];
            if (!sliced) return start + at * size;
            const float border = item.border[axis], borderUv = item.borderUv[axis];
            if (at <= borderUv) return start + at / borderUv * border;
            if (at >= 1 - borderUv) return start + size - (1 - at) / borderUv * border;
            return start + border + (at - borderUv) / (1 - 2 * borderUv) * (size - 2 * border);
        };
        for (const Rect& band : picture->opaqueBands(pixelsWanted(item)))
            if (band.width > 0 && band.height > 0) {
                const Vec2 start = item.matrix.apply(Vec2(along(band.x, 0), along(band.y, 1))),
                           end = item.matrix.apply(Vec2(along(band.right(), 0), along(band.bottom(), 1)));
                const Area cover{glm::clamp(start, kWholeScreen.start, kWholeScreen.end),
                                 glm::clamp(end, kWholeScreen.start, kWholeScreen.end)};
                if (cover.isEmpty()) continue;
                covers.push_back(cover);
                hidden.coveringItems.push_back(i);
            }
    }
    for (const Area& cover : covers)
        hidden.covers.push_back(
            Rect(cover.start.x, cover.start.y, cover.end.x - cover.start.x, cover.end.y - cover.start.y));
    // Of the world behind the GUI, what bands of opaque pictures across the screen leave to be seen.
    Area seen = kWholeScreen;
    for (bool narrowed = true; narrowed && !seen.isEmpty();) {
        narrowed = false;
        for (const Area& cover : covers) narrowed |= seen.cutBy(cover);
    }
    hidden.worldSeen = seen.isEmpty()
                           ? Rect()
                           : Rect(seen.start.x, seen.start.y, seen.end.x - seen.start.x, seen.end.y - seen.start.y);
    return hidden;
}

std::vector<std::optional<Rect>> Renderer::shownWithin(const std::vector<gui::Item>& items, const Hidden& hidden,
                                                       Rect part) const {
    // Pixels whose centres lie a little into a cover are left to it, whatever the rounding of the scissor, and the
    // part's pixels reach a little beyond it.
    const float pixel = kScreenHeight / mViewport.height, inset = 1.5f * pixel, grow = 4 * pixel;
    part = Rect(part.x - grow, part.y - grow, part.width + 2 * grow, part.height + 2 * grow);
    std::vector<std::optional<Rect>> shown(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const gui::Item& item = items[i];
        if (hidden.items[i] || !item.texture) continue;
        const Area area = areaOf(item);
        Area seen{glm::max(area.start, part.position()), glm::min(area.end, part.position() + part.size())};
        if (seen.isEmpty()) continue;
        // Covers over the item that reach across what is left of it cut that short from one side.
        const Area before = seen;
        for (bool narrowed = true; narrowed && !seen.isEmpty();) {
            narrowed = false;
            for (size_t c = 0; c < hidden.covers.size(); ++c) {
                if (hidden.coveringItems[c] <= i) continue;
                const Rect& rect = hidden.covers[c];
                const Area cover{rect.position() + inset, rect.position() + rect.size() - inset};
                if (!cover.isEmpty()) narrowed |= seen.cutBy(cover);
            }
        }
        if (seen.start == before.start && seen.end == before.end) continue;
        shown[i] = seen.isEmpty()
                       ? Rect()
                       : Rect(seen.start.x, seen.start.y, seen.end.x - seen.start.x, seen.end.y - seen.start.y);
    }
    return shown;
}

Renderer::Shown Renderer::collectShown(int width, int height) const {
    Shown shown{width, height, smoothsEdges, gui::recordedFrame().items};
    for (const Camera* camera : Camera::all())
        if (camera->isRunning() && !camera->target)
            (camera->overGuiDepth ? shown.withinGui : shown.behindGui)
                .push_back({camera->depth, camera->overGuiDepth, RenderPass::collect(*camera, true)});
    std::ranges::stable_sort(shown.behindGui, {}, &View::depth);
    std::ranges::stable_sort(shown.withinGui, std::greater{}, &View::overGuiDepth);
    return shown;
}

Renderer::Moved Renderer::pixelsMoved(const Shown& before, const Shown& now, float matters) {
    constexpr Moved kMore{std::numeric_limits<float>::infinity()};
    if (before.width != now.width || before.height != now.height || before.smoothed != now.smoothed ||
        before.items.size() != now.items.size() || before.behindGui.size() != now.behindGui.size() ||
        before.withinGui.size() != now.withinGui.size())
        return kMore;
    const Rect viewport = letterbox(now.width, now.height);
    float moved = 0;
    bool inPlace = false;
    const auto farEnough = [&] { return moved >= matters; };
    const auto farthest = [&](const auto& a, const auto& b) {
        for (size_t corner = 0; corner < a.size(); ++corner)
            moved = std::max(moved, glm::distance(a[corner], b[corner]));
    };
    const float pixelsPerUnit = viewport.height / kScreenHeight;
    const auto cornersOf = [&](const gui::Matrix& matrix, Rect rect) {
        return std::array{matrix.apply(rect.position()) * pixelsPerUnit,
                          matrix.apply(rect.position() + rect.size()) * pixelsPerUnit,
                          matrix.apply(Vec2(rect.right(), rect.y)) * pixelsPerUnit};
    };
    for (size_t i = 0; i < now.items.size(); ++i) {
        const gui::Item &was = before.items[i], &is = now.items[i];
        // Most stay where they were.
        if (was.rect == is.rect && was.matrix == is.matrix && was.clip == is.clip) {
            if (was != is) return kMore;
            continue;
        }
        gui::Item placed = was;
        placed.rect = is.rect;
        placed.matrix = is.matrix;
        placed.clip = is.clip;
        if (placed != is) return kMore;
        if (farEnough()) continue;
        farthest(cornersOf(was.matrix, was.rect), cornersOf(is.matrix, is.rect));
        farthest(cornersOf({}, was.clip), cornersOf({}, is.clip));
    }
    const auto onScreen = [&](const Mat4& toClip, const Bounds& bounds) {
        std::array<Vec2, 8> corners;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec4 p =
                toClip * Vec4(glm::mix(bounds.min, bounds.max, Vec3(corner & 1, corner >> 1 & 1, corner >> 2)), 1);
            corners[corner] = Vec2(p) / std::max(p.w, 1e-3f) * viewport.size() / 2.f;
        }
        return corners;
    };
    const auto posesMoved = [&](const RenderPass& a, const RenderPass& b) {
        if (a.view != b.view || a.projection != b.projection || a.clear != b.clear ||
            a.backgroundTop != b.backgroundTop || a.backgroundBottom != b.backgroundBottom ||
            a.environment != b.environment || a.lamps != b.lamps || a.quads != b.quads ||
            a.meshes.size() != b.meshes.size())
            return false;
        const Mat4 toClip = b.projection * b.view;
        for (size_t i = 0; i < a.meshes.size(); ++i) {
            const MeshItem &was = a.meshes[i], &is = b.meshes[i];
            // A figure that blinks shows another colour in the same place, or another part.
            if (was.mesh != is.mesh || was.part != is.part) {
                moved = std::max(moved, kInPlace);
                continue;
            }
            inPlace |= was.material != is.material || was.layer != is.layer;
            // The parts of a mesh follow one another, and move as one.
            const bool asBefore = i > 0 && a.meshes[i - 1].mesh == was.mesh && a.meshes[i - 1].matrix == was.matrix &&
                                  b.meshes[i - 1].matrix == is.matrix;
            if (was.matrix != is.matrix && !asBefore && !farEnough())
                farthest(onScreen(toClip * was.matrix, was.mesh->bounds()),
                         onScreen(toClip * is.matrix, is.mesh->bounds()));
        }
        return true;
    };
    for (const auto& [a, b] : {std::pair(&before.behindGui, &now.behindGui), {&before.withinGui, &now.withinGui}})
        for (size_t i = 0; i < a->size(); ++i)
            if ((*a)[i].depth != (*b)[i].depth || (*a)[i].overGuiDepth != (*b)[i].overGuiDepth ||
                !posesMoved((*a)[i].pass, (*b)[i].pass))
                return kMore;
    return {moved, inPlace};
}

Renderer::Shown Renderer::withChangesInPlace(const Shown& before, const Shown& now) {
    Shown taken = before;
    for (const auto& [to, from] : {std::pair(&taken.behindGui, &now.behindGui), {&taken.withinGui, &now.withinGui}})
        for (size_t view = 0; view < to->size(); ++view)
            for (size_t i = 0; i < (*to)[view].pass.meshes.size(); ++i) {
                MeshItem& item = (*to)[view].pass.meshes[i];
                const MeshItem& is = (*from)[view].pass.meshes[i];
                // Where it stood when it was drawn, so that it stays where the rest of its figure is seen.
                if (item.mesh == is.mesh && item.part == is.part) {
                    item.material = is.material;
                    item.layer = is.layer;
                }
            }
    return taken;
}

Renderer::Shown Renderer::withSubPixelMovesKept(const Shown& before, Shown now) {
    if (before.width != now.width || before.height != now.height || before.behindGui.size() != now.behindGui.size() ||
        before.withinGui.size() != now.withinGui.size())
        return now;
    const Vec2 halfPixels = letterbox(now.width, now.height).size() / 2.f;
    // How far the farthest of `points` lies apart on the screen as the two take it to clip space, in pixels of the
    // window; infinitely where one takes it behind the eye.
    const auto pixelsApart = [&](const Mat4& a, const Mat4& b, std::span<const Vec3> points) {
        float most = 0;
        for (const Vec3 point : points) {
            const Vec4 p = a * Vec4(point, 1), q = b * Vec4(point, 1);
            if (p.w < 1e-3f || q.w < 1e-3f) return std::numeric_limits<float>::infinity();
            most = std::max(most, glm::distance(Vec2(p) / p.w * halfPixels, Vec2(q) / q.w * halfPixels));
        }
        return most;
    };
    // How far the farthest corner of a picture lies from where it was; infinitely where one is behind the eye.
    const auto cornersApart = [&](const Mat4& toClip, const std::array<Vec3, 4>& was, const std::array<Vec3, 4>& is) {
        float most = 0;
        for (size_t corner = 0; corner < was.size(); ++corner) {
            const Vec4 p = toClip * Vec4(was[corner], 1), q = toClip * Vec4(is[corner], 1);
            if (p.w < 1e-3f || q.w < 1e-3f) return std::numeric_limits<float>::infinity();
            most = std::max(most, glm::distance(Vec2(p) / p.w * halfPixels, Vec2(q) / q.w * halfPixels));
        }
        return most;
    };
    // By the corners of its box; infinitely where that reaches behind the eye.
    const auto boxMoved = [&](const Mat4& a, const Mat4& b, const MeshItem& item) {
        const Bounds& bounds = item.mesh->bounds();
        std::array<Vec3, 8> corners;
        for (int corner = 0; corner < 8; ++corner)
            corners[corner] = glm::mix(bounds.min, bounds.max, Vec3(corner & 1, corner >> 1 & 1, corner >> 2));
        return pixelsApart(a, b, corners);
    };
    // Of a mesh whose box reaches behind the eye, as scenery does, by its own points before it.
    const auto pointsMoved = [&](const Mat4& a, const Mat4& b, const MeshItem& item) {
        if (item.part >= item.mesh->parts().size()) return std::numeric_limits<float>::infinity();
        // Of the product of a matrix and a point, only what places it on the screen, summed in the same order as the
        // whole product is, so that it is the same to the last bit.
        const auto placed = [](const Mat4& m, const Vec3& point) {
            const auto row = [&](int i) {
                return (m[0][i] * point.x + m[1][i] * point.y) + (m[2][i] * point.z + m[3][i]);
            };
            return Vec3(row(0), row(1), row(3));
        };
        float most = 0;
        for (const Vertex& vertex : item.mesh->parts()[item.part].vertices) {
            const Vec3 p = placed(a, vertex.position), q = placed(b, vertex.position);
            if (p.z < 1e-3f || q.z < 1e-3f) continue;
            most = std::max(most, glm::distance(Vec2(p) / p.z * halfPixels, Vec2(q) / q.z * halfPixels));
            if (most >= kSubPixel) break;
        }
        return most;
    };
    const auto meshMoved = [&](const Mat4& a, const Mat4& b, const MeshItem& item) {
        const float moved = boxMoved(a, b, item);
        return std::isinf(moved) ? pointsMoved(a, b, item) : moved;
    };
    for (const auto& [a, b] : {std::pair(&before.behindGui, &now.behindGui), {&before.withinGui, &now.withinGui}})
        for (size_t view = 0; view < a->size(); ++view) {
            const RenderPass& drawn = (*a)[view].pass;
            RenderPass& pass = (*b)[view].pass;
            if ((*a)[view].depth != (*b)[view].depth || drawn.meshes.size() != pass.meshes.size()) continue;
            // A camera that has hardly moved, all that it sees with it.
            if (drawn.view != pass.view || drawn.projection != pass.projection) {
                const Mat4 was = drawn.projection * drawn.view, is = pass.projection * pass.view;
                // Any that moves by a pixel or more decides it: the boxes and the quads first, and only then the
                // points of the meshes whose box reaches behind the eye, which take long to go through, where under
                // a camera that moves the first of them did, every frame.
                float most = 0;
                std::vector<size_t> behindEye;
                for (size_t i = 0; i < pass.meshes.size() && most < kSubPixel; ++i) {
                    const float moved =
                        boxMoved(was * pass.meshes[i].matrix, is * pass.meshes[i].matrix, pass.meshes[i]);
                    if (std::isinf(moved))
                        behindEye.push_back(i);
                    else
                        most = std::max(most, moved);
                }
                for (size_t i = 0; i < pass.quads.size() && most < kSubPixel; ++i)
                    most = std::max(most, pixelsApart(was, is, pass.quads[i].corners));
                for (size_t j = 0; j < behindEye.size() && most < kSubPixel; ++j) {
                    const MeshItem& item = pass.meshes[behindEye[j]];
                    most = std::max(most, pointsMoved(was * item.matrix, is * item.matrix, item));
                }
                if (most >= kSubPixel) continue;
                pass.view = drawn.view;
                pass.projection = drawn.projection;
            }
            const Mat4 toClip = pass.projection * pass.view;
            for (size_t i = 0; i < pass.meshes.size(); ++i) {
                MeshItem& item = pass.meshes[i];
                const MeshItem& was = drawn.meshes[i];
                if (item.mesh == was.mesh && item.part == was.part && item.matrix != was.matrix &&
                    meshMoved(toClip * was.matrix, toClip * item.matrix, item) < kSubPixel)
                    item.matrix = was.matrix;
            }
            // A picture in the world, as a word on a drifting bubble, that shows as it was but a little farther on.
            if (drawn.quads.size() != pass.quads.size()) continue;
            for (size_t i = 0; i < pass.quads.size(); ++i) {
                draw::Quad& quad = pass.quads[i];
                draw::Quad placed = drawn.quads[i];
                if (placed.corners == quad.corners) continue;
                placed.corners = quad.corners;
                if (placed == quad && cornersApart(toClip, drawn.quads[i].corners, quad.corners) < kSubPixel)
                    quad.corners = drawn.quads[i].corners;
            }
        }
    return now;
}

Rect Renderer::partOf(const gui::Item& item) const {
    Area area = areaOf(item);
    if (!item.texture) {
        // Printed text may reach beyond its rectangle.
        const float pixelsPerUnit = glm::length(item.matrix.y) * mViewport.height / kScreenHeight;
        area = {Vec2(1e9f), Vec2(-1e9f)};
        for (const auto& piece : inner::print(item.text, item.style, item.rect, pixelsPerUnit)) {
            gui::Item printed = item;
            printed.rect = piece.rect;
            const Area shown = areaOf(printed);
            area = {glm::min(area.start, shown.start), glm::max(area.end, shown.end)};
        }
    }
    const Rect clip = item.clip.intersected(kScreen);
    area = {glm::max(area.start, clip.position()), glm::min(area.end, clip.position() + clip.size())};
    return area.isEmpty() ? Rect()
                          : Rect(area.start.x, area.start.y, area.end.x - area.start.x, area.end.y - area.start.y);
}

std::optional<std::vector<Renderer::Change>> Renderer::changedParts(const Shown& before, const Shown& now) const {
    if (before.width != now.width || before.height != now.height || before.smoothed != now.smoothed ||
        before.behindGui.size() != now.behindGui.size() || before.withinGui.size() != now.withinGui.size())
        return std::nullopt;
    std::vector<Change> changed;
    const auto add = [&](Rect part, size_t under) {
        if (part.width <= 0 || part.height <= 0) return;
        // Most changes lie close to others, as the parts of one figure do.
        for (Change& other : changed)
            if (const Rect both = unionOf(other.part, part);
                other.under == under && surfaceOf(both) <= kSpare * (surfaceOf(other.part) + surfaceOf(part)))
                return void(other.part = both);
        changed.push_back({part, under});
    };
    // A picture with new pixels, or a camera's target that is drawn anew, still waits to be taken.
    const auto isNew = [](const TexturePtr& texture) {
        return texture && (texture->mEdited || texture->mPendingPass != nullptr);
    };
    // Of two lists in which a few entries have changed, appeared or gone, those between the first and the last that
    // differ, each with the index in `is` of what follows it there: for an entry that has gone, the first of those
    // that stay after it. Where as many lie between in both, each stands in the place of the other's, and one that is
    // as it was there has not changed, as a dimming veil over the screen between a counter under it and one over it.
    const auto compare = [](const auto& was, const auto& is, const auto& differs) {
        size_t first = 0, endWas = was.size(), endIs = is.size();
        while (first < endWas && first < endIs && was[first] == is[first]) ++first;
        while (endWas > first && endIs > first && was[endWas - 1] == is[endIs - 1]) --endWas, --endIs;
        if (endWas == endIs) {
            for (size_t i = first; i < endIs; ++i)
                if (!(was[i] == is[i])) differs(was[i], i + 1), differs(is[i], i + 1);
            return;
        }
        for (size_t i = first; i < endWas; ++i) differs(was[i], endIs);
        for (size_t i = first; i < endIs; ++i) differs(is[i], i + 1);
    };
    const auto addItem = [&](const gui::Item& item, size_t next) { add(partOf(item), next); };
    compare(before.items, now.items, addItem);
    for (size_t i = 0; i < now.items.size(); ++i)
        if (isNew(now.items[i].texture)) addItem(now.items[i], i + 1);

    // The world fills the letterbox. What reaches behind its camera could be anywhere.
    bool everywhere = false;
    const auto addCorners = [&](const Mat4& toClip, std::span<const Vec3> corners, size_t under) {
        Area area{Vec2(1e9f), Vec2(-1e9f)};
        for (const Vec3 corner : corners) {
            const Vec4 p = toClip * Vec4(corner, 1);
            if (p.w < 1e-3f) return void(everywhere = true);
            const Vec2 at = (Vec2(p.x, -p.y) / p.w + 1.f) / 2.f * kScreen.size();
            area = {glm::min(area.start, at), glm::max(area.end, at)};
        }
        area = {glm::max(area.start, kWholeScreen.start), glm::min(area.end, kWholeScreen.end)};
        if (!area.isEmpty())
            add(Rect(area.start.x, area.start.y, area.end.x - area.start.x, area.end.y - area.start.y), under);
    };
    const auto addMesh = [&](const Mat4& toClip, const MeshItem& item, size_t under) {
        const Bounds& bounds = item.mesh->bounds();
        std::array<Vec3, 8> corners;
        for (int corner = 0; corner < 8; ++corner)
            corners[corner] = glm::mix(bounds.min, bounds.max, Vec3(corner & 1, corner >> 1 & 1, corner >> 2));
        addCorners(toClip * item.matrix, corners, under);
    };
    // All the GUI is drawn over the cameras behind it; over a camera within it, what is drawn after it, as `draw`
    // does. Items keep their order by depth, so an item that stays lies on the same side of a camera in both lists.
    size_t afterView = 0;
    for (const auto& [a, b] : {std::pair(&before.behindGui, &now.behindGui), {&before.withinGui, &now.withinGui}})
        for (size_t i = 0; i < a->size() && !everywhere; ++i) {
            const RenderPass &was = (*a)[i].pass, &is = (*b)[i].pass;
            if ((*a)[i].depth != (*b)[i].depth || (*a)[i].overGuiDepth != (*b)[i].overGuiDepth || was.view != is.view ||
                was.projection != is.projection || was.clear != is.clear || was.backgroundTop != is.backgroundTop ||
                was.backgroundBottom != is.backgroundBottom || was.environment != is.environment ||
                was.lamps != is.lamps)
                return std::nullopt;
            if (const auto over = (*b)[i].overGuiDepth)
                while (afterView < now.items.size() && now.items[afterView].depth >= *over) ++afterView;
            const Mat4 toClip = is.projection * is.view;
            const auto addQuad = [&](const draw::Quad& quad) { addCorners(toClip, quad.corners, afterView); };
            const auto addMeshOf = [&](const MeshItem& item) { addMesh(toClip, item, afterView); };
            compare(was.meshes, is.meshes, [&](const MeshItem& item, size_t) { addMeshOf(item); });
            compare(was.quads, is.quads, [&](const draw::Quad& quad, size_t) { addQuad(quad); });
            for (const MeshItem& item : is.meshes)
                if (isNew(item.material.texture)) addMeshOf(item);
            for (const draw::Quad& quad : is.quads)
                if (isNew(quad.texture)) addQuad(quad);
        }
    if (everywhere) return std::nullopt;
    return changed;
}

std::vector<Rect> Renderer::uncovered(const std::vector<Change>& changes, const Hidden& hidden) const {
    // What lies a pixel and a half into an opaque picture is its own, whatever the rounding and filtering along its
    // edges, and the margin of a part drawn, with what is smoothed along it, reaches a little beyond its rectangle.
    const float inset = 1.5f * kScreenHeight / mViewport.height;
    const float scale = mViewport.height / kScreenHeight;
    std::vector<Rect> parts, over, whole;
    for (const auto& [part, under] : changes) {
        Area seen{part.position(), part.position() + part.size()};
        over.clear();
        for (size_t c = 0; c < hidden.covers.size(); ++c)
            if (hidden.coveringItems[c] >= under)
                if (const Rect rect = hidden.covers[c].inset(inset); rect.width > 0 && rect.height > 0)
                    over.push_back(rect);
        // Covers drawn over what changed that reach across what is left of it cut that short from one side.
        for (bool narrowed = true; narrowed && !seen.isEmpty();) {
            narrowed = false;
            for (const Rect& rect : over) narrowed |= seen.cutBy({rect.position(), rect.position() + rect.size()});
        }
        if (seen.isEmpty()) continue;
        // What is left may lie under several together, with what is smoothed or filtered along its edges, in whole
        // pixels of the window from its lower left.
        const Rect left(seen.start.x, seen.start.y, seen.end.x - seen.start.x, seen.end.y - seen.start.y);
        const float margin = edgeMargin();
        const float x = std::floor(mViewport.x + left.x * scale) - margin,
                    y = std::floor(mViewport.y + (kScreenHeight - left.bottom()) * scale) - margin;
        const Rect pixels(x, y, std::ceil(mViewport.x + left.right() * scale) + margin - x,
                          std::ceil(mViewport.y + (kScreenHeight - left.y) * scale) + margin - y);
        whole.clear();
        for (size_t c = 0; c < hidden.covers.size(); ++c)
            if (const Rect rect = wholePixelsOf(hidden.covers[c]);
                hidden.coveringItems[c] >= under && rect.overlaps(pixels))
                whole.push_back(rect);
        if (whole.empty() || !cover(whole, pixels)) parts.push_back(left);
    }
    return merged(std::move(parts));
}

std::optional<std::vector<Rect>> Renderer::partsToDraw(const Shown& before, const Shown& now,
                                                       std::optional<Hidden>& hidden) {
    const auto changes = changedParts(before, now);
    if (!changes) return std::nullopt;
    // Once it is known which pictures are new: taking them for the GPU, as the covers do, makes them old.
    mViewport = letterbox(now.width, now.height);
    hidden = hiddenByPictures(now.items);
    return uncovered(*changes, *hidden);
}

bool Renderer::isNewPicture(Texture& texture, int depth) {
    if (texture.mEdited) return true;
    if (!texture.mPendingPass) return false;
    const auto* picture = static_cast<const gl::Picture*>(texture.mOnGpu.get());
    const bool asDrawn = depth < 4 && texture.mDrawnPass && picture && picture->isUsable() &&
                         *texture.mPendingPass == *texture.mDrawnPass &&
                         !hasNewPictures(*texture.mPendingPass, depth + 1);
    if (asDrawn) texture.mPendingPass = nullptr;
    return !asDrawn;
}

bool Renderer::hasNewPictures(const RenderPass& pass, int depth) {
    bool found = false; // every target is looked at, so that those that stay as they are drop their passes
    for (const MeshItem& item : pass.meshes)
        if (item.material.texture) found |= isNewPicture(*item.material.texture, depth);
    for (const draw::Quad& quad : pass.quads) found |= isNewPicture(*quad.texture, depth);
    return found;
}

bool Renderer::hasNewPictures(const Shown& shown) {
    bool found = false;
    for (const gui::Item& item : shown.items)
        if (item.texture) found |= isNewPicture(*item.texture, 0);
    for (const auto* views : {&shown.behindGui, &shown.withinGui})
        for (const View& view : *views) found |= hasNewPictures(view.pass, 0);
    return found;
}

void Renderer::lookSoon() {
    mLookedStep = std::numeric_limits<long>::min() / 2;
    mHeardStep = Time::stepCount();
}

bool Renderer::drawChanges(int width, int height) {
    // Once nothing else has changed for a second, what only moves, as a breathing figure, is drawn when it has moved by
    // a pixel, five times a second at most, and after two seconds half as often. What has moved less than a few pixels
    // waits longer, and on a screen that rests, where for seven seconds nothing but music has been heard and nothing
    // touched as well, what only sways is drawn every two seconds. What the steps would show is looked at only every so
    // many steps, unless an input comes, another scene starts or the GUI has more or fewer items: anything else new
    // shows at the next look. While a clip sounds, as a voice, a mouth that speaks keeps to it, and is drawn on its
    // own.
    assets::preparePicturesAhead(Vec2(width, height));
    const long step = Time::stepCount();
    const bool speaks = Speakers::playsOnce();
    if (speaks || input::held()) mHeardStep = step;
    const bool longStill = step - mChangeStep >= kLongStillSteps;
    const bool resting = step - mChangeStep >= kRestingSteps && step - mHeardStep >= kRestingSteps;
    const long soonest = longStill ? 2 * kStepsPerMove : kStepsPerMove;
    const long slowWait = resting ? kRestingSlowSteps : longStill ? kLongSlowSteps : 2 * kStepsPerMove;
    const float farMove = resting ? kRestingFarMove : longStill ? 2 * kFarMove : kFarMove;
    const bool still =
        isStill() && World::get().visit == mLookedVisit && gui::recordedItemCount() == mShown->items.size();
    if (still && step - mLookedStep < (speaks ? kStepsPerSpokenLook : kStepsPerMove) && step >= mLookedStep)
        return false;
    mLookedStep = step;
    mLookedVisit = World::get().visit;
    Shown now = mShown ? withSubPixelMovesKept(*mShown, collectShown(width, height)) : collectShown(width, height);
    const bool newPictures = hasNewPictures(now);
    const auto [moved, inPlace] =
        newPictures || !mShown ? Moved{std::numeric_limits<float>::infinity()} : pixelsMoved(*mShown, now, farMove);
    if (moved == 0 && !inPlace) return false;
    // What only moves is drawn at the rate of its own, whatever is drawn in place meanwhile.
    const auto movesDue = [&](float moved) {
        return moved >= 1 && step - mDrawnStep >= soonest && (moved >= farMove || step - mDrawnStep >= slowWait);
    };
    if (std::isinf(moved) || input::held()) mChangeStep = step;
    const bool atOnce = step - mChangeStep < kStillSteps || (speaks && moved >= kInPlace);
    if (!atOnce && speaks && inPlace && !movesDue(moved)) {
        // Only what shows another colour or picture, where it was drawn, with what lies over and under it there as it
        // was drawn: the pixels around stay as they are.
        Shown taken = withChangesInPlace(*mShown, now);
        std::optional<Hidden> hidden;
        auto parts = partsToDraw(*mShown, taken, hidden);
        if (parts && parts->empty()) {
            mShown = std::move(taken);
            return false;
        }
        const long drawnStep = mDrawnStep;
        draw(std::move(taken), std::move(parts), std::move(hidden));
        mDrawnStep = drawnStep;
        return true;
    }
    if (!atOnce && !movesDue(inPlace ? std::max(moved, kInPlace) : moved)) return false;
    std::optional<Hidden> hidden;
    auto parts = mShown ? partsToDraw(*mShown, now, hidden) : std::nullopt;
    if (parts && parts->empty()) {
        // Only what lies beyond the screen, or under opaque pictures drawn over it, has changed.
        mShown = std::move(now);
        return false;
    }
    draw(std::move(now), std::move(parts), std::move(hidden));
    return true;
}

bool Renderer::isStill() const {
    return mShown && Time::stepCount() - mChangeStep >= kStillSteps && !input::held();
}

bool Renderer::rests() const {
    const long step = Time::stepCount();
    return isStill() && step - mChangeStep >= kRestingSteps && step - mHeardStep >= kRestingSteps;
}

long Renderer::stepsToLook() const {
    return std::max(1L, mLookedStep + kStepsPerMove - Time::stepCount());
}

void Renderer::drawFrame(int width, int height) {
    assets::preparePicturesAhead(Vec2(width, height));
    draw(collectShown(width, height));
}

Image Renderer::readScreen() {
    Image image = keepsPicture ? mScreen.read(false) : Image(mWindowWidth, mWindowHeight);
    if (!keepsPicture) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    }
    const auto row = [&](int y) { return image.pixels.begin() + y * image.width; };
    for (int y = 0; y < image.height / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(image.height - 1 - y));
    for (Pixel& pixel : image.pixels) pixel.a = 255;
    return image;
}

void Renderer::draw(Shown shown, std::optional<std::vector<Rect>> parts, std::optional<Hidden> given) {
    mTriangles = mTrianglesHeld = 0;
    mSmoothed = mLoaded = mDrewScenery = false;
    gl::Picture::trim(Time::stepCount());
    mViewport = letterbox(shown.width, shown.height);
    mWindowWidth = shown.width;
    mWindowHeight = shown.height;
    const Rect window(0, 0, shown.width, shown.height);
    // In whole pixels of the window, from its lower left, with what is smoothed, filtered or scaled along the edges.
    std::vector<std::optional<Rect>> inPixels;
    mRedrawn.clear();
    const float margin = edgeMargin();
    for (const Rect& part : parts.value_or(std::vector{kScreen})) {
        const float scale = mViewport.height / kScreenHeight;
        const float left = std::floor(mViewport.x + part.x * scale - margin),
                    right = std::ceil(mViewport.x + part.right() * scale + margin),
                    top = std::floor(mViewport.y + (kScreenHeight - part.bottom()) * scale - margin),
                    bottom = std::ceil(mViewport.y + (kScreenHeight - part.y) * scale + margin);
        const Rect pixels = !parts ? window
                            : part.width > 0 && part.height > 0
                                ? Rect(left, top, right - left, bottom - top).intersected(window)
                                : Rect();
        inPixels.push_back(parts ? std::optional(pixels) : std::nullopt);
        mCornerDrawn |= pixels.x <= 0 && pixels.y <= 0 && pixels.width > 0 && pixels.height > 0;
        mRedrawn.push_back(Rect(pixels.x, shown.height - pixels.bottom(), pixels.width, pixels.height));
    }
    const auto& items = shown.items;
    // Under a lesson page or a movie's room there is often a whole world that no one could see. What is hidden is
    // made ready, as if drawn, but not drawn.
    const Hidden hidden = given ? std::move(*given) : hiddenByPictures(items);
    hurryPicturesAhead(shown, hidden);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].texture && !hidden.items[i]) drawPendingPass(*items[i].texture);

    std::vector<const View*> behindGui;
    for (const View& view : shown.behindGui) behindGui.push_back(&view);
    // Where only parts are drawn, what lies beside them all is left as it is, as if hidden.
    std::vector<Rect> itemPixels;
    if (parts && std::ranges::any_of(mRedrawn, [](const Rect& part) { return part.width > 0; }))
        for (const gui::Item& item : items) {
            const Rect part = partOf(item);
            constexpr float kMargin = 2;
            const float scale = mViewport.height / kScreenHeight;
            itemPixels.push_back(Rect(mViewport.x + part.x * scale - kMargin,
                                      mViewport.y + (kScreenHeight - part.bottom()) * scale - kMargin,
                                      part.width * scale + 2 * kMargin, part.height * scale + 2 * kMargin));
        }

    // Of the covers, whole pixels of the window; those of the items from `first` on lie over what a camera drawn
    // before them draws in the part.
    std::vector<Rect> coverPixels;
    for (const Rect& cover : hidden.covers) coverPixels.push_back(wholePixelsOf(cover));
    const auto coversFrom = [&](size_t first) {
        std::vector<Rect> covering;
        for (size_t c = 0; c < coverPixels.size(); ++c)
            if (hidden.coveringItems[c] >= first && coverPixels[c].overlaps(mPart.value_or(window)))
                covering.push_back(coverPixels[c]);
        return covering;
    };

    // Once a frame, whether the world keeps its scenery, and what the last frame drew of it. Scenery that has not been
    // kept for a while gives back its memory.
    constexpr long kStepsToForget = 120;
    mScenery.keptFor = nullptr;
    const bool worldUnseen =
        hidden.screenBefore.has_value() || hidden.worldSeen.width <= 0 || hidden.worldSeen.height <= 0;
    const bool drawnStraight = !smoothsEdges && worldScale >= 1;
    if (((keepsScenery && (keepsSceneryAtAllPixels || !drawnStraight)) || shown.keptInTurn >= 0) &&
        behindGui.size() == 1 && behindGui.front()->pass.clear == Camera::Clear::Background && !worldUnseen) {
        const bool alike = mShown && mShown->width == shown.width && mShown->height == shown.height &&
                           mShown->smoothed == shown.smoothed && mShown->behindGui.size() == 1;
        // As the world's picture is drawn, behind the GUI and opaque.
        const int sampled = worldSampling(true);
        keepScenery(behindGui.front()->pass, alike ? &mShown->behindGui.front().pass : nullptr,
                    sampled * std::max(1, roundToInt(mViewport.width * worldScale)),
                    sampled * std::max(1, roundToInt(mViewport.height * worldScale)), smoothsEdges && sampled == 1,
                    shown.keptInTurn);
    } else
        mScenery.stayed.clear();
    if (mScenery.keptFor)
        mScenery.keptStep = Time::stepCount();
    else if (mScenery.picture.takesMemory() && Time::stepCount() - mScenery.keptStep > kStepsToForget)
        forgetScenery();
    if (mWorldScaled[0].capacity() > 0 && Time::stepCount() - mScaledStep > kStepsToForget) forgetWorldScaled();

    // A veil of one colour over the whole screen, the first that shows, dims all that lies under it. Where the world
    // under it is drawn as a picture, or opaque pictures hide it, the veil is drawn with what it dims rather than over
    // it: a black one as each colour under it, less what it takes of them; one of another colour as what the world's
    // picture is drawn over, where nothing of the GUI lies between them. A software driver then fills the window once
    // less.
    std::optional<size_t> veil;
    for (size_t i = 0; i < items.size() && shown.withinGui.empty(); ++i) {
        const gui::Item& item = items[i];
        if (hidden.items[i] || item.color.a <= 0) continue;
        if (item.texture == Texture::white() && item.border == Vec2(0) && item.color.a < 1 &&
            item.matrix == gui::Matrix{} && item.uv == Rect(0, 0, 1, 1) && areaOf(item).encloses(kWholeScreen) &&
            Area{item.clip.position(), item.clip.position() + item.clip.size()}.encloses(kWholeScreen)) {
            veil = i;
            break;
        }
    }
    // As the driver blends it: what it leaves of each colour under it, in its steps of a 255th.
    const float leftByVeil = veil ? 1 - std::round(clamp01(items[*veil].color.a) * 255) / 255 : 1;
    const bool blackVeil = veil && items[*veil].color.r == 0 && items[*veil].color.g == 0 && items[*veil].color.b == 0;
    const bool itemsUnderVeil = veil && std::ranges::any_of(std::views::iota(size_t(0), *veil), [&](size_t i) {
                                    return !hidden.items[i] && items[i].color.a > 0;
                                });

    // Each part that has changed is drawn on its own, all that lies over it in turn.
    const std::vector<Rect> logicalParts = parts.value_or(std::vector{kScreen});
    float worldPixels = 0; // drawn anew
    for (size_t partIndex = 0; partIndex < inPixels.size(); ++partIndex) {
        const auto& part = inPixels[partIndex];
        // Of each picture, only what opaque ones over it leave to be seen in this part.
        const std::vector<std::optional<Rect>> within = shownWithin(items, hidden, logicalParts[partIndex]);
        const auto isHidden = [&](size_t before) { return hidden.screenBefore && *hidden.screenBefore >= before; };
        // Only where opaque pictures leave it to be seen, with a pixel more for their smoothed edges.
        const float scale = mViewport.height / kScreenHeight;
        const Rect& seen = hidden.worldSeen;
        const bool unseen = seen.width <= 0 || seen.height <= 0;
        const float left = std::floor(mViewport.x + seen.x * scale) - 1,
                    right = std::ceil(mViewport.x + seen.right() * scale) + 1,
                    top = std::floor(mViewport.y + (kScreenHeight - seen.bottom()) * scale) - 1,
                    bottom = std::ceil(mViewport.y + (kScreenHeight - seen.y) * scale) + 1;
        mWorldDrawn = unseen ? Rect() : Rect(left, top, right - left, bottom - top).intersected(window);
        if (part) mWorldDrawn = mWorldDrawn.intersected(*part);
        const bool opaqueWorld = !behindGui.empty() && behindGui.front()->pass.clear == Camera::Clear::Background;
        const bool worldHidden = isHidden(0) || unseen;
        mPart = part;
        beginScreen();
        // A world with a background leaves no pixel of the letterbox where it is drawn as it was, nor do opaque
        // pictures that cover it: only the rest is cleared, which spares a software renderer a write of the window.
        // A part of no pixel still clears, as while the driver is prepared.
        const Rect inView = part.value_or(window).intersected(mViewport);
        const bool byPictures = inView.width > 0 && inView.height > 0 && coversAll(hidden.covers, inView);
        const Rect covered = byPictures                    ? mViewport
                             : opaqueWorld && !worldHidden ? mWorldDrawn.intersected(mViewport)
                                                           : Rect();
        clearBars(part.value_or(window), covered);
        // The veil is folded in where all that it dims in the part is the world drawn as a picture, or what the GUI
        // draws, where the world and opaque pictures leave no pixel of the window as cleared.
        const bool worldAsPicture = !behindGui.empty() && !worldHidden && (smoothsEdges || worldScale < 1);
        std::vector<Rect> over = coverPixels;
        if (covered.width > 0 && covered.height > 0) over.push_back(covered);
        const bool coveredAll = inView.width > 0 && inView.height > 0 && (byPictures || cover(over, inView));
        const bool foldsVeil = foldsVeils && veil && coveredAll &&
                               (byPictures ? blackVeil : worldAsPicture && (blackVeil || !itemsUnderVeil));
        mPart = mWorldDrawn;
        if (!behindGui.empty() && !worldHidden) worldPixels += mWorldDrawn.width * mWorldDrawn.height;
        // A part in which opaque pictures leave none of the world to be seen, as a counter's on a board, has nothing
        // of it drawn: each of its meshes was handed to the driver, to be drawn into no pixel.
        const bool worldBeside =
            part && part->width > 0 && part->height > 0 && (mWorldDrawn.width <= 0 || mWorldDrawn.height <= 0);
        drawCameras(behindGui, opaqueWorld, worldHidden || worldBeside, coversFrom(0),
                    foldsVeil ? std::optional(items[*veil].color) : std::nullopt);
        mPart = part;
        beginScreen();
        size_t item = 0;
        const auto drawItemsTo = [&](size_t end) {
            for (; item < end; ++item) {
                const bool unseen = within[item] && (within[item]->width <= 0 || within[item]->height <= 0);
                if (foldsVeil && item == *veil) continue;
                const bool drawnHidden =
                    hidden.items[item] || unseen || (part && !itemPixels.empty() && !itemPixels[item].overlaps(*part));
                if (!foldsVeil || item > *veil) {
                    drawGuiItem(items[item], drawnHidden, within[item]);
                    continue;
                }
                gui::Item dimmed = items[item];
                dimmed.color = Color(dimmed.color.r * leftByVeil, dimmed.color.g * leftByVeil,
                                     dimmed.color.b * leftByVeil, dimmed.color.a);
                drawGuiItem(dimmed, drawnHidden, within[item]);
            }
        };
        for (const View& view : shown.withinGui) {
            size_t end = item;
            while (end < items.size() && items[end].depth >= *view.overGuiDepth) ++end;
            // Drawn straight into the window, a camera over the GUI has what lies under it drawn after its opaque
            // meshes, and only where they leave the depth as cleared: what they hide is not shaded to be covered.
            if (!smoothsEdges && view.pass.clear == Camera::Clear::DepthOnly && end > item)
                mUnderOpaque = [&, end] { drawItemsTo(end); };
            else
                drawItemsTo(end);
            drawCameras({&view}, false, isHidden(end), coversFrom(end));
            // As when the camera is hidden.
            if (std::exchange(mUnderOpaque, nullptr)) drawItemsTo(end);
        }
        drawItemsTo(items.size());
        flushSprites();
    }
    if (keepsPicture && std::ranges::any_of(mRedrawn, [](const Rect& part) { return part.width > 0; })) {
        mScreen.copyToWindow();
        mCornerDrawn = true;
    }
    mPart.reset();
    mDrewWorldWidely = worldPixels >= window.width * window.height / 2;
    mScenery.keptFor = nullptr;
    mShown = std::move(shown);
    mDrawnStep = Time::stepCount();
}

Rect Renderer::wholePixelsOf(Rect rect) const {
    const float scale = mViewport.height / kScreenHeight;
    const float left = std::ceil(mViewport.x + rect.x * scale), right = std::floor(mViewport.x + rect.right() * scale),
                bottom = std::ceil(mViewport.y + (kScreenHeight - rect.bottom()) * scale),
                top = std::floor(mViewport.y + (kScreenHeight - rect.y) * scale);
    return left < right && bottom < top ? Rect(left, bottom, right - left, top - bottom) : Rect();
}

bool Renderer::coversAll(const std::vector<Rect>& covers, Rect pixels) const {
    // Only whole pixels of the window that a cover's quad holds.
    std::vector<Rect> inPixels;
    for (const Rect& cover : covers)
        if (const Rect whole = wholePixelsOf(cover); whole.width > 0) inPixels.push_back(whole);
    return cover(inPixels, pixels);
}

void Renderer::clearBars(Rect part, Rect covered) {
    const Color bars = TextStyle{}.color;
    glClearColor(bars.r, bars.g, bars.b, 1);
    if (covered.width <= 0 || covered.height <= 0) return glClear(GL_COLOR_BUFFER_BIT);
    // Below, above, left and right of what is covered.
    const float coveredTop = covered.bottom(), partTop = part.bottom();
    const Rect around[] = {{part.x, part.y, part.width, covered.y - part.y},
                           {part.x, coveredTop, part.width, partTop - coveredTop},
                           {part.x, covered.y, covered.x - part.x, covered.height},
                           {covered.right(), covered.y, part.right() - covered.right(), covered.height}};
    glEnable(GL_SCISSOR_TEST);
    for (const Rect& bar : around) {
        const Rect pixels = bar.intersected(part);
        if (pixels.width <= 0 || pixels.height <= 0) continue;
        glScissor(pixels.x, pixels.y, pixels.width, pixels.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    setEnabled(GL_SCISSOR_TEST, mPart.has_value());
    if (mPart) glScissor(mPart->x, mPart->y, mPart->width, mPart->height);
}

void Renderer::setClip(Rect clip) {
    if (clip == mClip) return;
    flushSprites();
    mClip = clip;
    const float scale = mViewport.height / kScreenHeight;
    scissor(Rect(roundToInt(mViewport.x + clip.x * scale),
                 roundToInt(mViewport.y + (kScreenHeight - clip.bottom()) * scale), roundToInt(clip.width * scale),
                 roundToInt(clip.height * scale)));
}

void Renderer::addGuiQuad(gl::Picture& picture, const gui::Matrix& matrix, Rect rect, Rect uv, Color color,
                          std::optional<gl::Picture::Sampling> sampling) {
    const auto at = [&](float x, float y) { return Vec3(matrix.apply(Vec2(x, y)), 0); };
    addSprite(
        picture,
        {at(rect.x, rect.y), at(rect.right(), rect.y), at(rect.right(), rect.bottom()), at(rect.x, rect.bottom())}, uv,
        color, color, sampling.value_or(samplingOf(picture, matrix, rect, uv)));
}

gl::Picture::Sampling Renderer::samplingOf(const gl::Picture& picture, const gui::Matrix& matrix, Rect rect,
                                           Rect uv) const {
    using Sampling = gl::Picture::Sampling;
    const Vec2 pixels(picture.pixelSize());
    // A tiled picture is left as it is, which spares the driver code of its own for it.
    if (!looksUpAsDrawn || pixels.x <= 0 || pixels.y <= 0 || std::min({uv.x, uv.y, uv.right(), uv.bottom()}) < -0.01f ||
        std::max({uv.x, uv.y, uv.right(), uv.bottom()}) > 1.01f)
        return Sampling::Smaller;
    // The window's pixels to a unit of the logical screen each way, and the picture's pixels drawn along each side.
    const Vec2 perUnit = mViewport.size() / kScreen.size();
    const Vec2 texels = glm::abs(uv.size()) * pixels;
    const Vec2 drawn(glm::length(matrix.x * perUnit) * std::abs(rect.width),
                     glm::length(matrix.y * perUnit) * std::abs(rect.height));
    if (drawn.x <= 0 || drawn.y <= 0) return Sampling::Smaller;
    if (glm::any(glm::lessThan(drawn, texels * gl::Picture::kLeastWholeShare))) return Sampling::Smaller;
    const auto whole = [](float value) { return std::abs(value - std::round(value)) < 1e-3f; };
    const Vec2 corner = Vec2(mViewport.position()) + matrix.apply(rect.position()) * perUnit;
    const bool exact = isUpright(matrix) && std::abs(drawn.x - texels.x) < 1e-3f &&
                       std::abs(drawn.y - texels.y) < 1e-3f && whole(corner.x) && whole(corner.y) &&
                       whole(uv.x * pixels.x) && whole(uv.y * pixels.y);
    return exact ? Sampling::Exact : Sampling::Whole;
}

Rect Renderer::shownClip(const gl::Picture& picture, const gui::Matrix& matrix, Rect rect, Rect uv, Rect clip) const {
    // Beyond 0..1 the picture tiles, and what shows may be anywhere.
    if (!sparesClearEdges || std::min({uv.x, uv.y, uv.right(), uv.bottom()}) < 0 ||
        std::max({uv.x, uv.y, uv.right(), uv.bottom()}) > 1 || uv.width == 0 || uv.height == 0)
        return clip;
    const float pixelsPerUnit = mViewport.height / kScreenHeight;
    const Vec2 drawn =
        glm::abs(rect.size() / uv.size()) * Vec2(glm::length(matrix.x), glm::length(matrix.y)) * pixelsPerUnit;
    const Rect shown = picture.shownPart(drawn);
    if (shown.x <= std::min(uv.x, uv.right()) && shown.right() >= std::max(uv.x, uv.right()) &&
        shown.y <= std::min(uv.y, uv.bottom()) && shown.bottom() >= std::max(uv.y, uv.bottom()))
        return clip;
    // Where the shown part's edges lie along the rectangle, from its start.
    const auto along = [](float start, float size, float uvStart, float uvSize, float from, float to) {
        const float a = std::clamp((from - uvStart) / uvSize, 0.f, 1.f),
                    b = std::clamp((to - uvStart) / uvSize, 0.f, 1.f);
        return std::pair(start + std::min(a, b) * size, start + std::max(a, b) * size);
    };
    const auto [left, right] = along(rect.x, rect.width, uv.x, uv.width, shown.x, shown.right());
    const auto [top, bottom] = along(rect.y, rect.height, uv.y, uv.height, shown.y, shown.bottom());
    const auto [x0, x1] = std::minmax(left, right);
    const auto [y0, y1] = std::minmax(top, bottom);
    // Around the part as drawn, however turned, and a pixel and a half more for the scissor's rounding.
    const float grow = 1.5f / pixelsPerUnit;
    Rect around = matrix.apply(Rect(x0, y0, x1 - x0, y1 - y0));
    around = Rect(around.x - grow, around.y - grow, around.width + 2 * grow, around.height + 2 * grow);
    // A change of the scissor hands over what was gathered, and the driver fills the pixels along its edges one by
    // one: only where it spares a quarter of the quad and a block of 128 by 128 pixels.
    const Rect whole = clip.intersected(matrix.apply(rect)), cut = clip.intersected(around);
    const float wholeArea = whole.width * whole.height, cutArea = cut.width * cut.height;
    constexpr float kLeastSpared = 128 * 128;
    if (cutArea > 0.75f * wholeArea || (wholeArea - cutArea) * pixelsPerUnit * pixelsPerUnit < kLeastSpared)
        return clip;
    return cut;
}

void Renderer::drawGuiItem(const gui::Item& item, bool hidden, std::optional<Rect> within) {
    if (item.color.a <= 0) return;
    const Rect clip = within ? item.clip.intersected(*within) : item.clip;
    if (!hidden) setClip(clip);
    const float pixelsPerUnit = glm::length(item.matrix.y) * mViewport.height / kScreenHeight;
    if (!item.texture) {
        const auto pieces = inner::print(item.text, item.style, item.rect, pixelsPerUnit);
        for (const auto& piece : pieces) {
            gl::Picture& picture = pictureOf(*piece.texture);
            if (hidden) continue;
            setClip(shownClip(picture, item.matrix, piece.rect, {0, 0, 1, 1}, clip));
            addGuiQuad(picture, item.matrix, piece.rect, {0, 0, 1, 1}, piece.color * item.color);
        }
        return flushSprites(); // the next text may push these pictures out of their cache
    }
    if (!item.screenRect().overlaps(item.clip)) return;
    gl::Picture& picture = pictureOf(*item.texture, pixelsWanted(item), isFlat(item));
    if (hidden) return;
    if (item.border == Vec2(0)) {
        setClip(shownClip(picture, item.matrix, item.rect, item.uv, clip));
        return addGuiQuad(picture, item.matrix, item.rect, item.uv, item.color);
    }

    const Vec2 start = item.rect.position(), end = start + item.rect.size();
    const Vec2 edges[] = {start, start + item.border, end - item.border, end};
    const Vec2 uvs[] = {Vec2(0), item.borderUv, 1.f - item.borderUv, Vec2(1)};
    const auto cell = [](const Vec2* at, int column, int row) {
        return Rect(at[column].x, at[row].y, at[column + 1].x - at[column].x, at[row + 1].y - at[row].y);
    };
    // All nine in one drawing, looked up as the one that asks most of the picture needs.
    auto sampling = gl::Picture::Sampling::Exact;
    for (int i = 0; i < 9; ++i)
        sampling =
            std::min(sampling, samplingOf(picture, item.matrix, cell(edges, i % 3, i / 3), cell(uvs, i % 3, i / 3)));
    for (int i = 0; i < 9; ++i)
        addGuiQuad(picture, item.matrix, cell(edges, i % 3, i / 3), cell(uvs, i % 3, i / 3), item.color, sampling);
}

} // namespace blorvy
