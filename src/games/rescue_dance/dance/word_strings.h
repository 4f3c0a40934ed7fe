#pragma once

#include <string>
#include <string_view>

/// A text as a list of words, split at every single blank: two blanks in a row enclose an empty word.
namespace blorvy::ts {

int getWordCount(std::string_view s);
/// "" for a word that is not there.
std::string getWord(std::string_view s, int n);
/// These two drop leading blanks, and otherwise change nothing for a word that is not there.
std::string setWord(std::string_view s, int n, std::string_view t);
std::string removeWord(std::string_view s, int n);

} // namespace blorvy::ts
