#pragma once

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/scene.h"

namespace blorvy {

struct MeshItem {
    MeshPtr mesh;
    size_t part = 0;
    Mat4 matrix;
    Material material;
    int layer = 0;

    bool operator==(const MeshItem&) const = default;
};

/// All that one camera sees at one moment. It refers to no scene object, so it can be drawn later or never.
struct RenderPass {
    struct Lamp {
        Vec4 place; ///< towards a sun (w = 0), or a lamp's position (w = its range)
        Vec3 light;

        bool operator==(const Lamp&) const = default;
    };

    Mat4 view, projection;
    Camera::Clear clear;
    Color backgroundTop, backgroundBottom;
    Environment environment;
    std::vector<Lamp> lamps;
    std::vector<MeshItem> meshes;
    std::vector<draw::Quad> quads;

    /// With what the last finished step submitted, or the step under way.
    static RenderPass collect(const Camera& camera, bool finishedStep);
    bool operator==(const RenderPass&) const = default;
};

} // namespace blorvy
