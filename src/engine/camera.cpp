#include "engine/camera.h"

#include "engine/inner/render_pass.h"

namespace blorvy {
namespace {

/// Half the width and height of what is seen at that distance.
Vec2 halfExtent(const Camera& camera, float distance) {
    const Vec2 shape = camera.target ? camera.target->size() : kScreen.size();
    const float halfHeight =
        camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * kPi / 360) * distance;
    return {halfHeight * shape.x / shape.y, halfHeight};
}

} // namespace

Camera& Camera::createMain(Vec3 position, Vec3 lookAt) {
    Node& node = scene::create("Main Camera");
    node.tag = "MainCamera";
    node.localPosition = position;
    node.lookAt(lookAt);
    return node.add<Camera>();
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Component* component : scene::components()) {
        if (typeid(*component) != typeid(Camera)) continue;
        auto* camera = static_cast<Camera*>(component);
        if (!camera->isRunning() || camera->target) continue;
        if (camera->node().tag == "MainCamera") return camera;
        if (!first) first = camera;
    }
    return first;
}

Mat4 Camera::view() const {
    return inverse(compose(node().position(), node().rotation()));
}

Mat4 Camera::projection() const {
    const Vec2 half = halfExtent(*this, 1);
    const float range = farClip - nearClip;
    Mat4 matrix(0);
    matrix[0][0] = 1 / half.x;
    matrix[1][1] = 1 / half.y;
    matrix[2][2] = orthographic ? 2 / range : (farClip + nearClip) / range;
    matrix[3][2] = orthographic ? -(farClip + nearClip) / range : -2 * farClip * nearClip / range;
    (orthographic ? matrix[3][3] : matrix[2][3]) = 1;
    return matrix;
}

Vec3 Camera::worldToViewport(Vec3 point) const {
    const Vec3 seen = transformPoint(view(), point);
    return {Vec2(seen) / halfExtent(*this, std::abs(seen.z) < 1e-6f ? 1e-6f : seen.z) / 2.f + 0.5f, seen.z};
}

Vec3 Camera::viewportToWorld(Vec2 position, float distance) const {
    return node().position() + node().rotation() * Vec3((position * 2.f - 1.f) * halfExtent(*this, distance), distance);
}

Vec3 Camera::worldToScreen(Vec3 point) const {
    const Vec3 viewport = worldToViewport(point);
    return {flipY(Vec2(viewport) * kScreen.size()), viewport.z};
}

Vec3 Camera::screenToWorld(Vec2 position, float distance) const {
    return viewportToWorld(flipY(position) / kScreen.size(), distance);
}

Ray Camera::screenRay(Vec2 position) const {
    const Vec3 origin = screenToWorld(position, nearClip);
    return {origin, normalized(screenToWorld(position, nearClip + 10) - origin)};
}

void Camera::render() {
    if (target) target->mPendingPass = std::make_shared<RenderPass>(RenderPass::collect(*this, false));
}

} // namespace blorvy
