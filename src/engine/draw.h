#pragma once

#include "engine/font.h"
#include "engine/node.h"

#include <array>

namespace blorvy {

/// Things put into the world for this step only, from any hook.
namespace draw {

void mesh(MeshPtr mesh, const Mat4& matrix, Material material, int layer = 0);

/// An unlit, blended picture, seen from both sides. Neighbours in the drawing order that share a picture are batched.
struct Quad {
    TexturePtr texture;
    std::array<Vec3, 4> corners; ///< top left, top right, bottom right, bottom left of the picture
    Rect uv{0, 0, 1, 1};         ///< from the picture's top left
    Color color;
    int layer = 0;
    int sortOrder = 0;
    bool onTop = false;

    bool operator==(const Quad&) const = default;
};
void quad(Quad quad);
/// Centred on the matrix's origin, in its xy plane; unturned, it reads rightly for a camera looking along +z.
void quad(TexturePtr texture, const Mat4& matrix, Vec2 size, Color color = kWhite, int layer = 0, int sortOrder = 0);
/// Facing the main camera.
void billboard(TexturePtr texture, Vec3 center, Vec2 size, Color color = kWhite, int layer = 0, int sortOrder = 0);
/// In the matrix's xy plane, anchored at its origin; `style.size` is in world units. With `style.wrap` or `style.fit`
/// the text is held to `box`.
void text(std::string_view text, const Mat4& matrix, const TextStyle& style, Vec2 box = {}, int layer = 0,
          int sortOrder = 0);

/// The quads of the last finished step. Text is a quad for each line, whose texture is named "text:" and the line.
const std::vector<Quad>& recordedQuads();

} // namespace draw

/// Text that stands in the world at its node.
class TextMesh final : public Component {
public:
    std::string text;
    TextStyle style{.size = 1, .anchor = Anchor::MiddleCenter};
    Vec2 box{0};
    bool facesCamera = false;
    int sortOrder = 0;

    void lateUpdate() override;
};

struct BurstStyle {
    TexturePtr texture; ///< a round dot when absent
    int count = 20;
    float life = 0.8f, size = 0.2f, speed = 3;
    Vec3 drift{0}; ///< added to every particle's own velocity
    Vec3 gravity{0, -6, 0};
    std::vector<Color> colors{kWhite};
    int layer = 0;
};

/// A puff of particles at a new node, which removes itself when they have faded.
Node& burst(Vec3 position, BurstStyle style);

} // namespace blorvy
