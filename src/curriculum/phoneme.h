#pragma once

#include <string>
#include <vector>

namespace blorvy {

/// A letter, letter pattern or word piece of the phoneme table.
struct Phoneme {
    std::string Name;
    std::string PostFixGfx; ///< Name of its picture.
    std::string PostFixSfx; ///< Name of its sound.
    int Ascii = 0;
    std::vector<std::string> Similar; ///< Never offered as its distractors.
    int LessonIndex = 0;

    std::string toString() const;
};

} // namespace blorvy
