#pragma once

#include <optional>
#include <string>
#include <vector>

namespace blorvy {

/// The file names of the dog's songs, from `content/tables/song_list.tsv`.
struct SongList {
    static const std::vector<std::string>& List();
    /// The first song about a sight word, without ".xml".
    static std::optional<std::string> forSightWord(const std::string& word);
};

} // namespace blorvy
