#pragma once

#include "bake/models/builder/clip.h"

#include <list>

namespace blorvy::models {

/// A named joint, prop or landmark. All that is added to one node is one draw call per material.
struct Node {
    std::string name;
    Vec3 position{0}, rotation{0}, scale{1};
    Shape shape;
    std::list<Node> children;
    bool startsHidden = false;
    std::vector<float> boxCollider, sphereCollider;

    Node& child(const std::string& childName, Vec3 at = Vec3(0), Vec3 degrees = Vec3(0));
    Node& add(const Shape& more);
    Node& operator+=(const Shape& more) { return add(more); }
    Node& size(float factor);
    /// Turns the node's z axis to a point in its parent's space: camera landmarks.
    Node& lookAt(Vec3 target);
    Node& hidden();
    Node& collider(Vec3 size, Vec3 centre = Vec3(0));
    Node& collider(float radius, Vec3 centre = Vec3(0));

    /// Depth first, below this node; null when absent.
    const Node* find(const std::string& wanted) const;
    int triangles() const;
};

/// One .glb file. Mistakes in a recipe throw std::runtime_error, which the bake reports with the model's path.
class Model {
public:
    /// Its children are the file's top nodes; its own shape is written as the node "mesh".
    Node root;
    std::list<Clip> clips;
    /// The logical path of the model whose file holds this one's clips, which its own file then leaves out.
    std::string clipsIn;

    Node& child(const std::string& name, Vec3 at = Vec3(0), Vec3 degrees = Vec3(0)) {
        return root.child(name, at, degrees);
    }
    Model& operator+=(const Shape& more);
    /// An existing node.
    Node& operator[](const std::string& name);

    /// A new clip; the name must be free.
    Clip& clip(const std::string& name, float seconds, Wrap wrap = Wrap::Once);
    Clip& loop(const std::string& name, float seconds) { return clip(name, seconds, Wrap::Loop); }
    const Clip& clipNamed(const std::string& name) const;
};

/// Copies another model's nodes below `parent`, each name prefixed. `Clip::play` brings its clips along.
Node& place(Node& parent, const Model& other, const std::string& prefix = "");

using Recipe = std::function<void(Model&)>;

/// Declares the model at a logical path such as "pool/set". Call it from BLORVY_MODELS.
void define(const std::string& path, Recipe recipe, const char* file = __builtin_FILE());
/// Adds clips or nodes to models that are defined elsewhere. Call it from BLORVY_MODELS.
void extend(const std::vector<std::string>& paths, Recipe recipe, const char* file = __builtin_FILE());

/// Declares the model at `clipsPath` as the one file of the clips of these figures, which must move alike: each
/// figure's own file names it instead of holding them. Call it from BLORVY_MODELS.
void shareClips(const std::vector<std::string>& figures, const std::string& clipsPath,
                const char* file = __builtin_FILE());

/// Every defined path, lower-cased and sorted.
std::vector<std::string> modelPaths();
/// Runs a model's recipe and its extensions.
Model build(const std::string& path);
/// The model as its file holds it: as `build` makes it, less clips that another file holds for it.
Model buildForItsFile(const std::string& path);
/// The bytes of the model's .glb file.
std::string toGlb(const Model& model);

/// Notes a function that defines models; they all run on first use of the registry.
bool enlist(void (*definitions)());

} // namespace blorvy::models

/// Opens a file's one block of `define` and `extend` calls.
#define BLORVY_MODELS                                                                                                  \
    static void defineModels();                                                                                        \
    [[maybe_unused]] static const bool kEnlisted = ::blorvy::models::enlist(defineModels);                             \
    static void defineModels()
