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
};

} // namespace blorvy
