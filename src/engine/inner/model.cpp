/*
 * Turns the bytes of a binary glTF into a Model in two stages joined by Model::File. The first
 * parses the container and has a Reader convert the meshes and clips, after which the raw buffers
 * are emptied. The second gives those meshes to a new Reader, which makes the nodes and materials
 * of one scene, and then appends the clips of another file where the scene names one. That last
 * step can come back here through the assets, so a list for each thread tells which clip files are
 * under way. Unsound input ends in an exception at either stage.
 */
#include "engine/inner/model.h"

#include "engine/assets.h"
#include "engine/text.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <numeric>

// glTF is right-handed and the world left-handed, so x changes its sign throughout.
namespace blorvy {
namespace {

void require(bool condition, const char* fault) {
    if (!condition) throw std::runtime_error(fault);
}

// Turning one axis round also reverses the winding of every triangle, which `readPart` makes up
// for by swapping corners.
Vec3 mirrored(Vec3 v) {
    return {-v.x, v.y, v.z};
}

class Reader {
public:
    explicit Reader(const tinygltf::Model& file, std::vector<MeshPtr> meshes = {})
        : mFile(file), mMeshes(std::move(meshes)), mNodeUsed(file.nodes.size()) {
        // An empty list means that the meshes are still to be read from the buffers. `build`
        // passes an empty one only for a file without meshes, so the loop then never touches the
        // emptied buffers.
        if (mMeshes.empty())
            for (const auto& mesh : file.meshes) mMeshes.push_back(readMesh(mesh));
    }

    const std::vector<MeshPtr>& meshes() const { return mMeshes; }

    void readNode(int index, Node& parent, int depth = 0) {
        // `at` throws for an index out of range, a negative one included, so the unchecked
        // `mNodeUsed[index]` below stays within its list.
        const tinygltf::Node& source = mFile.nodes.at(index);
        // A node reached twice has two parents or lies in a ring, which would never end. The limit
        // on depth keeps a long chain of children from using up the stack.
        require(!mNodeUsed[index] && depth < 200, "its nodes are no tree");
        mNodeUsed[index] = true;

        Node& node = parent.createChild(source.name);
        if (const auto& t = source.translation; t.size() == 3) node.localPosition = mirrored({t[0], t[1], t[2]});
        // glTF stores x, y, z, w, while the constructor takes w first. Mirroring x keeps a turn
        // about x and reverses those about y and z: a quarter turn about y, (0, 0.707, 0, 0.707),
        // gets y = -0.707 and keeps w.
        if (const auto& r = source.rotation; r.size() == 4) node.localRotation = Quat(r[3], r[0], -r[1], -r[2]);
        if (const auto& s = source.scale; s.size() == 3) node.localScale = {s[0], s[1], s[2]};
        if (source.mesh >= 0) {
            node.mesh = mMeshes.at(source.mesh);
            // One material for each primitive, in the order in which `readMesh` makes the parts,
            // so that both lists go by the same index.
            for (const auto& primitive : mFile.meshes[source.mesh].primitives)
                node.materials.push_back(primitive.material < 0 ? Material{}
                                                                : readMaterial(mFile.materials.at(primitive.material)));
        }
        if (source.extras.Has("hidden")) node.setActive(!source.extras.Get("hidden").Get<bool>());
        // These numbers are passed on as they stand, without the mirroring that the translation
        // gets. A list of another length is ignored, and a sphere replaces a box where a node has
        // both.
        if (const auto n = numbers(source.extras, "box"); n.size() == 6)
            node.collider = Collider::box({n[0], n[1], n[2]}, {n[3], n[4], n[5]});
        if (const auto n = numbers(source.extras, "sphere"); n.size() == 4)
            node.collider = Collider::sphere({n[0], n[1], n[2]}, n[3]);
        for (const int child : source.children) readNode(child, node, depth + 1);
    }

    std::shared_ptr<const AnimationClip> readClip(const tinygltf::Animation& source) const {
        using Property = AnimationClip::Property;
        auto clip = std::make_shared<AnimationClip>();
        clip->name = source.name;
        const std::string wrapName = word(source.extras, "wrap");
        // A missing or unknown word plays the clip once.
        clip->wrap = wrapName == "loop" ? Wrap::Loop : wrapName == "clamp" ? Wrap::Clamp : Wrap::Once;
        for (const auto& from : source.channels) {
            if (from.target_path == "weights") continue;
            const auto& sampler = source.samplers.at(from.sampler);
            auto& channel = clip->channels.emplace_back();
            // A channel keeps its node's name, not its index, so it does not depend on the node
            // order of this file.
            channel.node = mFile.nodes.at(from.target_node).name;
            channel.property = from.target_path == "translation" ? Property::Position
                               : from.target_path == "rotation"  ? Property::Rotation
                                                                 : Property::Scale;
            channel.stepped = sampler.interpolation == "STEP";
            const auto times = read(sampler.input);
            channel.times.reserve(times.size());
            for (const Vec4 time : times) channel.times.push_back(time.x);
            channel.values = read(sampler.output);
            // Keys at equal times pass. CUBICSPLINE samplers do not, as they store three values a
            // key: 10 times come with 30 values. Refusing an empty list also makes the `back()`
            // below valid.
            require(!channel.times.empty() && channel.times.size() == channel.values.size() &&
                        std::ranges::is_sorted(channel.times),
                    "a clip's keys are out of order");
            // The same mirroring as for a node at rest, here with w last. `read` fills a missing
            // fourth component with 1, which the factor 0 clears for positions and scales; a
            // rotation keeps its own.
            for (Vec4& value : channel.values)
                value *= channel.property == Property::Position   ? Vec4(-1, 1, 1, 0)
                         : channel.property == Property::Rotation ? Vec4(1, -1, -1, 1)
                                                                  : Vec4(1, 1, 1, 0);
            clip->length = std::max(clip->length, channel.times.back());
        }
        clip->prepare();
        return clip;
    }

private:
    static std::string word(const tinygltf::Value& extras, const char* key) {
        return extras.Has(key) ? extras.Get(key).Get<std::string>() : "";
    }

    // Empty when the key is absent or holds no array, so that callers need only compare the count.
    static std::vector<float> numbers(const tinygltf::Value& extras, const char* key) {
        std::vector<float> list;
        for (size_t i = 0; extras.Has(key) && i < extras.Get(key).ArrayLen(); ++i)
            list.push_back(extras.Get(key).Get(i).GetNumberAsDouble());
        return list;
    }

    // The bytes are copied out because they may not be aligned for their type. Normalized integers
    // are divided by their largest value, so an unsigned byte of 51 gives 0.2, and 51 where it is
    // not normalized. Signed kinds are refused.
    static float component(const unsigned char* bytes, int type, bool normalized) {
        const auto as = [&]<class T>(T value, float range) {
            std::memcpy(&value, bytes, sizeof value);
            return normalized ? value / range : static_cast<float>(value);
        };
        switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return as(float{}, 1);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return as(std::uint8_t{}, 255);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return as(std::uint16_t{}, 65535);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return as(std::uint32_t{}, 1);
        default: throw std::runtime_error("it holds numbers of an unknown kind");
        }
    }

    // Fills only the first `width` floats of each value and leaves the rest as the caller set
    // them. It checks no bounds: `read` has done so before. One flag gathers the finite test, so
    // the loop has no throw in it.
    template <int width>
    static void copyRows(std::vector<Vec4>& values, const unsigned char* from, size_t stride) {
        bool finite = true;
        for (Vec4& value : values) {
            std::memcpy(&value, from, width * sizeof(float));
            from += stride;
            for (int c = 0; c < width; ++c) finite &= std::isfinite(value[c]);
        }
        require(finite, "it holds a number that is none");
    }

    /// Missing components read as (0, 0, 0, 1).
    std::vector<Vec4> read(int index) const {
        // An accessor without a buffer view has -1 here, which `at` refuses.
        const auto& accessor = mFile.accessors.at(index);
        const auto& view = mFile.bufferViews.at(accessor.bufferView);
        const auto& data = mFile.buffers.at(view.buffer).data;
        const int width = tinygltf::GetNumComponentsInType(accessor.type);
        const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType), stride = accessor.ByteStride(view);
        // A wider row, as of a 3 by 3 matrix, would not fit a Vec4. The size and stride are
        // negative where the kind or the layout is not valid.
        require(width >= 1 && width <= 4 && size > 0 && stride > 0, "it holds data of an unknown shape");
        // Before the check below, where `count - 1` would wrap round for zero.
        if (accessor.count == 0) return {};
        const size_t start = view.byteOffset + accessor.byteOffset;
        // Each number is compared alone first, so that a huge one cannot wrap the sum round to a
        // small one. The last row needs no padding after it: three rows of 12 bytes at a stride of
        // 16 need 2 * 16 + 12 = 44 bytes.
        require(std::max({view.byteOffset, accessor.byteOffset, accessor.count}) <= data.size() &&
                    start + (accessor.count - 1) * stride + width * size <= data.size(),
                "its data is cut short");

        std::vector<Vec4> values(accessor.count, Vec4(0, 0, 0, 1));
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            // Most of a model's numbers; the same as below, without asking their kind for each, a row of a known width
            // at a time.
            switch (width) {
            case 1: copyRows<1>(values, &data[start], stride); break;
            case 2: copyRows<2>(values, &data[start], stride); break;
            case 3: copyRows<3>(values, &data[start], stride); break;
            default: copyRows<4>(values, &data[start], stride); break;
            }
            return values;
        }
        for (size_t i = 0; i < values.size(); ++i)
            for (int c = 0; c < width; ++c) {
                values[i][c] =
                    component(&data[start + i * stride + c * size], accessor.componentType, accessor.normalized);
                require(std::isfinite(values[i][c]), "it holds a number that is none");
            }
        return values;
    }

    Mesh::Part readPart(const tinygltf::Primitive& primitive) const {
        const auto attribute = [&](const char* name) {
            const auto found = primitive.attributes.find(name);
            return found == primitive.attributes.end() ? std::vector<Vec4>{} : read(found->second);
        };
        const auto positions = attribute("POSITION"), normals = attribute("NORMAL");
        const auto uvs = attribute("TEXCOORD_0"), colors = attribute("COLOR_0");
        Mesh::Part part;
        part.vertices.resize(positions.size());
        // The positions set the number of vertices. Where another attribute is absent or shorter,
        // the remaining vertices keep their defaults.
        for (size_t i = 0; i < positions.size(); ++i) {
            Vertex& vertex = part.vertices[i];
            vertex.position = mirrored(positions[i]);
            if (i < normals.size()) vertex.normal = mirrored(normals[i]);
            if (i < uvs.size()) vertex.uv = uvs[i];
            if (i >= colors.size()) continue;
            // Clamped first, as a larger value would not fit a byte; the added half rounds to the
            // nearest, so 0.5 becomes 128 and 1 stays 255.
            const glm::vec<4, std::uint8_t> c = glm::clamp(colors[i], 0.f, 1.f) * 255.f + 0.5f;
            vertex.color = {c.x, c.y, c.z, c.w};
        }
        if (primitive.indices < 0) {
            part.indices.resize(positions.size());
            std::iota(part.indices.begin(), part.indices.end(), 0);
        } else {
            for (const Vec4 index : read(primitive.indices)) {
                require(index.x >= 0 && index.x < positions.size(), "a triangle has no corner");
                part.indices.push_back(static_cast<std::uint32_t>(index.x));
            }
        }
        // Reverses each triangle, (0, 1, 2) to (0, 2, 1), to undo the turn that mirroring gave it.
        // Written with `i + 2`, the test holds for an empty list too.
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) std::swap(part.indices[i + 1], part.indices[i + 2]);
        return part;
    }

    MeshPtr readMesh(const tinygltf::Mesh& source) const {
        std::vector<Mesh::Part> parts;
        for (const auto& primitive : source.primitives) parts.push_back(readPart(primitive));
        return std::make_shared<Mesh>(std::move(parts));
    }

    static Material readMaterial(const tinygltf::Material& source) {
        Material material{.name = source.name};
        if (const auto& c = source.pbrMetallicRoughness.baseColorFactor; c.size() == 4)
            material.color = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
        // The picture comes from a path in the extras, by way of the assets; the textures that
        // glTF itself lists are not looked at.
        if (const std::string path = word(source.extras, "texture"); !path.empty())
            material.texture = assets::texture(path);
        material.lit = !source.extensions.contains("KHR_materials_unlit");
        material.blended = source.alphaMode == "BLEND";
        material.doubleSided = source.doubleSided;
        return material;
    }

    // Only a reference, so the parsed file must outlive the Reader.
    const tinygltf::Model& mFile;
    std::vector<MeshPtr> mMeshes;
    std::vector<bool> mNodeUsed;
};

/// The paths of the files whose clips are being read for a model that names them, to refuse files that name each
/// other.
thread_local std::vector<std::string> tClipsBeingRead;

std::vector<std::shared_ptr<const AnimationClip>> clipsOfFile(const std::string& path) {
    // If A and B name each other, reading A lists B, reading B lists A, and reading A again finds
    // B listed and throws instead of going round for ever.
    require(!path.empty() && !std::ranges::count(tClipsBeingRead, path), "its clips are in files that name each other");
    tClipsBeingRead.push_back(path);
    // Takes the path off again on every way out, exceptions included; otherwise a failed read
    // would block that path on this thread.
    struct Read {
        ~Read() { tClipsBeingRead.pop_back(); }
    } read;
    const ModelPtr source = assets::model(path);
    if (!source) throw std::runtime_error("the file of its clips, \"" + path + "\", cannot be read");
    return source->clips;
}

} // namespace

struct Model::File {
    tinygltf::Model file;
    std::vector<MeshPtr> meshes;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
};

std::shared_ptr<Model::File> Model::read(std::string_view bytes) {
    auto read = std::make_shared<File>();
    tinygltf::Model& file = read->file;
    std::string error, warning;
    // Only the first line of the parser's error is passed on, and its warnings are dropped.
    if (!tinygltf::TinyGLTF().LoadBinaryFromMemory(&file, &error, &warning,
                                                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
        throw std::runtime_error(error.substr(0, error.find('\n')));
    const Reader reader(file);
    read->meshes = reader.meshes();
    for (const auto& animation : file.animations) read->clips.push_back(reader.readClip(animation));
    // What is left to read names nodes and materials only.
    file.buffers.clear();
    return read;
}

std::string Model::clipsPath(const File& read) {
    const tinygltf::Model& file = read.file;
    if (file.scenes.empty()) return "";
    // A default scene of -1, for none, becomes the first, and one past the end the last. Unlike
    // `build`, this does not throw for a name that is no string.
    const tinygltf::Scene& scene = file.scenes.at(std::clamp(file.defaultScene, 0, int(file.scenes.size()) - 1));
    const bool names = scene.extras.Has("clips") && scene.extras.Get("clips").IsString();
    return names ? text::lower(scene.extras.Get("clips").Get<std::string>()) : "";
}

std::shared_ptr<const Model> Model::build(File& read) {
    const tinygltf::Model& file = read.file;
    auto model = std::make_shared<Model>();
    // The meshes must be handed over, as the buffers they came from are empty by now.
    Reader reader(file, read.meshes);
    const tinygltf::Scene& scene = file.scenes.at(std::max(file.defaultScene, 0));
    for (const int index : scene.nodes) reader.readNode(index, model->root);
    model->clips = read.clips;
    // Figures that move alike name one file for their clips, which is read once for all of them.
    if (scene.extras.Has("clips")) {
        const tinygltf::Value& path = scene.extras.Get("clips");
        require(path.IsString(), "it names the file of its clips wrongly");
        // Added after the file's own clips; the clips themselves are shared with the other model,
        // not copied.
        for (auto& clip : clipsOfFile(text::lower(path.Get<std::string>()))) model->clips.push_back(std::move(clip));
    }
    return model;
}

std::shared_ptr<const Model> Model::decode(std::string_view bytes) {
    // The temporary File lives until `build` returns, and the model keeps no reference into it.
    return build(*read(bytes));
}

} // namespace blorvy
