#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace blorvy::bake {

/// One word of a text to be said, with its marks read.
struct Token {
    enum class Type { Word, Sound, Pause };

    Type type = Type::Word;
    std::string before;              ///< opening punctuation
    std::string name;                ///< as it is shown; may be empty
    std::string after;               ///< closing punctuation, or whatever else follows a mark
    std::vector<std::string> phones; ///< every vowel with a stress digit; none for a word that is looked up
    double seconds = 0;              ///< of a pause

    std::string shown() const { return name.empty() ? "" : before + name + after; }
};

std::vector<Token> readMarkup(std::string_view text);

bool isVowel(std::string_view phone);

} // namespace blorvy::bake
