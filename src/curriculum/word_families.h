#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blorvy {

/// Word pieces that are confused with one another (digraphs with digraphs, suffixes with suffixes), from
/// `content/tables/word_families.tsv`. Reached through `DataSet`.
struct WordFamilies {
    /// A family by name: "prefixes", "suffixes", "suffixes_sgc", "root_words" ... Empty for an unknown name.
    static const std::vector<std::string>& family(std::string_view name);
    static bool inFamily(std::string_view name, std::string_view piece);

    /// The pieces to offer beside `piece` at that place in a word; nothing when it is in no family.
    static std::optional<std::vector<std::string>> getWordList(const std::string& piece, bool isFirst, bool isLast,
                                                               int lesson, bool secondGrade = false);
    /// Content check: logs and returns the pieces that lack an entry in the phoneme table or a sound.
    static std::vector<std::string> getMissingPhonemes();
};

} // namespace blorvy
