/*
 * Serves the scene interface from the one `World`, which holds the scene list, the node tree and
 * the pending request. Loading only records an index there, and `isLoading()` is true as long as
 * that request stands. The lookups and ray casts share one walk over the active nodes, `search`,
 * and differ in what their visitor accepts.
 */
#include "engine/scene.h"

#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/inner/model.h"
#include "engine/inner/world.h"
#include "engine/log.h"
#include "engine/text.h"

#include <algorithm>

namespace blorvy {
namespace {

// Names match without regard to ASCII case, so "Menu" and "menu" are the same scene to `add`,
// `exists` and `load`.
std::optional<int> indexOf(std::string_view name) {
    const auto& scenes = World::get().scenes;
    const std::string wanted = text::lower(name);
    for (size_t i = 0; i < scenes.size(); ++i)
        if (text::lower(scenes[i].name) == wanted) return i;
    return std::nullopt;
}

/// Depth first over the active nodes, until `visit` gives true.
Node* search(Node& parent, const std::function<bool(Node&)>& visit) {
    for (Node* child : parent.children()) {
        // Skips all below the inactive child too. The node that the search starts from is not
        // itself visited.
        if (!child->isActiveSelf()) continue;
        if (visit(*child)) return child;
        if (Node* found = search(*child, visit)) return found;
    }
    return nullptr;
}

/// The ray is in the collider's space, where its direction is no unit vector, so that distances stay the world's.
std::optional<float> hitDistance(const Collider& collider, Vec3 origin, Vec3 direction) {
    // From here the collider is centred on the origin, so both shapes need only their half size.
    origin -= collider.center;
    const Vec3 half = glm::abs(collider.size) / 2.f;
    if (collider.shape == Collider::Shape::Sphere) {
        // Solves a·t² + 2b·t + c = 0 for the nearer crossing, where c is the squared distance to
        // the centre less the squared radius. With radius 1, origin (0, 0, -5) and direction (0,
        // 0, 1), a = 1, b = -5 and c = 24, so the discriminant is 1 and the distance (5 - 1) / 1 =
        // 4. A ray that starts inside gets a negative distance, which `raycastAll` drops.
        const float a = glm::dot(direction, direction), b = glm::dot(origin, direction);
        const float discriminant = b * b - a * (glm::dot(origin, origin) - half.x * half.x);
        if (discriminant < 0 || a == 0) return std::nullopt;
        return (-b - std::sqrt(discriminant)) / a;
    }
    // Each axis bounds the box by two planes, and the ray is inside the box only while it is
    // between all three pairs. So the latest entry and the earliest exit count, and it misses when
    // the exit comes first. With half size 1, origin z = -5 and direction z = 1, the z planes are
    // crossed at 4 and 6.
    float enter = -1e30f, leave = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        // Nearly parallel to this pair of planes, the ray never crosses them usefully and the
        // division would blow up. It misses if it starts outside them; otherwise this axis sets no
        // limit.
        if (std::abs(direction[axis]) < 1e-9f) {
            if (std::abs(origin[axis]) > half[axis]) return std::nullopt;
            continue;
        }
        const float a = (-half[axis] - origin[axis]) / direction[axis],
                    b = (half[axis] - origin[axis]) / direction[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

} // namespace

void scene::add(std::string name, std::function<void()> build) {
    auto& scenes = World::get().scenes;
    // A known name gets the new build function but keeps its place, so indices handed out earlier
    // still hold.
    if (const auto known = indexOf(name))
        scenes[*known].build = std::move(build);
    else
        scenes.push_back({std::move(name), std::move(build)});
}

bool scene::exists(std::string_view name) {
    return indexOf(name).has_value();
}

std::vector<std::string> scene::names() {
    std::vector<std::string> list;
    for (const auto& entry : World::get().scenes) list.push_back(entry.name);
    return list;
}

void scene::load(std::string_view name) {
    if (const auto known = indexOf(name)) return load(*known);
    log::error("There is no scene \"{}\"", name);
}

void scene::load(int index) {
    if (index < 0 || index >= std::ssize(World::get().scenes)) return log::error("There is no scene {}", index);
    // Nothing is torn down here, so the caller's objects outlive the call. A later request
    // replaces an earlier one that is still waiting.
    World::get().requestedScene = index;
}

bool scene::isLoading() {
    return World::get().requestedScene.has_value();
}

const std::string& scene::name() {
    return World::get().sceneName;
}

int scene::index() {
    return World::get().sceneIndex;
}

int scene::visit() {
    return World::get().visit;
}

void scene::onEnded(std::function<void()> action) {
    // These actions add up, whereas `onSetUpFailed` keeps just the last one given.
    World::get().sceneEndActions.push_back(std::move(action));
}

void scene::onSetUpFailed(std::function<void(const std::string& scene)> action) {
    World::get().setUpFailureAction = std::move(action);
}

Node& scene::create(std::string name) {
    return World::get().root.createChild(std::move(name));
}

Node& scene::instantiate(std::string_view modelPath, Node* parent) {
    const ModelPtr model = assets::model(modelPath);
    Node& copy = model ? model->root.clone() : create("");
    // Without a slash `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole path is the
    // name; "models/tree" gives "tree".
    copy.name = modelPath.substr(modelPath.rfind('/') + 1);
    if (model && !model->clips.empty()) {
        auto& animation = copy.add<Animation>();
        for (const auto& clip : model->clips) animation.addClip(clip);
    }
    if (parent) {
        // The clone starts at the top of the scene. Keeping its local pose makes the model's own
        // offset count from the parent, rather than leaving it where it was in the world.
        copy.setParent(parent, Node::Keep::LocalPose);
        copy.setLayerRecursively(parent->layer);
    }
    return copy;
}

Node* scene::find(std::string_view nameOrPath) {
    if (nameOrPath.starts_with('/')) nameOrPath.remove_prefix(1);
    // For "/Room/Door" the leading slash is dropped and `first` is "Room". Each active node of
    // that name is then asked for the whole path "Room/Door".
    const std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    Node* found = nullptr;
    search(World::get().root, [&](Node& node) {
        found = node.name == first || node.name == nameOrPath ? node.find(nameOrPath) : nullptr;
        // `Node::find` also looks at inactive nodes, so its result is checked again; after an
        // inactive one the search goes on.
        if (found && !found->isActive()) found = nullptr;
        return found != nullptr;
    });
    return found;
}

Node* scene::findContaining(std::string_view partOfName) {
    return search(World::get().root, [&](Node& node) { return text::contains(node.name, partOfName); });
}

std::vector<Node*> scene::findTagged(std::string_view tag) {
    std::vector<Node*> tagged;
    search(World::get().root, [&](Node& node) {
        if (node.tag == tag) tagged.push_back(&node);
        // Never stops the search, so that every active node is seen.
        return false;
    });
    return tagged;
}

std::vector<Node*> scene::roots() {
    return World::get().root.children();
}

const std::vector<Component*>& scene::components() {
    return World::get().components;
}

void scene::broadcast(std::string_view message, Message::Argument argument) {
    World::get().root.broadcast(message, std::move(argument));
}

Environment& scene::environment() {
    return World::get().environment;
}

std::vector<RayHit> scene::raycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    // With a unit direction, the distances are in world units and can be compared with
    // `maxDistance` and between nodes.
    const Ray unit{ray.origin, normalized(ray.direction)};
    std::vector<RayHit> hits;
    search(World::get().root, [&](Node& node) {
        // The layer picks one bit of the mask: layer 3 needs the bit of value 8. `& 31` keeps the
        // shift within the mask's width.
        if (!node.collider || !node.collider->enabled || !(layerMask >> (node.layer & 31) & 1)) return false;
        const Mat4 matrix = node.matrix();
        // A node scaled to zero on some axis has no inverse matrix, so it can't be hit.
        if (glm::determinant(matrix) == 0) return false;
        const Mat4 toLocal = inverse(matrix);
        // The direction goes through with w = 0, so the node's translation doesn't affect it, and
        // it isn't normalized again: in a node scaled by 2 its length is 0.5, which keeps the
        // distance that of the world.
        const auto distance =
            hitDistance(*node.collider, transformPoint(toLocal, unit.origin), toLocal * Vec4(unit.direction, 0));
        if (distance && *distance >= 0 && *distance <= maxDistance)
            hits.push_back({&node, unit.at(*distance), *distance});
        return false;
    });
    // Hits at equal distances stay in tree order, so `raycast` picks the same one each time.
    std::ranges::stable_sort(hits, {}, &RayHit::distance);
    return hits;
}

std::optional<RayHit> scene::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    const auto hits = raycastAll(ray, maxDistance, layerMask);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

std::optional<Vec3> hitPlane(const Ray& ray, Vec3 pointOnPlane, Vec3 normal) {
    // The normal may point to either side and have another length than 1, since both cancel in the
    // division. From height 5 with direction (0, -2, 0) onto the ground, that is -5 / -2 = 2.5
    // times the direction.
    const float approach = glm::dot(ray.direction, normal);
    if (std::abs(approach) < 1e-6f) return std::nullopt;
    const float distance = glm::dot(pointOnPlane - ray.origin, normal) / approach;
    return distance >= 0 ? std::optional(ray.at(distance)) : std::nullopt;
}

} // namespace blorvy
