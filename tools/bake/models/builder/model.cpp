/*
 * Builds the tree of nodes that makes up a model, along with its list of clips. Nodes and clips
 * live in std::list, so the references handed out by child, clip and the index operator stay valid
 * while more are added. The chained setters change a node in place and return it, and place copies
 * one model's tree into another's under new names.
 */
#include "bake/models/builder/model.h"

#include <algorithm>
#include <stdexcept>

namespace blorvy::models {
namespace {

void addPrefix(Node& node, const std::string& prefix) {
    node.name = prefix + node.name;
    for (Node& child : node.children) addPrefix(child, prefix);
}

} // namespace

Node& Node::child(const std::string& childName, Vec3 at, Vec3 degrees) {
    Node& node = children.emplace_back();
    node.name = childName;
    node.position = at;
    node.rotation = degrees;
    return node;
}

Node& Node::add(const Shape& more) {
    shape += more;
    return *this;
}

Node& Node::size(float factor) {
    scale = Vec3(factor);
    return *this;
}

Node& Node::lookAt(Vec3 target) {
    const Vec3 to = target - position;
    // Pitch, then yaw, with no roll: a target straight along x gives a yaw of 90. It is worked out
    // from the present position, so moving the node later does not re-aim it.
    rotation = Vec3(std::atan2(-to.y, std::hypot(to.x, to.z)), std::atan2(to.x, to.z), 0) * (180 / kPi);
    return *this;
}

Node& Node::hidden() {
    startsHidden = true;
    return *this;
}

Node& Node::collider(Vec3 size, Vec3 centre) {
    boxCollider = {centre.x, centre.y, centre.z, size.x, size.y, size.z};
    return *this;
}

Node& Node::collider(float radius, Vec3 centre) {
    sphereCollider = {centre.x, centre.y, centre.z, radius};
    return *this;
}

const Node* Node::find(const std::string& wanted) const {
    // A child is tested before its own descendants, and the first match wins if names repeat.
    for (const Node& node : children)
        if (const Node* found = node.name == wanted ? &node : node.find(wanted)) return found;
    return nullptr;
}

int Node::triangles() const {
    int count = shape.triangles();
    for (const Node& node : children) count += node.triangles();
    return count;
}

Model& Model::operator+=(const Shape& more) {
    root += more;
    return *this;
}

Node& Model::operator[](const std::string& name) {
    const Node* node = root.find(name);
    if (!node) throw std::runtime_error("there is no node \"" + name + "\"");
    return const_cast<Node&>(*node);
}

Clip& Model::clip(const std::string& name, float seconds, Wrap wrap) {
    if (std::any_of(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == name; }))
        throw std::runtime_error("the clip \"" + name + "\" is defined twice");
    // The negated test refuses NaN as well.
    if (!(seconds > 0)) throw std::runtime_error("the clip \"" + name + "\" has no length");
    return clips.emplace_back(Clip{name, seconds, wrap, {}});
}

const Clip& Model::clipNamed(const std::string& name) const {
    for (const Clip& clip : clips)
        if (clip.name == name) return clip;
    throw std::runtime_error("there is no clip \"" + name + "\"");
}

Node& place(Node& parent, const Model& other, const std::string& prefix) {
    // Loose shapes have no name to prefix and merge into the parent's own shape.
    parent += other.root.shape;
    for (const Node& top : other.root.children) addPrefix(parent.children.emplace_back(top), prefix);
    return parent;
}

} // namespace blorvy::models
