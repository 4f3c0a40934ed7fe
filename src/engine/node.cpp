/*
 * Keeps the tree of nodes: poses, parents, activity, copying, components and messages. A parent
 * owns its children, and the world's root is hidden, so `parent()` is null for a top node. World
 * poses are worked out on demand: `world()` checks the chain of ancestors and `remake` renews the
 * stale ones, while the setters write local values alone. Activity is cached in the same spirit
 * against `sHierarchy`, so changes to parents or `mActive` go with a call to `changedHierarchy`.
 * Adopting components and destroying nodes are handed on to `World`.
 */
#include "engine/node.h"

#include "engine/animation.h"
#include "engine/inner/world.h"
#include "engine/log.h"
#include "engine/text.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstring>

namespace blorvy {

Mat4 Node::localMatrix() const {
    return compose(localPosition, localRotation, localScale);
}

namespace {

/// Bit for bit, so that a kept pose is always the one that the walk would make.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

Node::PosesHold::PosesHold() : mInner(sHeld != 0) {
    // Just the outermost hold takes a number. Since each number is new, poses checked under an
    // earlier hold do not pass for checked now.
    if (!mInner) sHeld = ++sHolds;
}

Node::PosesHold::~PosesHold() {
    if (!mInner) sHeld = 0;
}

const Node::WorldPose& Node::world() const {
    // A pose checked during this hold is returned without a look at the local values, so local
    // poses have to stay unchanged while a hold lasts.
    if (sHeld && mWorld.heldIn == sHeld) return mWorld;
    // The chain is walked once up and once down: a kept pose holds while its local pose is as it was and its parent's
    // pose is the one it was made of. The walk up ends early at a node already checked while poses are held, and
    // chains deeper than the list finish above it first.
    constexpr int kLongest = 48;
    const Node* chain[kLongest];
    int length = 0;
    const Node* const root = &World::get().root;
    const Node* above = this;
    do {
        chain[length++] = above;
        // The root is left out, so its own pose does not count and top nodes have no `above`.
        above = above->mParent == root ? nullptr : above->mParent;
    } while (above && length < kLongest && !(sHeld && above->mWorld.heldIn == sHeld));
    // Set when the list is full or the next node is already checked; a deeper chain is thus walked
    // 48 nodes at a time.
    const WorldPose* abovePose = above ? &above->world() : nullptr;

    while (length > 0) {
        const Node& node = *chain[--length];
        WorldPose& pose = node.mWorld;
        // Moving a parent gives it a new version, say 8, while the child still notes 7, and so the
        // child is remade as well, on down to this node.
        if (!pose.version || pose.parent != above || pose.parentVersion != (above ? abovePose->version : 0) ||
            !same(pose.localPosition, node.localPosition) || !same(pose.localRotation, node.localRotation) ||
            !same(pose.localScale, node.localScale))
            node.remake(above, abovePose);
        pose.heldIn = sHeld;
        above = &node;
        abovePose = &pose;
    }
    return mWorld;
}

void Node::remake(const Node* above, const WorldPose* parentPose) const {
    static std::uint64_t made = 0;
    WorldPose& pose = mWorld;
    pose.localPosition = localPosition;
    pose.localRotation = localRotation;
    pose.localScale = localScale;
    pose.parent = above;
    pose.parentVersion = above ? parentPose->version : 0;
    // One count serves every node, so a new parent's version cannot match the noted one by chance;
    // 0 stays free for a pose not yet made.
    pose.version = ++made;
    pose.rotation = above ? parentPose->rotation * localRotation : localRotation;
    pose.matrix.reset();
    pose.scale.reset();
    // A pose starts with either `scale`, when every scale up the chain is uniform, or `matrix`;
    // the uniform form gets its matrix from `matrixOf` when first asked. After one uneven scale,
    // the nodes below use matrices too.
    if (localScale.x == localScale.y && localScale.y == localScale.z && (!above || parentPose->scale)) {
        // Most chains turn and move only, which is far cheaper than a matrix.
        pose.scale = above ? *parentPose->scale * localScale.x : localScale.x;
        pose.position =
            above ? parentPose->position + parentPose->rotation * (*parentPose->scale * localPosition) : localPosition;
    } else {
        pose.matrix = above ? matrixOf(*above) * localMatrix() : localMatrix();
        pose.position = (*pose.matrix)[3];
    }
}

// Expects an up-to-date pose, so `world()` has to come first, as in `matrix`; in `remake` the walk
// has already done the node above.
const Mat4& Node::matrixOf(const Node& node) {
    WorldPose& pose = node.mWorld;
    if (!pose.matrix) pose.matrix = compose(pose.position, pose.rotation, Vec3(*pose.scale));
    return *pose.matrix;
}

Mat4 Node::matrix() const {
    world();
    return matrixOf(*this);
}

Vec3 Node::position() const {
    return world().position;
}

void Node::setPosition(Vec3 position) {
    localPosition = parent() ? mParent->toLocal(position) : position;
}

Quat Node::rotation() const {
    return world().rotation;
}

void Node::setRotation(Quat rotation) {
    // The conjugate undoes the parent's turn as long as that is of unit length; normalizing keeps
    // rounding from building up.
    localRotation = glm::normalize(parent() ? glm::conjugate(mParent->rotation()) * rotation : rotation);
}

Vec3 Node::toWorld(Vec3 point) const {
    const WorldPose& pose = world();
    return pose.scale ? pose.position + pose.rotation * (*pose.scale * point) : transformPoint(*pose.matrix, point);
}

void Node::positionsOfChildren(std::span<const Node* const> children, std::span<Vec3> into) const {
    // Works out child positions from this one pose without renewing the children's own where it
    // can; the shorter span sets the count.
    const WorldPose& pose = world();
    for (size_t i = 0; i < children.size() && i < into.size(); ++i) {
        const Node& child = *children[i];
        const Vec3 scale = child.localScale;
        // As `world()` makes a child's pose when every scale up the chain is the same on all axes.
        if (child.mParent == this && pose.scale && scale.x == scale.y && scale.y == scale.z)
            into[i] = pose.position + pose.rotation * (*pose.scale * child.localPosition);
        else
            into[i] = child.position();
    }
}

Vec3 Node::toLocal(Vec3 worldPoint) const {
    return transformPoint(inverse(matrix()), worldPoint);
}

void Node::lookAt(Vec3 target, Vec3 worldUp) {
    if (const Vec3 way = normalized(target - position()); way != Vec3(0)) setRotation(lookRotation(way, worldUp));
}

Bounds Node::bounds() const {
    Bounds all;
    if (mesh && visible) all.include(mesh->bounds(), matrix());
    for (const auto& child : mChildren)
        if (child->mActive) all.include(child->bounds(), Mat4(1));
    return all;
}

Node* Node::parent() const {
    return mParent == &World::get().root ? nullptr : mParent;
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> list;
    list.reserve(mChildren.size());
    for (const auto& child : mChildren) list.push_back(child.get());
    return list;
}

void Node::setParent(Node* newParent, Keep keep) {
    if (!mParent || !isAlive() || (newParent && !newParent->isAlive())) return;
    for (const Node* above = newParent; above; above = above->parent())
        if (above == this) return log::error("\"{}\" cannot be put below itself", name);

    const auto scaleOf = [](const Node* node) {
        Vec3 scale(1);
        for (; node; node = node->parent()) scale *= node->localScale;
        return scale;
    };
    const Vec3 oldPosition = position(), oldScale = scaleOf(this);
    const Quat oldRotation = rotation();

    Node& target = newParent ? *newParent : World::get().root;
    const auto owner = std::ranges::find(mParent->mChildren, this, &std::unique_ptr<Node>::get);
    // Taken out of its slot before the erase, which would otherwise destroy the node.
    auto self = std::move(*owner);
    mParent->mChildren.erase(owner);
    target.mChildren.push_back(std::move(self));
    mParent = &target;
    changedHierarchy();
    if (newParent) mKept = false;
    if (keep == Keep::LocalPose) return;

    setPosition(oldPosition);
    setRotation(oldRotation);
    // World scale is the product per axis: 6 in the world below a parent of 3 gives a local 2. An
    // axis on which the parents' scale is 0 keeps its local value.
    const Vec3 parentScale = scaleOf(newParent);
    for (int axis = 0; axis < 3; ++axis)
        if (parentScale[axis] != 0) localScale[axis] = oldScale[axis] / parentScale[axis];
}

Node& Node::createChild(std::string childName) {
    Node& child = *mChildren.emplace_back(std::make_unique<Node>(std::move(childName)));
    child.mParent = this;
    child.layer = layer;
    if (!isAlive()) child.expire();
    return child;
}

Node* Node::find(std::string_view nameOrPath) {
    if (name == nameOrPath) return this;
    const size_t slash = nameOrPath.find('/');
    // A path's first name is used up here, and the rest may lie at any depth below: "a/c" finds c
    // in a/b/c. A node with another name passes the whole path on.
    const bool startsHere = slash != nameOrPath.npos && name == nameOrPath.substr(0, slash);
    for (const auto& child : mChildren)
        if (Node* found = child->find(startsHere ? nameOrPath.substr(slash + 1) : nameOrPath)) return found;
    return nullptr;
}

Node* Node::findContaining(std::string_view partOfName) {
    if (text::contains(name, partOfName)) return this;
    for (const auto& child : mChildren)
        if (Node* found = child->findContaining(partOfName)) return found;
    return nullptr;
}

Node& Node::require(std::string_view nameOrPath) {
    if (Node* found = find(nameOrPath)) return *found;
    throw std::runtime_error(fmt::format("\"{}\" has no node \"{}\"", name, nameOrPath));
}

void Node::forEach(const std::function<void(Node&)>& visit) {
    visit(*this);
    // Walks a copy of the list, so `visit` can add children or move them without upsetting the
    // loop.
    for (Node* child : children()) child->forEach(visit);
}

void Node::setActive(bool active) {
    if (mActive != active) changedHierarchy();
    mActive = active;
}

void Node::setActiveRecursively(bool active) {
    forEach([=](Node& node) { node.mActive = active; });
    changedHierarchy();
}

bool Node::isActive() const {
    if (mActiveAsOf != sHierarchy) {
        // Asks up the chain, and each ancestor keeps its own answer too, so siblings stop at the
        // shared parent.
        mActiveThen = mActive && (!mParent || mParent->isActive());
        mActiveAsOf = sHierarchy;
    }
    return mActiveThen;
}

void Node::setVisibleRecursively(bool isVisible) {
    forEach([=](Node& node) { node.visible = isVisible; });
}

void Node::setLayerRecursively(int newLayer) {
    forEach([=](Node& node) { node.layer = newLayer; });
}

void Node::forEachMaterial(const std::function<void(Material&)>& visit, std::string_view materialName) {
    forEach([&](Node& node) {
        for (Material& material : node.materials)
            if (materialName.empty() || material.name == materialName) visit(material);
    });
}

void Node::copyInto(Node& copy) const {
    copy.tag = tag;
    copy.layer = layer;
    copy.localPosition = localPosition;
    copy.localRotation = localRotation;
    copy.localScale = localScale;
    copy.mesh = mesh;
    copy.materials = materials;
    copy.visible = visible;
    copy.collider = collider;
    copy.mActive = mActive;
    for (const auto& child : mChildren) child->copyInto(copy.createChild(child->name));

    // Animation is the one component that is copied, by its clips and their name, start, length
    // and wrap.
    const Animation* original = get<Animation>();
    if (!original) return;
    auto& animation = copy.add<Animation>();
    for (const auto& state : original->mStates) {
        AnimationState& added = animation.addClip(state->mClip, state->name);
        added.mStart = state->mStart;
        added.mLength = state->mLength;
        added.wrap = state->wrap;
    }
}

Node& Node::clone() const {
    // Placed at the top with its local values: a node at (1, 0, 0) below a parent at (5, 0, 0) is
    // copied to (1, 0, 0).
    Node& copy = World::get().root.createChild(name);
    copyInto(copy);
    return copy;
}

void Node::keepAcrossScenes() {
    setParent(nullptr);
    mKept = true;
}

void Node::destroy() {
    World::get().destroyLater(*this);
}

void Node::destroyNow() {
    if (isAlive()) World::get().destroyNow({this});
}

void Node::attach(std::unique_ptr<Component> component) {
    Component& added = *mComponents.emplace_back(std::move(component));
    added.mNode = this;
    if (isAlive()) World::get().adopt(added);
}

Component* Node::get(std::string_view className) const {
    for (const auto& component : mComponents)
        if (component->className() == className) return component.get();
    return nullptr;
}

Animation& Node::animation() {
    Animation* found = get<Animation>();
    if (!found)
        forEach([&](Node& node) {
            if (!found) found = node.get<Animation>();
        });
    return found ? *found : add<Animation>();
}

void Node::send(std::string_view messageName, Message::Argument argument) {
    const std::string keptName(messageName); // a receiver may change the sender's string
    const Message message{keptName, std::move(argument)};
    // Listed first, as a receiver may add components; one added meanwhile does not get this
    // message, and one that died meanwhile is skipped.
    std::vector<Component*> receivers;
    for (const auto& component : mComponents) receivers.push_back(component.get());
    for (Component* receiver : receivers)
        if (receiver->isAlive()) World::guarded(receiver, [&] { receiver->onMessage(message); });
}

void Node::broadcast(std::string_view message, Message::Argument argument) {
    send(message, argument);
    // An inactive child is skipped with everything below it, whereas the node this is called on is
    // not tested.
    for (Node* child : children())
        if (child->mActive) child->broadcast(message, argument);
}

} // namespace blorvy
