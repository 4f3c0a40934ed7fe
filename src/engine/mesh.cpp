#include "engine/mesh.h"

namespace blorvy {

Mesh::Mesh(std::vector<Part> parts) : mParts(std::move(parts)) {
    for (const Part& part : mParts)
        for (const Vertex& vertex : part.vertices) mBounds.include(vertex.position);
}

const MeshPtr& Mesh::quad() {
    static const MeshPtr mesh = [] {
        Part part{.indices = {0, 1, 2, 0, 2, 3}};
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
