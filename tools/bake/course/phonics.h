#pragma once

#include "bake/bake.h"

#include <optional>
#include <set>
#include <unordered_map>

namespace blorvy::bake {

using Words = std::vector<std::string>;
/// CMU phone names. Those from `Dictionary` carry a stress digit on each vowel; those of a `Piece` do not.
using Phones = std::vector<std::string>;

/// The lesson of whatever no lesson teaches.
constexpr int kNeverTaught = 99;
/// The lesson that teaches words such as "didn't".
constexpr int kContractionLesson = 67;

bool isVowelPhone(std::string_view phone);
Phones withoutStress(Phones phones);

/// The CMU pronouncing dictionary, corrected by content/course/pronunciations.tsv.
class Dictionary {
public:
    explicit Dictionary(Bake& bake);

    /// The word said by itself, in any letter case; empty when it is unknown.
    Phones phonesOf(const std::string& word) const;
    bool isCorrected(const std::string& word) const;

private:
    /// The dictionary has no apostrophes and lacks many regular endings.
    Phones derivedPhones(const std::string& word) const;

    std::string mText;
    std::unordered_multimap<std::string_view, std::string_view> mEntries;
    std::map<std::string, Phones> mCorrections;
};

/// A letter, letter pattern, syllable, affix or whole word ("*mail") that a game handles as one thing.
struct Piece {
    std::string name;
    std::string spelling;
    std::string family;           ///< pieces of a family are offered in place of each other
    std::vector<Phones> readings; ///< the first is the one that is voiced
    int lesson = kNeverTaught;    ///< from which a child can read it
    int stated = kNeverTaught;    ///< the lesson that sounds.tsv gives it
    int code = 0;
    Where where = {};

    /// What follows "c_" and "m_" in the names of its clips.
    std::string sound() const;
    /// The piece as speech text.
    std::string speech() const;
};

/// A word taken apart.
struct Split {
    Words pieces;
    std::vector<bool> irregular = {}; ///< per piece: its letters do not spell it by any rule
    std::string links;                ///< per letter, the index of its piece
    std::string modifier = {};        ///< per letter, the step of a spelling rule; "-" first when a letter was dropped
    bool contraction = false;
    bool possessive = false;
};

/// Finds how a word's letters spell its sounds, by matching the table of pieces against the dictionary.
class Phonics {
public:
    explicit Phonics(Bake& bake);

    const Piece* find(const std::string& name) const;
    /// In table order.
    const std::vector<Piece>& pieces() const { return mPieces; }
    /// Keeps the earlier piece when the name is taken.
    void add(Piece piece);
    void teach(const std::string& name, int lesson);
    /// Sets the lesson from which the piece is read, whatever it was.
    void settle(const std::string& name, int lesson);
    /// Whether a child could not tell the two apart, by ear or by eye.
    static bool areAlike(const Piece& one, const Piece& other);

    /// Sound by sound. Throws for a word that the dictionary lacks.
    const Split& sounds(const std::string& word) const;
    /// As two listed parts, such as root and suffix; none when the word is not made of such.
    std::optional<Split> parts(const std::string& word) const;
    /// As onset and rime, adding either to the pieces when it is new. Throws when the word does not end in the rime.
    Split addRhyme(const std::string& word, const std::string& rime, const Where& where);
    /// The first lesson in which the word can be sounded out.
    int firstLesson(const std::string& word) const;

    Dictionary dictionary;

private:
    void readParts(Bake& bake);
    int lessonOfSounds(const std::string& word) const;

    std::vector<Piece> mPieces;
    std::map<std::string, size_t> mIndex;
    mutable std::map<std::string, Split> mSplits;
    mutable std::map<std::string, int> mFirstLessons;
};

/// The two words that a contraction shortens; empty for any other word, a possessive too.
Words longForm(const std::string& word);

/// The cheapest match of letters to phones, in which any irregular piece costs more than all regular ones.
Split align(const std::vector<Piece>& pieces, const std::string& letters, const Phones& phones);

} // namespace blorvy::bake
