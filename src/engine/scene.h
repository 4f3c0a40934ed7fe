#pragma once

#include "engine/node.h"

namespace blorvy {

/// The scene's light and air. Each scene starts with these values.
struct Environment {
    Color skyLight{0.72f, 0.73f, 0.80f}, groundLight{0.56f, 0.53f, 0.52f};
    /// The sun of a scene that has no `Light`.
    Vec3 sunDirection{0.35f, -0.75f, 0.55f};
    Color sunLight{0.42f, 0.39f, 0.30f};
    Color haze = Color::hex(0xE6F7FF);
    float hazeStart = 1e6f, hazeEnd = 2e6f;

    bool operator==(const Environment&) const = default;
};

struct RayHit {
    Node* node;
    Vec3 point;
    float distance;
};

/// The list of scenes, and the one that is running.
namespace scene {

/// `build` makes the scene's objects. The order of adding gives the index.
void add(std::string name, std::function<void()> build);
bool exists(std::string_view name);
std::vector<std::string> names();

/// Changes scene before the next step; the old scene gets no further update. An unknown scene is an error in the log.
/// Game code goes through the loader instead (`Common::ChangeScene`).
void load(std::string_view name);
void load(int index);
bool isLoading();
const std::string& name();
int index();
/// How many scenes have been opened; tells one visit from the next.
int visit();
/// Runs after a scene's objects are gone and before the next is built.
void onEnded(std::function<void()> action);
/// Runs when a scene's set-up throws: its build, or a creation or start hook of what the build made. By then the
/// scene has been emptied, so that nothing of it runs half built; the action decides where to go instead.
void onSetUpFailed(std::function<void(const std::string& scene)> action);

Node& create(std::string name);
/// A new node, named after the class, with that component.
template <class T, class... Args>
T& spawn(Args&&... args) {
    T& component = create("").add<T>(std::forward<Args>(args)...);
    if (component.node().name.empty()) component.node().name = component.className();
    return component;
}
/// A new copy of a baked model under a node named after its file. A missing model is reported and gives a bare node.
Node& instantiate(std::string_view modelPath, Node* parent = nullptr);

/// Among active nodes. With "/" it is a path.
Node* find(std::string_view nameOrPath);
Node* findContaining(std::string_view partOfName);
std::vector<Node*> findTagged(std::string_view tag);
std::vector<Node*> roots();
/// Every living component, in update order.
const std::vector<Component*>& components();
template <class T>
T* findComponent() {
    for (Component* component : components())
        if (auto* found = dynamic_cast<T*>(component); found && found->isAlive()) return found;
    return nullptr;
}
/// Sends the message to every active node.
void broadcast(std::string_view message, Message::Argument argument = {});

Environment& environment();

/// The nearest collider of an active node.
std::optional<RayHit> raycast(const Ray& ray, float maxDistance = 1e30f, std::uint32_t layerMask = ~0u);
/// All of them, nearest first.
std::vector<RayHit> raycastAll(const Ray& ray, float maxDistance = 1e30f, std::uint32_t layerMask = ~0u);

} // namespace scene

/// Absent when the ray runs along the plane or away from it.
std::optional<Vec3> hitPlane(const Ray& ray, Vec3 pointOnPlane, Vec3 normal);

} // namespace blorvy
