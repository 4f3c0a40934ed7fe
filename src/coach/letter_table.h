#pragma once

#include "engine/math.h"

#include <string_view>

/// The phonics colours and the widths with which the score board sets its letters.
namespace blorvy {

/// Red for a vowel, blue for a consonant, yellow for anything else.
Color GetLetterColor(char letter);
/// The same, but a "y" with no vowel beside it is a vowel.
Color GetLetterColor(std::string_view word, size_t position);
/// In widths of an "n"; 1 for a character that is not in the table.
float GetLetterWidth(char letter);

} // namespace blorvy
