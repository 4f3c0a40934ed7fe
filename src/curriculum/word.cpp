/*
 * Builds simple word records and classifies text by its characters alone, without a look-up in the
 * word list.
 */
#include "curriculum/word.h"

#include "engine/text.h"

#include <fmt/core.h>

namespace blorvy {

Word Word::letterByLetter(const std::string& spelling) {
    Word word;
    word.mWord = spelling;
    for (const char letter : spelling) {
        // Runs before the piece is added, so the size is the index of the coming piece: "cat"
        // gives the Links "012".
        word.Links += static_cast<char>('0' + word.Phonemes.size());
        word.Phonemes.emplace_back(1, letter);
    }
    return word;
}

bool Word::isVowel(std::string_view letter) {
    // Without the length test "ei" would pass, being a part of the list.
    return letter.size() == 1 && text::contains("aeiou", text::lower(letter));
}

bool Word::isConsonant(std::string_view letter) {
    return letter.size() == 1 && text::contains("bcdfghjklmnpqrstvwxyz", text::lower(letter));
}

bool Word::isName(std::string_view word) {
    return word.size() >= 2 && word[0] >= 'A' && word[0] <= 'Z' && !text::contains(word, "'") && word != "OK" &&
           word != "Miss";
}

bool Word::isNumber(std::string_view word) {
    return !word.empty() && word[0] >= '0' && word[0] <= '9';
}

std::string TroubleWord::toString() const {
    // The first three columns are padded or cut to 16 characters.
    return fmt::format("{:16.16}, {:16.16}, {:16.16}, {}, {}, {}, {}", Word, Phonemes, Links, Modifiers, Contraction,
                       Possessive, RealSightWord);
}

} // namespace blorvy
