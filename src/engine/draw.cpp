/*
 * Collects what a camera is to show. The `draw` calls, `TextMesh` and bursts all add to the lists
 * of the step under way, which `endSubmissions` makes the finished step's or drops.
 * `RenderPass::collect` walks the node tree, adds the submissions of one of the two steps, filters
 * by the camera's layers and takes in the lamps. Submissions last for one step, so whatever is to
 * stay in sight has to be submitted anew.
 */
#include "engine/draw.h"

#include "engine/clock.h"
#include "engine/inner/printing.h"
#include "engine/inner/render_pass.h"
#include "engine/inner/world.h"
#include "engine/random.h"

namespace blorvy {
namespace {

struct Submissions {
    std::vector<MeshItem> meshes;
    std::vector<draw::Quad> quads;
} gUnderWay, gFinished;

// Each corner sets a bit for every clip plane it lies beyond, and the AND keeps the planes that
// all eight are beyond. If every corner has x > w, bit 1 stays and the box is dropped; a box
// around the camera leaves 0. Some unseen boxes near the view's corners are kept too.
bool isInView(const Bounds& bounds, const Mat4& toClip) {
    unsigned outsideAll = 0x3F;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec4 p =
            toClip * Vec4(glm::mix(bounds.min, bounds.max, Vec3(corner & 1, corner >> 1 & 1, corner >> 2)), 1);
        outsideAll &= (p.x < -p.w) | (p.x > p.w) << 1 | (p.y < -p.w) << 2 | (p.y > p.w) << 3 | (p.z < -p.w) << 4 |
                      (p.z > p.w) << 5;
    }
    return outsideAll == 0;
}

void collectNodes(const Node& parent, const Mat4& parentMatrix, const Mat4& toClip, std::uint32_t mask,
                  std::vector<MeshItem>& items) {
    for (const auto& child : parent.childrenInPlace()) {
        const Node* node = child.get();
        // An inactive node or one of scale 0 takes its children with it, while the test below
        // skips just the node's own mesh and still descends.
        if (!node->isActiveSelf() || node->localScale == Vec3(0)) continue;
        const Mat4 matrix = parentMatrix * node->localMatrix();
        if (node->mesh && node->visible && (mask >> (node->layer & 31) & 1) &&
            isInView(node->mesh->bounds(), toClip * matrix))
            for (size_t part = 0; part < node->mesh->parts().size(); ++part)
                items.push_back(
                    {node->mesh, part, matrix, part < node->materials.size() ? node->materials[part] : Material{}});
        collectNodes(*node, matrix, toClip, mask, items);
    }
}

std::vector<RenderPass::Lamp> collectLamps(const Environment& environment) {
    const auto light = [](Color color, float strength) { return Vec3(color.r, color.g, color.b) * strength; };
    std::vector<RenderPass::Lamp> lamps;
    bool hasSun = false;
    for (const Component* component : scene::components()) {
        const auto* lamp = dynamic_cast<const Light*>(component);
        if (!lamp || !lamp->isRunning()) continue;
        const bool sun = lamp->kind == Light::Kind::Sun;
        // Noted before dark lamps are skipped: a running sun of intensity 0 still keeps the
        // environment's sun out.
        hasSun |= sun;
        // A lamp that gives no light shows nothing wherever it is: moved, it would have the whole world drawn anew.
        if (lamp->intensity == 0 || (lamp->color.r == 0 && lamp->color.g == 0 && lamp->color.b == 0)) continue;
        // w is 0 for a sun, whose xyz points towards the light, and otherwise the range, held
        // above 0 so that a lamp of range 0 does not come out as a direction.
        lamps.push_back(
            {sun ? Vec4(-lamp->node().forward(), 0) : Vec4(lamp->node().position(), std::max(lamp->range, 1e-3f)),
             light(lamp->color, lamp->intensity * 0.84f)});
    }
    // Goes in front, so that the cut to four lamps below cannot drop it; that same line fills gaps
    // with lamps that give no light.
    if (!hasSun)
        lamps.insert(lamps.begin(), {Vec4(-normalized(environment.sunDirection), 0), light(environment.sunLight, 1)});
    lamps.resize(4, {Vec4(0, 1, 0, 0), Vec3(0)});
    return lamps;
}

// The rect's y grows downwards and the matrix's upwards, hence the minus: a rect with y -0.5 and
// height 1 has its top at local y 0.5.
std::array<Vec3, 4> cornersOf(const Mat4& matrix, Rect yDown) {
    const auto at = [&](float x, float y) { return transformPoint(matrix, {x, -y, 0}); };
    return {at(yDown.x, yDown.y), at(yDown.right(), yDown.y), at(yDown.right(), yDown.bottom()),
            at(yDown.x, yDown.bottom())};
}

Quat facingCamera() {
    const Camera* camera = Camera::main();
    return camera ? camera->node().rotation() : kNoRotation;
}

class Burst final : public Component {
public:
    explicit Burst(BurstStyle style) : mStyle(std::move(style)) {
        if (!mStyle.texture) mStyle.texture = inner::disc();
        // The dots pick their colours modulo the size of this list, so it must not be empty.
        if (mStyle.colors.empty()) mStyle.colors = {kWhite};
        for (int i = 0; i < mStyle.count; ++i) {
            const Vec3 way{Random::range(-1.f, 1.f), Random::range(-1.f, 1.f), Random::range(-1.f, 1.f)};
            mVelocities.push_back(normalized(way) * mStyle.speed * Random::range(0.4f, 1.f) + mStyle.drift);
        }
    }

    void lateUpdate() override {
        mAge += Time::delta();
        // Returns before the division by `life`, so a life of 0 ends the burst at once.
        if (mAge >= mStyle.life) return node().destroy();
        // Full for the first 60 % of the life, then straight down to 0: at 0.64 of 0.8 seconds it
        // is 2.5 * 0.2 = 0.5.
        const float strength = clamp01(2.5f * (1 - mAge / mStyle.life));
        const Vec3 center = node().position() + mStyle.gravity * (mAge * mAge / 2);
        // Every dot faces the camera, so all share the directions of their sides and differ in place and size.
        const Mat4 turn = compose(Vec3(0), facingCamera());
        const Vec3 right(turn[0]), up(turn[1]);
        const Color fade = kWhite.withAlpha(strength);
        for (size_t i = 0; i < mVelocities.size(); ++i) {
            const Vec3 at = center + mVelocities[i] * mAge;
            const float half = mStyle.size * (0.5f + 0.25f * (i % 3) + 0.2f * strength) / 2;
            const Vec3 across = right * half, upward = up * half;
            draw::quad(
                {mStyle.texture,
                 {(upward - across) + at, (across + upward) + at, (across - upward) + at, -(across + upward) + at},
                 {0, 0, 1, 1},
                 mStyle.colors[i % mStyle.colors.size()] * fade,
                 mStyle.layer,
                 1});
        }
    }

private:
    BurstStyle mStyle;
    std::vector<Vec3> mVelocities;
    float mAge = 0;
};

} // namespace

// After the swap, clearing empties the older step's lists but keeps their memory for the next
// step. Without `record` the finished step stays as it was.
void inner::endSubmissions(bool record) {
    if (record) std::swap(gUnderWay, gFinished);
    gUnderWay.meshes.clear();
    gUnderWay.quads.clear();
}

const TexturePtr& inner::disc() {
    static const TexturePtr texture = std::make_shared<Texture>("disc", Vec2(128), [] {
        Image image(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // The edge fades over one pixel, from 63.3 to 64.3 from the middle: the pixel at
                // 127, 63 is about 63.5 away, so its cover is about 0.8 and its alpha 203.
                const float cover = clamp01(64.3f - glm::length(Vec2(x, y) - 63.5f));
                image.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(255 * cover)});
            }
        return image;
    });
    return texture;
}

RenderPass RenderPass::collect(const Camera& camera, bool finishedStep) {
    RenderPass pass{camera.view(),
                    camera.projection(),
                    camera.clear,
                    camera.backgroundTop,
                    camera.backgroundBottom,
                    scene::environment(),
                    collectLamps(scene::environment())};
    collectNodes(World::get().root, Mat4(1), pass.projection * pass.view, camera.layerMask, pass.meshes);
    const Submissions& submitted = finishedStep ? gFinished : gUnderWay;
    for (const MeshItem& item : submitted.meshes)
        if (camera.layerMask >> (item.layer & 31) & 1) pass.meshes.push_back(item);
    for (const draw::Quad& quad : submitted.quads)
        if (camera.layerMask >> (quad.layer & 31) & 1) pass.quads.push_back(quad);
    if (camera.target) { // a picture cannot be drawn into itself
        std::erase_if(pass.meshes, [&](const MeshItem& item) { return item.material.texture == camera.target; });
        std::erase_if(pass.quads, [&](const draw::Quad& quad) { return quad.texture == camera.target; });
    }
    return pass;
}

void draw::mesh(MeshPtr mesh, const Mat4& matrix, Material material, int layer) {
    for (size_t part = 0; mesh && part < mesh->parts().size(); ++part)
        gUnderWay.meshes.push_back({mesh, part, matrix, material, layer});
}

// The other overloads and the bursts all end here, so a quad without a picture or with alpha 0
// never reaches a pass.
void draw::quad(Quad quad) {
    if (quad.texture && quad.color.a > 0) gUnderWay.quads.push_back(std::move(quad));
}

void draw::quad(TexturePtr texture, const Mat4& matrix, Vec2 size, Color color, int layer, int sortOrder) {
    quad({std::move(texture), cornersOf(matrix, Rect::around(Vec2(0), size)), {0, 0, 1, 1}, color, layer, sortOrder});
}

void draw::billboard(TexturePtr texture, Vec3 center, Vec2 size, Color color, int layer, int sortOrder) {
    quad(std::move(texture), compose(center, facingCamera()), size, color, layer, sortOrder);
}

void draw::text(std::string_view text, const Mat4& matrix, const TextStyle& style, Vec2 box, int layer, int sortOrder) {
    constexpr float kPixelsPerEm = 96;
    const int anchor = static_cast<int>(style.anchor);
    // The anchor counts through rows of three: 4 is column 1, row 1, so a box 4 wide starts at x
    // -2. An empty box leaves the rect at the origin for any anchor.
    const Rect rect(-box.x * (anchor % 3) / 2, -box.y * (anchor / 3) / 2, box.x, box.y);
    for (auto& piece : inner::print(text, style, rect, kPixelsPerEm / style.size))
        quad({std::move(piece.texture), cornersOf(matrix, piece.rect), {0, 0, 1, 1}, piece.color, layer, sortOrder});
}

const std::vector<draw::Quad>& draw::recordedQuads() {
    return gFinished.quads;
}

void TextMesh::lateUpdate() {
    if (!node().visible || text.empty()) return;
    Mat4 matrix = node().matrix();
    // Drops the node's own turn but keeps its place and one scale, the length of its y axis: a
    // root node scaled 2, 3, 1 gives text scaled 3 each way.
    if (facesCamera) matrix = compose(matrix[3], facingCamera(), Vec3(glm::length(Vec3(matrix[1]))));
    draw::text(text, matrix, style, box, node().layer, sortOrder);
}

Node& burst(Vec3 position, BurstStyle style) {
    Node& node = scene::spawn<Burst>(std::move(style)).node();
    node.localPosition = position;
    return node;
}

} // namespace blorvy
