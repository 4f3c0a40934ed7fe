#pragma once

#include "bake/course/course.h"

namespace blorvy::bake::songs {

constexpr int kLinesInVerse = 4, kBeatsInLine = 8;

/// A song's name taken apart.
struct SongName {
    explicit SongName(const std::string& name);

    std::string lesson, kind;
    std::string word; ///< "one_two_three"; empty for a song about a rule

    bool isStory() const { return kind == "ssg"; }
    /// Picks one of `count` things, the same for every version of the song.
    size_t choose(size_t count, std::string_view purpose) const;
};

/// A word of the lyrics in its place in a line.
struct SungWord {
    std::string shown; ///< with its karaoke mark
    Phones phones;
    bool isSpoken = false; ///< a letter sound that cannot be sung
    bool isSound = false;  ///< a piece of a word, sounded out: shown as its letters, heard as `phones`
    double beat = 0, length = 1;
};
using SungLine = std::vector<SungWord>;

/// The phones of each syllable.
std::vector<Phones> syllablesOf(const Phones& phones);

/// The verses and example words of content/songs; docs/songs.md gives the notation.
class Verses {
public:
    explicit Verses(Bake& bake);

    /// Throws when there is no verse for it, or a line does not fit.
    std::vector<SungLine> lyricsOf(const SongName& song) const;

private:
    struct Examples {
        Words words;
        std::string sound;
    };
    class Filler;

    const Course& mCourse;
    std::map<std::string, std::vector<std::vector<Line>>> mVerses;
    std::map<std::string, Examples> mExamples;
};

/// The sections of a source file, each begun by a line "= name | name".
struct Section {
    Where where;
    Words names;
    std::vector<Line> lines;
};
std::vector<Section> readSections(Bake& bake, const std::string& source);

} // namespace blorvy::bake::songs
