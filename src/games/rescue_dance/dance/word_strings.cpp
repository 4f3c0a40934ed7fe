/*
 * Splits a text at its blanks, reads or changes one piece by its index from 0, and joins the
 * pieces again.
 */
#include "games/rescue_dance/dance/word_strings.h"

#include "engine/text.h"

namespace blorvy::ts {
namespace {

using Pieces = std::vector<std::string>;

Pieces piecesOf(std::string_view s) {
    // An empty text has no words, not one empty word.
    return s.empty() ? Pieces{} : text::split(s, ' ');
}

bool has(const Pieces& pieces, int n) {
    return n >= 0 && n < std::ssize(pieces);
}

std::string joined(const Pieces& pieces) {
    std::string result;
    // Blanks are added only once there is some text, which drops leading ones; "a  b" keeps both
    // of its blanks.
    for (const std::string& piece : pieces) result += result.empty() ? piece : " " + piece;
    return result;
}

} // namespace

int getWordCount(std::string_view s) {
    return static_cast<int>(piecesOf(s).size());
}

std::string getWord(std::string_view s, int n) {
    const Pieces pieces = piecesOf(s);
    return has(pieces, n) ? pieces[n] : "";
}

std::string setWord(std::string_view s, int n, std::string_view t) {
    Pieces pieces = piecesOf(s);
    // An empty t keeps the place: word 1 of "a b c" becomes empty and three words remain, where
    // removeWord leaves two.
    if (has(pieces, n)) pieces[n] = t;
    return joined(pieces);
}

std::string removeWord(std::string_view s, int n) {
    Pieces pieces = piecesOf(s);
    if (has(pieces, n)) pieces.erase(pieces.begin() + n);
    return joined(pieces);
}

} // namespace blorvy::ts
