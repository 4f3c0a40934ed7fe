#pragma once

#include "bake/bake.h"

#include <glm/vec2.hpp>

namespace blorvy::bake {

struct WrittenLetter {
    using Stroke = std::vector<glm::vec2>;

    char letter = 'a'; ///< in lower case
    bool capital = false;
    float scale = 1; ///< of the overlay's strokes about the square's centre
    std::vector<Stroke> strokes;
    std::vector<Stroke> joins; ///< shown, but not written
};

/// All 52, from the stroke and layout tables below that content folder.
std::vector<WrittenLetter> readWrittenLetters(const std::filesystem::path& content);

} // namespace blorvy::bake
