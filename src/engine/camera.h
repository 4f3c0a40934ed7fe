#pragma once

#include "engine/node.h"

namespace blorvy {

/// Looks along its node's +z. Cameras draw in rising `depth`, and the GUI over them all.
class Camera final : public Component {
public:
    enum class Clear { Background, DepthOnly };

    float fieldOfView = 60; ///< vertical
    bool orthographic = false;
    float orthographicSize = 5; ///< half the height
    float nearClip = 0.1f, farClip = 1000;
    std::uint32_t layerMask = ~0u;
    int depth = 0;
    Clear clear = Clear::Background;
    Color backgroundTop = Color::hex(0x8FD8FF), backgroundBottom = Color::hex(0xE6F7FF);
    /// Draws into this `Texture::renderTarget` instead of the screen. It keeps its picture when the camera stops.
    TexturePtr target;
    /// When set, the camera draws in front of the GUI at this depth and behind that at lower depths.
    std::optional<int> overGuiDepth;

    /// A new node "Main Camera", tagged "MainCamera".
    static Camera& createMain(Vec3 position, Vec3 lookAt);
    /// The running camera tagged "MainCamera", or else the first that draws to the screen.
    static Camera* main();
    /// Every camera of the scene, running or not, in the order of their making.
    static const std::vector<Camera*>& all();

    ~Camera() override;
    void onCreate() override;

    /// Logical screen position, y down; z is the distance in front of the camera.
    Vec3 worldToScreen(Vec3 point) const;
    Vec3 screenToWorld(Vec2 position, float distance) const;
    /// Viewport positions run 0..1 with y up.
    Vec3 worldToViewport(Vec3 point) const;
    Vec3 viewportToWorld(Vec2 position, float distance) const;
    Ray screenRay(Vec2 position) const;

    Mat4 view() const;
    Mat4 projection() const;
    /// Puts into `target` the nodes as they stand and what has been submitted so far in this step, enabled or not.
    void render();

private:
    /// The view of the pose that it was worked out for: a camera seldom moves, and is asked many times a step.
    struct View {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Mat4 matrix{1};
        bool known = false;
    };
    mutable View mView;
};

/// A sun that shines along its node's +z and replaces the environment's, or a lamp. Four lights count at most.
class Light final : public Component {
public:
    enum class Kind { Sun, Point };
    Kind kind = Kind::Sun;
    Color color{1, 0.93f, 0.75f};
    float intensity = 0.5f; ///< 0.5 is full daylight
    float range = 10;       ///< of a lamp
};

} // namespace blorvy
