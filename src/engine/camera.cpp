/*
 * Keeps a list of cameras and converts points between world, viewport and logical screen
 * positions. The screen conversions wrap the viewport ones, and both directions scale by the same
 * half extents as the projection, so a change there shifts them all alike. A camera joins the list
 * in onCreate and leaves it in the destructor, which keeps the raw pointers valid.
 */
#include "engine/camera.h"

#include "engine/inner/render_pass.h"

namespace blorvy {
namespace {

std::vector<Camera*> gCameras;

/// Half the width and height of what is seen at that distance.
Vec2 halfExtent(const Camera& camera, float distance) {
    const Vec2 shape = camera.target ? camera.target->size() : kScreen.size();
    // Dividing by 360 both halves the angle and turns degrees into radians: 60 gives tan(30°),
    // about 0.577 per unit of distance.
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

Camera::~Camera() {
    std::erase(gCameras, this);
}

void Camera::onCreate() {
    gCameras.push_back(this);
}

const std::vector<Camera*>& Camera::all() {
    return gCameras;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* camera : gCameras) {
        if (!camera->isRunning() || camera->target) continue;
        if (camera->node().tag == "MainCamera") return camera;
        if (!first) first = camera;
    }
    return first;
}

Mat4 Camera::view() const {
    const Vec3 position = node().position();
    const Quat rotation = node().rotation();
    if (!mView.known || position != mView.position || rotation != mView.rotation)
        mView = {position, rotation, inverse(compose(position, rotation)), true};
    return mView.matrix;
}

Mat4 Camera::projection() const {
    return blorvy::projection(halfExtent(*this, 1), nearClip, farClip, orthographic);
}

Vec3 Camera::worldToViewport(Vec3 point) const {
    const Vec3 seen = transformPoint(view(), point);
    // A depth near zero is replaced to avoid dividing by it, but the returned z stays as it was.
    // Behind a perspective camera z is negative and mirrors x and y, so check z before using them.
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
    // A second call before the pending pass is taken up replaces the first.
    if (target) target->mPendingPass = std::make_shared<RenderPass>(RenderPass::collect(*this, false));
}

} // namespace blorvy
