#pragma once

#include <string>
#include <vector>

namespace blorvy::dance {

/// A song's name is its lesson, kind, word and version: "13_rhy_en_01a.xml". This gives the lesson's two digits.
std::string GetSongNumber(const std::string& song);
/// The title on the hi-fi.
std::string GetSongName(const std::string& song);

/// Every song that a child may choose, by lesson.
std::vector<std::string> songTable();

/// The songs of one visit.
struct Playlist {
    std::vector<std::string> songs;
    int songIndex = 0;

    /// The whole table, at the lesson's first song, or at the very first when it has none.
    static Playlist forLesson(int lesson);

    /// "" outside the songs.
    std::string current() const;
    // Neither moves on past the songs of the lesson.
    bool hasNext(int lesson) const;
    bool hasPrevious(int lesson) const;
};

} // namespace blorvy::dance
