// Writes a model as binary glTF, whose space is the game's mirrored in x.
#include "bake/models/builder/model.h"
#include "bake/models/builder/rotation.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <stdexcept>

namespace blorvy::models {
namespace {

// Players fill the gaps between samples with straight lines, so this bounds how finely an eased
// motion is kept.
constexpr float kSamplesPerSecond = 30;

using Numbers = std::vector<float>;
using Json = tinygltf::Value;

// The values index kPaths in addChannel, so the two orders must match.
enum class Property { Translation, Rotation, Scale };
using Channel = std::pair<std::string, Property>;

// For positions, movements and normals alike; scale factors are the same in both spaces and bypass
// it.
Numbers mirrored(Vec3 v) {
    return {-v.x, v.y, v.z};
}

// With the default offset this is the node's rest value. Nodes and channels both go through it, so
// a clip and the rest pose agree on the space.
Numbers valueOf(const Node& node, Property property, const Offset& offset = {}) {
    if (property == Property::Translation) return mirrored(node.position + offset.move);
    if (property == Property::Rotation) {
        // The offset stands on the right, so it turns the node about its own axes, already tilted
        // by the rest rotation.
        const glm::quat q = fromDegrees(node.rotation) * fromDegrees(offset.turn);
        // Mirroring in x keeps turns about x and reverses those about y and z. The order x, y, z,
        // w is glTF's.
        return {q.x, -q.y, -q.z, q.w};
    }
    const Vec3 factors = node.scale * (offset.grow + 1.f);
    return {factors.x, factors.y, factors.z};
}

std::vector<double> widened(const Numbers& numbers) {
    return {numbers.begin(), numbers.end()};
}

Json jsonOf(const Numbers& numbers) {
    Json::Array array;
    for (float number : numbers) array.emplace_back(double(number));
    return Json(array);
}

void append(Numbers& to, const Numbers& more) {
    to.insert(to.end(), more.begin(), more.end());
}

/// With each vertex that the triangles use stored once.
Mesh welded(const Mesh& loose) {
    Mesh mesh{loose.material, {}, {}};
    std::map<std::array<long, 12>, std::uint32_t> places;
    // Vertices are compared as rounded integers: positions and uvs in steps of 0.00001, normals
    // and colours in steps of 1/255. The first vertex of a set of equals is the one kept.
    const auto fine = [](float number) { return std::lround(number * 1e5f); };
    const auto coarse = [](float number) { return std::lround(number * 255); };
    for (const std::uint32_t index : loose.indices) {
        const Vertex& v = loose.vertices[index];
        // The size is the index the vertex gets if it is new; a known key keeps its earlier index.
        // Sharp edges survive, as their vertices differ in the normal.
        const auto [place, isNew] =
            places.try_emplace({fine(v.position.x), fine(v.position.y), fine(v.position.z), fine(v.uv.x), fine(v.uv.y),
                                coarse(v.normal.x), coarse(v.normal.y), coarse(v.normal.z), coarse(v.color.r),
                                coarse(v.color.g), coarse(v.color.b), coarse(v.color.a)},
                               std::uint32_t(mesh.vertices.size()));
        if (isNew) mesh.vertices.push_back(v);
        mesh.indices.push_back(place->second);
    }
    return mesh;
}

struct Sampled {
    Numbers times;
    std::vector<Pose> poses;
    std::set<Channel> channels;
};

Sampled sample(const Clip& clip) {
    Sampled sampled;
    // At least one frame, so even the shortest clip has a start and an end. One second gives 30
    // frames and 31 samples.
    const int frames = std::max(1, int(std::lround(clip.length * kSamplesPerSecond)));
    for (int frame = 0; frame <= frames; ++frame) {
        // The last sample takes the length itself, so that rounding cannot shift the clip's end.
        sampled.times.push_back(frame == frames ? clip.length : clip.length * float(frame) / float(frames));
        sampled.poses.push_back(clip.at(sampled.times.back()));
        // One sample away from rest is enough for a channel; a property that stays at rest
        // throughout gets none.
        for (const auto& [node, offset] : sampled.poses.back().offsets) {
            if (offset.move != Vec3(0)) sampled.channels.emplace(node, Property::Translation);
            if (offset.turn != Vec3(0)) sampled.channels.emplace(node, Property::Rotation);
            if (offset.grow != Vec3(0)) sampled.channels.emplace(node, Property::Scale);
        }
    }
    return sampled;
}

class Writer {
public:
    explicit Writer(const Model& model) : mModel(model) {}

    // Fills the members as it goes, so one Writer writes once. Nodes must come before clips,
    // because addChannel looks up its targets in mNodes.
    std::string write() {
        mFile.asset.version = "2.0";
        mFile.buffers.emplace_back();
        std::vector<int> tops;
        if (mModel.root.shape.triangles() > 0) {
            mLoose.name = "mesh";
            tops.push_back(addNode(mLoose.add(mModel.root.shape)));
        }
        for (const Node& top : mModel.root.children) tops.push_back(addNode(top));
        if (tops.empty()) throw std::runtime_error("the model is empty");
        mFile.scenes.emplace_back().nodes = tops;
        mFile.defaultScene = 0;
        if (mModel.clipsIn.empty())
            addClips();
        else
            mFile.scenes[0].extras = Json(Json::Object{{"clips", Json(mModel.clipsIn)}});
        // Nodes without shapes or clips leave the buffer empty, which glTF does not allow.
        if (mFile.buffers[0].data.empty()) mFile.buffers.clear();

        std::ostringstream bytes;
        if (!tinygltf::TinyGLTF().WriteGltfSceneToStream(&mFile, bytes, false, true))
            throw std::runtime_error("the model cannot be written");
        return bytes.str();
    }

private:
    // Appends the data to the one buffer and describes it by a view and an accessor of its own.
    // Width is the count of elements in one entry: 12 floats of width 3 are 4 entries.
    template <class Element>
    int addAccessor(const std::vector<Element>& data, std::size_t width, int componentType) {
        auto& buffer = mFile.buffers[0].data;
        tinygltf::BufferView& view = mFile.bufferViews.emplace_back();
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = data.size() * sizeof(Element);
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        buffer.insert(buffer.end(), bytes, bytes + view.byteLength);
        // Three 16-bit indices fill 6 bytes and are padded to 8, while the view's byteLength stays
        // 6.
        buffer.resize((buffer.size() + 3) / 4 * 4); // the next view may hold four-byte numbers

        tinygltf::Accessor& accessor = mFile.accessors.emplace_back();
        accessor.bufferView = int(mFile.bufferViews.size()) - 1;
        accessor.componentType = componentType;
        // tinygltf numbers its vector types 2 to 4 by their size; only the scalar needs its own
        // constant.
        accessor.type = width == 1 ? TINYGLTF_TYPE_SCALAR : int(width);
        accessor.count = data.size() / width;
        return int(mFile.accessors.size()) - 1;
    }

    /// Equal data is stored once: most channels of a figure share their times or hold still.
    int addNumbers(const Numbers& data, std::size_t width, bool withRange = false) {
        // Must precede the lookup: NaN has no place in an order, which the map's keys depend on.
        if (!std::all_of(data.begin(), data.end(), [](float number) { return std::isfinite(number); }))
            throw std::runtime_error("a shape or a clip holds a number that is not finite");
        // The range flag is part of the key, so data first stored without bounds is not reused
        // where glTF demands them. The 0 holds the place until the accessor exists.
        const auto [known, isNew] = mAccessors.try_emplace({width, withRange, data}, 0);
        if (!isNew) return known->second;
        known->second = addAccessor(data, width, TINYGLTF_COMPONENT_TYPE_FLOAT);
        if (withRange) {
            tinygltf::Accessor& accessor = mFile.accessors.back();
            accessor.minValues.assign(width, INFINITY);
            accessor.maxValues.assign(width, -INFINITY);
            for (std::size_t i = 0; i < data.size(); ++i) {
                accessor.minValues[i % width] = std::min<double>(accessor.minValues[i % width], data[i]);
                accessor.maxValues[i % width] = std::max<double>(accessor.maxValues[i % width], data[i]);
            }
        }
        return known->second;
    }

    int addMaterial(const Material& material) {
        // mMaterials and the file's materials grow together, so a position in one is an index into
        // the other.
        const auto known = std::find(mMaterials.begin(), mMaterials.end(), material);
        if (known != mMaterials.end()) return int(known - mMaterials.begin());
        mMaterials.push_back(material);

        tinygltf::Material& out = mFile.materials.emplace_back();
        out.name = material.name.empty() ? "paint" : material.name;
        out.pbrMetallicRoughness.baseColorFactor = {material.tint.r, material.tint.g, material.tint.b, material.tint.a};
        out.pbrMetallicRoughness.metallicFactor = 0;
        out.alphaMode = material.blended ? "BLEND" : "OPAQUE";
        out.doubleSided = material.twoSided;
        // Only the texture's path is written, not its image.
        if (!material.texture.empty()) out.extras = Json(Json::Object{{"texture", Json(material.texture)}});
        if (material.unlit) {
            out.extensions["KHR_materials_unlit"] = Json(Json::Object{});
            // Assigned rather than appended, so the name is listed once however many materials use
            // it.
            mFile.extensionsUsed = {"KHR_materials_unlit"};
        }
        return int(mMaterials.size()) - 1;
    }

    tinygltf::Primitive primitiveOf(const Mesh& loose) {
        const Mesh mesh = welded(loose);
        Numbers positions, normals, uvs;
        std::vector<std::uint8_t> colors;
        for (const Vertex& v : mesh.vertices) {
            append(positions, mirrored(v.position));
            append(normals, mirrored(v.normal));
            append(uvs, {v.uv.x, v.uv.y});
            // Clamped, so that a colour beyond 0 to 1 does not wrap round in its byte; 0.5 becomes
            // 128.
            for (const float part : {v.color.r, v.color.g, v.color.b, v.color.a})
                colors.push_back(std::uint8_t(std::lround(std::clamp(part, 0.f, 1.f) * 255)));
        }
        std::vector<std::uint32_t> indices = mesh.indices;
        // Mirroring turned each triangle's winding round; swapping two corners turns it back, so 0
        // 1 2 is written as 0 2 1.
        for (std::size_t i = 0; i < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);

        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] = addNumbers(positions, 3, true);
        primitive.attributes["NORMAL"] = addNumbers(normals, 3);
        primitive.attributes["COLOR_0"] = addAccessor(colors, 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE);
        // This marks the accessor just added, so no other may be added in between. Bytes then read
        // as 0 to 1.
        mFile.accessors.back().normalized = true;
        if (std::any_of(uvs.begin(), uvs.end(), [](float number) { return number != 0; }))
            primitive.attributes["TEXCOORD_0"] = addNumbers(uvs, 2);
        // The largest short index is 65533, clear of 65535, which glTF reserves.
        primitive.indices = mesh.vertices.size() < 0xFFFF
                                ? addAccessor(std::vector<std::uint16_t>(indices.begin(), indices.end()), 1,
                                              TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
                                : addAccessor(indices, 1, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
        primitive.material = addMaterial(mesh.material);
        return primitive;
    }

    int addNode(const Node& node) {
        // The slot is taken before the children's, so a parent precedes them. Their nodes may move
        // the vector's storage, which is why the finished node is stored by index at the end.
        const std::size_t index = mFile.nodes.size();
        mFile.nodes.emplace_back();
        // Repeated names are accepted here and rejected only when a clip moves one.
        mNodes.emplace(node.name, std::pair(&node, int(index)));

        tinygltf::Node out;
        out.name = node.name;
        out.translation = widened(valueOf(node, Property::Translation));
        out.rotation = widened(valueOf(node, Property::Rotation));
        out.scale = widened(valueOf(node, Property::Scale));
        Json::Object extras;
        if (node.startsHidden) extras["hidden"] = Json(true);
        if (!node.boxCollider.empty()) extras["box"] = jsonOf(node.boxCollider);
        if (!node.sphereCollider.empty()) extras["sphere"] = jsonOf(node.sphereCollider);
        if (!extras.empty()) out.extras = Json(extras);
        if (node.shape.triangles() > 0) {
            tinygltf::Mesh mesh;
            for (const Mesh& part : node.shape.meshes)
                if (!part.indices.empty()) mesh.primitives.push_back(primitiveOf(part));
            out.mesh = int(mFile.meshes.size());
            mFile.meshes.push_back(std::move(mesh));
        }
        for (const Node& child : node.children) out.children.push_back(addNode(child));
        mFile.nodes[index] = std::move(out);
        return int(index);
    }

    void addChannel(tinygltf::Animation& animation, const Sampled& sampled, const Channel& channel) {
        const auto& [name, property] = channel;
        if (const std::size_t count = mNodes.count(name); count != 1)
            throw std::runtime_error("the clip \"" + animation.name + "\" moves \"" + name + "\", the name of " +
                                     std::to_string(count) + " nodes");
        const auto [node, nodeIndex] = mNodes.find(name)->second;

        std::vector<Numbers> values;
        for (const Pose& pose : sampled.poses) {
            const auto offset = pose.offsets.find(name);
            values.push_back(valueOf(*node, property, offset == pose.offsets.end() ? Offset{} : offset->second));
        }
        Numbers times, kept;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A sample equal to both neighbours adds nothing to a linear curve. Of the values A A
            // A B B the second goes; the first and last stay, so the channel spans the whole clip.
            if (i > 0 && i + 1 < values.size() && values[i] == values[i - 1] && values[i] == values[i + 1]) continue;
            times.push_back(sampled.times[i]);
            append(kept, values[i]);
        }

        tinygltf::AnimationSampler& sampler = animation.samplers.emplace_back();
        sampler.input = addNumbers(times, 1, true);
        sampler.output = addNumbers(kept, values[0].size());
        tinygltf::AnimationChannel& out = animation.channels.emplace_back();
        out.sampler = int(animation.samplers.size()) - 1;
        out.target_node = nodeIndex;
        constexpr const char* kPaths[] = {"translation", "rotation", "scale"};
        out.target_path = kPaths[int(property)];
    }

    void addClips() {
        for (const Clip& clip : mModel.clips) {
            tinygltf::Animation& animation = mFile.animations.emplace_back();
            animation.name = clip.name;
            constexpr const char* kWraps[] = {"once", "loop", "clamp"};
            animation.extras = Json(Json::Object{{"wrap", Json(std::string(kWraps[int(clip.wrap)]))}});
            const Sampled sampled = sample(clip);
            for (const Channel& channel : sampled.channels) addChannel(animation, sampled, channel);
            // A clip that only keeps time still needs a channel to have a length.
            if (animation.channels.empty()) addChannel(animation, sampled, {mFile.nodes[0].name, Property::Scale});
        }
    }

    const Model& mModel;
    // A member because mNodes keeps a pointer to it until the clips are written.
    Node mLoose;
    tinygltf::Model mFile;
    std::vector<Material> mMaterials;
    // A multimap, so that addChannel can count how many nodes share a name. The pointers lead into
    // the model, or to mLoose.
    std::multimap<std::string, std::pair<const Node*, int>> mNodes;
    std::map<std::tuple<std::size_t, bool, Numbers>, int> mAccessors;
};

} // namespace

std::string toGlb(const Model& model) {
    return Writer(model).write();
}

} // namespace blorvy::models
