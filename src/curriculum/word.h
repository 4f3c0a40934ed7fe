#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace blorvy {

/// A word of the course: its spelling, its sound pieces and which letters spell which piece.
struct Word {
    std::string mWord;
    std::string Links;            ///< Per letter: '0' + the index of its piece in `Phonemes`.
    std::string ExceptionalLinks; ///< Per piece: '0' when regular, else '0' + its letter count. May be empty.
    std::string Modifiers;        ///< The suffix modifier.
    int ModifierType = 0;         ///< 0 none, -1 when `Modifiers` starts with "-", else 1.
    int Rhyme = 0;                ///< 1 for a rhyme form.
    int Trouble = 0;              ///< 1 when made from a row of the "syllables" table.
    std::vector<std::string> Phonemes;
    int CloudIndex = 0; ///< Position in the word list.
    int Contraction = 0;
    int Possessive = 0;
    int RealSightWord = 0;

    /// The record of a word in which every letter is a piece of its own.
    static Word letterByLetter(const std::string& spelling);

    bool isRealSightWord() const { return RealSightWord != 0; }
    bool isContraction() const { return Contraction != 0; }
    bool isPossessive() const { return Possessive != 0; }
    bool isSuffixPlus() const { return ModifierType == 1; }
    bool isSuffixMinus() const { return ModifierType == -1; }
    Word clone() const { return *this; }

    /// One letter in either case; Y is a consonant.
    static bool isVowel(std::string_view letter);
    static bool isConsonant(std::string_view letter);
    /// Judged by spelling alone: capitalised, two letters or more, no apostrophe, and not "OK" or "Miss".
    static bool isName(std::string_view text);
    /// Whether the text starts with a digit.
    static bool isNumber(std::string_view text);
};

/// A row of the "syllables" table: a word whose pieces are given by hand.
struct TroubleWord {
    std::string Word;
    std::string Phonemes; ///< Separated by blanks; "!" marks an exceptional spelling.
    std::string Links;
    std::string Modifiers;
    int Contraction = 0;
    int Possessive = 0;
    int RealSightWord = 0;

    std::string toString() const;
};

} // namespace blorvy
