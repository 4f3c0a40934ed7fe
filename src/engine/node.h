#pragma once

#include "engine/component.h"
#include "engine/mesh.h"

#include <span>

namespace blorvy {

class Animation;

/// A shape for ray casts, in its node's own space.
struct Collider {
    enum class Shape { Box, Sphere };
    Shape shape = Shape::Box;
    Vec3 center{0};
    Vec3 size{1}; ///< of a sphere, x is the diameter
    bool enabled = true;

    static Collider box(Vec3 center, Vec3 size) { return {Shape::Box, center, size}; }
    static Collider sphere(Vec3 center, float radius) { return {Shape::Sphere, center, Vec3(2 * radius)}; }
};

/// An object of the scene graph. The scene owns it: keep a `Handle<Node>`. Make one with `scene::create`,
/// `scene::instantiate`, `createChild` or `clone`.
class Node final : public Object {
public:
    std::string name, tag;
    int layer = 0; ///< 0..31; cameras and ray casts take masks of `1u << layer`

    Vec3 localPosition{0};
    Quat localRotation = kNoRotation;
    Vec3 localScale{1};

    MeshPtr mesh;
    std::vector<Material> materials; ///< one for each part of the mesh
    bool visible = true;             ///< of this node's own mesh only
    std::optional<Collider> collider;

    explicit Node(std::string nodeName) : name(std::move(nodeName)) {}

    // The pose in the world.
    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);
    Mat4 localMatrix() const;
    Mat4 matrix() const;
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 toWorld(Vec3 localPoint) const;
    Vec3 toLocal(Vec3 worldPoint) const;
    /// The world positions of some of this node's children, each as its own `position()` gives it, with this node's
    /// pose found once for all of them; any other node is asked itself.
    void positionsOfChildren(std::span<const Node* const> children, std::span<Vec3> into) const;
    void lookAt(Vec3 target, Vec3 worldUp = kUp);
    /// While one lives, its owner changes no local pose, so that the poses asked meanwhile check each node above
    /// them only once: for many nodes of one skeleton, say.
    class PosesHold {
    public:
        PosesHold();
        ~PosesHold();
        PosesHold(const PosesHold&) = delete;
        PosesHold& operator=(const PosesHold&) = delete;

    private:
        bool mInner; ///< within another, which ends it
    };
    /// About its own axes.
    void rotate(float x, float y, float z) { localRotation = glm::normalize(localRotation * euler(x, y, z)); }
    /// Of the active, visible meshes here and below, in the world.
    Bounds bounds() const;

    /// Null at the top of the scene.
    Node* parent() const;
    /// A copy of the list, so the loop may change the tree.
    std::vector<Node*> children() const;
    /// The list itself, for a walk that changes nothing in the tree, as the drawing's each time it looks.
    std::span<const std::unique_ptr<Node>> childrenInPlace() const { return mChildren; }
    enum class Keep { WorldPose, LocalPose };
    void setParent(Node* parent, Keep keep = Keep::WorldPose);
    Node& createChild(std::string childName);
    /// Depth first, this node included, inactive ones too. With "/" it is a path of such searches.
    Node* find(std::string_view nameOrPath);
    Node* findContaining(std::string_view partOfName);
    /// The same as `find` for a node that must exist: a miss throws.
    Node& require(std::string_view nameOrPath);
    /// Visits this node and all below it.
    void forEach(const std::function<void(Node&)>& visit);

    /// An inactive node, and all below it, is not drawn, updated, hit or found by `scene::find`.
    void setActive(bool active);
    void setActiveRecursively(bool active);
    bool isActiveSelf() const { return mActive; }
    bool isActive() const;
    void setVisibleRecursively(bool isVisible);
    void setLayerRecursively(int newLayer);
    /// Visits the materials here and below; with a name, only those so named.
    void forEachMaterial(const std::function<void(Material&)>& visit, std::string_view materialName = {});

    /// A copy at the top of the scene of this node and all below it, with meshes, materials, colliders and animation
    /// clips, but no other components.
    Node& clone() const;
    /// Moves this node to the top of the scene and keeps it through scene changes.
    void keepAcrossScenes();
    /// At the end of this step.
    void destroy();
    /// Handles test as absent at once; references stay safe to use until the step ends.
    void destroyNow();

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component));
        return added;
    }
    template <class T>
    T* get() const {
        for (const auto& component : mComponents)
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        return nullptr;
    }
    /// By the class's name without its namespace.
    Component* get(std::string_view className) const;
    /// The animation of this node, or else the first below it, or else a new one without clips.
    Animation& animation();

    /// Calls `onMessage` of this node's components, at once. Nobody need be listening.
    void send(std::string_view message, Message::Argument argument = {});
    /// The same for this node and the active nodes below it.
    void broadcast(std::string_view message, Message::Argument argument = {});

private:
    friend class World;
    friend class Animation;
    /// The pose in the world, kept with the local pose and the parent's pose that it was made of, so that it is made
    /// again only when one of them has changed.
    struct WorldPose {
        Vec3 localPosition{0};
        Quat localRotation = kNoRotation;
        Vec3 localScale{1};
        const Node* parent = nullptr;
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0; ///< 0 until it is made; new each time
        Vec3 position{0};
        Quat rotation = kNoRotation;
        /// While every scale up the chain is the same on all axes, their product; else the matrix is made at once.
        std::optional<float> scale;
        std::optional<Mat4> matrix; ///< made when it is asked for
        std::uint64_t heldIn = 0;   ///< the last `PosesHold` in which it was checked
    };
    const WorldPose& world() const;
    static inline std::uint64_t sHolds = 0, sHeld = 0; ///< `PosesHold`s so far, and the one that lives, else 0
    /// Makes the pose again from the local pose and the parent's, which holds.
    void remake(const Node* above, const WorldPose* parentPose) const;
    /// Of a node whose pose holds.
    static const Mat4& matrixOf(const Node& node);
    /// Whether this node and all above it are active is kept until a node is activated, deactivated or moved.
    static void changedHierarchy() { ++sHierarchy; }
    static inline std::uint64_t sHierarchy = 1;
    mutable std::uint64_t mActiveAsOf = 0;
    mutable bool mActiveThen = false;

    void attach(std::unique_ptr<Component> component);
    void copyInto(Node& copy) const;

    mutable WorldPose mWorld;

    Node* mParent = nullptr;
    std::vector<std::unique_ptr<Node>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
    bool mActive = true, mKept = false;
};

} // namespace blorvy
