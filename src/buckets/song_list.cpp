/*
 * Keeps the song names of a table, read on first use, and searches them for a sight word.
 */
#include "buckets/song_list.h"

#include "curriculum/tables.h"
#include "engine/text.h"

namespace blorvy {

const std::vector<std::string>& SongList::List() {
    static std::vector<std::string> songs;
    if (songs.empty())
        for (const auto& row : readTable("song_list")) songs.push_back(row[0]);
    return songs;
}

std::optional<std::string> SongList::forSightWord(const std::string& word) {
    // The closing "_" keeps "the" from matching a song for "then".
    const std::string key = "sw_" + text::lower(word) + "_";
    for (const auto& song : List())
        if (text::contains(song, key)) return text::replace(song, ".xml", "");
    return std::nullopt;
}

} // namespace blorvy
