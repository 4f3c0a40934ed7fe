/*
 * Finds a letter's colour and width in short fixed lists. The form that takes a word settles only
 * "y" by its neighbours and leaves other letters to the single-letter form.
 */
#include "coach/letter_table.h"

namespace blorvy {
namespace {

constexpr Color kVowel{1, 0, 0, 1}, kConsonant{0, 0.5f, 1, 1}, kMark{1, 1, 0, 1};

struct Width {
    std::string_view letters;
    float width;
};
// Letters missing here, such as "b" and "n", have width 1.
constexpr Width kWidths[] = {
    {"ABCDEFHJKLNPRSTUVXYZ", 1.25f},
    {"GMO", 1.5f},
    {"Il'", 0.5f},
    {"Qw", 1.6f},
    {"W", 2.3f},
    {"a", 0.89f},
    {"cdjv", 0.9f},
    {"e", 0.875f},
    {"goqx", 1.1f},
    {"i", 0.55f},
    {"k", 0.75f},
    {"m", 1.525f},
    {"st", 0.85f},
};

bool isOneOf(char letter, std::string_view letters) {
    return letters.find(letter) != letters.npos;
}

} // namespace

Color GetLetterColor(char letter) {
    if (isOneOf(letter, "AEIOUaeiou")) return kVowel;
    return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ? kConsonant : kMark;
}

Color GetLetterColor(std::string_view word, size_t position) {
    if (position >= word.size()) return kMark;
    // Only small vowels count as neighbours, and a place past the end counts as none. So "y" is
    // red in "my" but blue in "day" and "yes".
    const auto vowelAt = [&](size_t at) { return at < word.size() && isOneOf(word[at], "aeiou"); };
    const bool besideVowel = (position > 0 && vowelAt(position - 1)) || vowelAt(position + 1);
    return word[position] == 'y' && !besideVowel ? kVowel : GetLetterColor(word[position]);
}

float GetLetterWidth(char letter) {
    for (const auto& [letters, width] : kWidths)
        if (isOneOf(letter, letters)) return width;
    return 1;
}

} // namespace blorvy
