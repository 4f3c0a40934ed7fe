#pragma once

#include "engine/animation.h"

namespace blorvy {

/// A loaded model: nodes to copy into the scene, and their clips.
struct Model {
    Node root{""};
    std::vector<std::shared_ptr<const AnimationClip>> clips;

    /// From binary glTF; a file may name another whose clips it shares. Throws `std::exception` when the bytes are not
    /// a sound model, or the file of its clips cannot be read.
    static std::shared_ptr<const Model> decode(std::string_view bytes);

    /// A file read as far as it can be away from the main thread: its meshes and clips. `build` makes its nodes and
    /// looks up its pictures and the file of its clips, on the main thread.
    struct File;
    /// Throws as `decode` does.
    static std::shared_ptr<File> read(std::string_view bytes);
    static std::shared_ptr<const Model> build(File& file);
    /// The lower-cased path of the file of clips that it names; empty where it names none.
    static std::string clipsPath(const File& file);
};

} // namespace blorvy
