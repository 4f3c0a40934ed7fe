/*
 * Builds a mesh's bounds and, for large parts, the pieces that let a part be looked at in runs of
 * triangles; it also supplies the shared unit square and the sprite material.
 */
#include "engine/mesh.h"

namespace blorvy {

Mesh::Mesh(std::vector<Part> parts) : mParts(std::move(parts)), mPieces(mParts.size()) {
    for (size_t i = 0; i < mParts.size(); ++i) {
        const Part& part = mParts[i];
        for (const Vertex& vertex : part.vertices) mBounds.include(vertex.position);
        // Models are written a surface at a time and cut surfaces row by row, so that a run of triangles in their
        // order most often lies together.
        constexpr size_t kIndicesPerPiece = 3 * kTrianglesPerPiece;
        // Below 8 * 768 = 6144 indices, which is 2048 triangles, a part keeps an empty list of
        // pieces.
        if (part.indices.size() < 8 * kIndicesPerPiece) continue;
        for (size_t first = 0; first + 2 < part.indices.size(); first += kIndicesPerPiece) {
            Piece& piece = mPieces[i].emplace_back();
            piece.first = std::uint32_t(first);
            // The last piece takes the whole triangles left: 6152 indices leave 8 after eight full
            // pieces, so its count is 6.
            piece.count = std::uint32_t(std::min(kIndicesPerPiece, (part.indices.size() - first) / 3 * 3));
            for (size_t k = first; k < first + piece.count; ++k)
                if (part.indices[k] < part.vertices.size())
                    piece.bounds.include(part.vertices[part.indices[k]].position);
        }
    }
}

const MeshPtr& Mesh::quad() {
    static const MeshPtr mesh = [] {
        Part part{.indices = {0, 1, 2, 0, 2, 3}};
        // v grows downwards while y grows upwards, so uv (0, 0) sits at (-0.5, 0.5).
        for (const Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)})
            part.vertices.push_back({.position = {uv.x - 0.5f, 0.5f - uv.y, 0}, .uv = uv});
        return std::make_shared<Mesh>(std::vector{part});
    }();
    return mesh;
}

Material Material::sprite(TexturePtr texture, Color color) {
    return {.texture = std::move(texture), .color = color, .lit = false, .blended = true, .doubleSided = true};
}

} // namespace blorvy
