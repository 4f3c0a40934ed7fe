#pragma once

#include "engine/texture.h"

namespace blorvy {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 0, -1};
    Vec2 uv{0}; ///< from the picture's top left
    Pixel color{255, 255, 255, 255};
};

/// Triangles, clockwise seen from the front, in one part for each material slot. It does not change once made.
class Mesh {
public:
    struct Part {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    /// A run of a large part's triangles, as they lie in its indices, with the box of their corners.
    struct Piece {
        Bounds bounds;
        std::uint32_t first = 0, count = 0; ///< of the part's indices
    };
    /// A large part is looked at in pieces of about this many triangles.
    static constexpr std::uint32_t kTrianglesPerPiece = 256;

    explicit Mesh(std::vector<Part> parts);
    /// One unit square in the xy plane, centred, that reads rightly for a camera looking along +z.
    static const std::shared_ptr<const Mesh>& quad();

    const std::vector<Part>& parts() const { return mParts; }
    const Bounds& bounds() const { return mBounds; }
    /// The pieces of a part of at least eight pieces' triangles, in order, which together hold all of it; none for a
    /// smaller part, which is drawn whole.
    const std::vector<Piece>& piecesOf(size_t part) const { return mPieces[part]; }

private:
    friend class Renderer;
    std::vector<Part> mParts;
    Bounds mBounds;
    std::vector<std::vector<Piece>> mPieces;
    mutable std::shared_ptr<void> mOnGpu;
};
using MeshPtr = std::shared_ptr<const Mesh>;

/// A value: changing one node's material changes no other.
struct Material {
    std::string name;
    TexturePtr texture;
    Color color;
    Vec2 textureOffset{0}, textureScale{1};
    bool lit = true;      ///< by the sun and the fill light, and veiled by haze
    bool blended = false; ///< implied when `color.a` is below 1
    bool doubleSided = false;
    bool onTop = false; ///< blended, and not hidden by what is nearer
    int sortOrder = 0;  ///< blended things draw in rising order, and within one order from far to near

    /// Unlit, blended and seen from both sides: for flat pictures in the world.
    static Material sprite(TexturePtr texture, Color color = kWhite);
    bool operator==(const Material&) const = default;
};

} // namespace blorvy
