/*
 * Finds which pieces spell a word, by matching its letters with its phones at the lowest total
 * cost. From a position in both, moves() offers regular pieces, silent letters and odd spellings,
 * and best() picks the move whose whole way to the end is cheapest, remembering the answer for
 * each position. split() then walks those moves from the start and writes one link character for
 * each letter. Irregular moves cost far more than regular ones, so they serve as a fallback.
 */
#include "bake/course/phonics.h"

#include <climits>

namespace blorvy::bake {
namespace {

constexpr int kRegularCost = 100;
// One irregular move weighs as much as twenty regular ones at the base cost.
constexpr int kIrregularCost = 2000;
constexpr size_t kLongestOddSpelling = 4;

/// One move through the word. A move without pieces passes over a silent letter.
struct Move {
    size_t letters = 0;
    size_t phones = 0;
    int cost = 0;
    // Two pieces mean a silent-e move: the vowel first, then the consonant that stands inside it.
    Words pieces = {};
    bool irregular = false;
};

/// An apostrophe, a hyphen or the digit that tells two readings apart.
bool isMark(char letter) {
    return !std::isalpha(static_cast<unsigned char>(letter));
}

// Here y counts as a vowel, and only lower-case letters are recognised.
bool isVowelLetter(char letter) {
    return std::string_view("aeiouy").find(letter) != std::string_view::npos;
}

/// Whether the piece can stand for letters inside a word, and not only for a part of a compound.
bool spellsSounds(const Piece& piece) {
    static const std::set<std::string> families = {"vowel",  "consonant", "variant",      "other",
                                                   "double", "silent-e",  "digraph",      "glued",
                                                   "team",   "ending",    "r-controlled", "phonogram"};
    return families.contains(piece.family);
}

class Aligner {
public:
    Aligner(const std::vector<Piece>& pieces, const std::string& letters, const Phones& phones)
        : mLetters(letters), mPhones(phones) {
        for (const Piece& piece : pieces)
            if (spellsSounds(piece)) mPieces.push_back(&piece);
    }

    Split split() {
        Split result;
        bool silentStart = false;
        for (size_t letter = 0, phone = 0; letter < mLetters.size() || phone < mPhones.size();) {
            const Move& move = best(letter, phone).first;
            const size_t index = result.pieces.size();
            if (move.pieces.empty()) {
                // A silent letter joins the piece before it, which becomes irregular unless the
                // letter is a mark. At the start there is no such piece, so the link points at
                // piece 0, which is flagged after the loop, once it exists.
                result.links += digit(index == 0 ? 0 : index - 1);
                if (index == 0)
                    silentStart = true;
                else if (!isMark(mLetters[letter]))
                    result.irregular.back() = true;
            } else if (move.pieces.size() == 2) {
                // The last e links back to the vowel. In "cake", with c as piece 0, a_e as 1 and k
                // as 2, this adds "121" and the links become "0121".
                result.links += digit(index) + std::string(move.letters - 2, digit(index + 1)) + digit(index);
            } else {
                result.links += std::string(move.letters, digit(index));
            }
            result.pieces.insert(result.pieces.end(), move.pieces.begin(), move.pieces.end());
            // This sets the flag of the new pieces only; earlier flags stay as they are.
            result.irregular.resize(result.pieces.size(), move.irregular);
            letter += move.letters;
            phone += move.phones;
        }
        if (silentStart && !result.irregular.empty()) result.irregular.front() = true;
        return result;
    }

private:
    static char digit(size_t index) { return static_cast<char>('0' + index); }

    /// The first move of the cheapest way on from here, and the cost of that whole way.
    const std::pair<Move, int>& best(size_t letter, size_t phone) {
        if (const auto known = mBest.find({letter, phone}); known != mBest.end()) return known->second;
        const bool done = letter == mLetters.size() && phone == mPhones.size();
        // INT_MAX is never added to, because moves() offers at least one move from each position
        // before the end, and each move goes forward.
        std::pair<Move, int> cheapest = {{}, done ? 0 : INT_MAX};
        for (Move& move : moves(letter, phone)) {
            const int cost = move.cost + best(letter + move.letters, phone + move.phones).second;
            if (cost < cheapest.second) cheapest = {std::move(move), cost};
        }
        return mBest[{letter, phone}] = std::move(cheapest);
    }

    /// How many phones the piece reads from here; 0 when it does not fit.
    size_t reads(const Piece& piece, size_t phone) const {
        // Before r the dictionary writes a long vowel as its short neighbour: fear, more. The "air" of "chair" is a
        // spelling of its own.
        static const std::map<std::string, std::string> beforeR = {{"iy", "ih"}, {"ow", "ao"}};
        // The first reading that fits wins, even when a later one would take more phones.
        for (const Phones& reading : piece.readings) {
            if (phone + reading.size() > mPhones.size()) continue;
            if (std::equal(reading.begin(), reading.end(), mPhones.begin() + phone)) return reading.size();
        }
        const auto shortened = beforeR.find(piece.readings.front().front());
        // With "fear" as f, ih, r, a piece "ea" that reads iy takes the ih alone and leaves the r
        // for the next piece. Spellings of one letter are kept out of this.
        const bool isLongBeforeR = shortened != beforeR.end() && piece.spelling.size() > 1 &&
                                   phone + 1 < mPhones.size() && mPhones[phone] == shortened->second &&
                                   mPhones[phone + 1] == "r";
        return isLongBeforeR ? 1 : 0;
    }

    bool spelledAt(const Piece& piece, size_t letter) const {
        return letter < mLetters.size() && mLetters.compare(letter, piece.spelling.size(), piece.spelling) == 0;
    }

    /// A lone vowel letter is weak or short only where English spelling lets it be.
    bool isPlausible(const Piece& piece, size_t letter, size_t phone) const {
        // The tests below run in order, and the first one that applies decides.
        const bool endsWord = letter + piece.spelling.size() == mLetters.size();
        if (piece.family == "ending") return endsWord || mLetters.substr(letter + piece.spelling.size()) == "s";
        if (piece.family == "vowel" && mPhones[phone] == "ax") return !endsWord && letter > 0;
        if (piece.name == "q") return false;
        if (piece.name == "a_uh") return letter == 0 && !endsWord; // asleep, along
        if (piece.name == "r" && mPhones[phone] == "er") return letter > 0 && mLetters[letter - 1] != 'e';
        if (piece.name == "e" && mPhones[phone] == "ih") return phone > 2;
        // A vowel letter two places on also counts as the end of a syllable: the first o of
        // "robot" may be long, but the a of "cat" may not.
        const bool endsSyllable = endsWord || (letter + 2 < mLetters.size() && isVowelLetter(mLetters[letter + 2]));
        const bool isLongAlone =
            piece.name == "a_ey" || piece.name == "e_ee" || piece.name == "i_eye" || piece.name == "o_oh";
        // In "table" the "le" starts two letters after the a, which allows the long vowel as well.
        if (isLongAlone) return endsSyllable || mLetters.find("le", letter) == letter + 2;
        return true;
    }

    void addSilentE(std::vector<Move>& moves, const Piece& vowel, size_t letter, size_t phone) const {
        const size_t vowelPhones = mLetters[letter] == vowel.spelling[0] ? reads(vowel, phone) : 0;
        if (vowelPhones == 0) return;
        for (const Piece* consonant : mPieces) {
            if (isVowelLetter(consonant->spelling[0]) || consonant->spelling.back() == 'e') continue;
            // Where the closing e has to stand: in "cake" the vowel is at 1 and k is one letter
            // long, so it is 1 + 1 + 1 = 3.
            const size_t e = letter + 1 + consonant->spelling.size();
            if (e >= mLetters.size() || mLetters[e] != 'e' || !spelledAt(*consonant, letter + 1)) continue;
            if (const size_t phones = reads(*consonant, phone + vowelPhones))
                moves.push_back({e - letter + 1, vowelPhones + phones, kRegularCost, {vowel.name, consonant->name}});
        }
    }

    /// The piece that usually spells a phone.
    std::string pieceFor(const std::string& phone) const {
        // Only a first reading of exactly one phone counts, and ax is looked up as ah.
        for (const Piece* piece : mPieces)
            if (piece->readings.front() == Phones{phone == "ax" ? "ah" : phone}) return piece->name;
        throw Error("no piece has the sound \"" + phone + "\"");
    }

    std::vector<Move> moves(size_t letter, size_t phone) const {
        std::vector<Move> result;
        const bool hasLetter = letter < mLetters.size(), hasPhone = phone < mPhones.size();
        if (hasLetter) result.push_back({1, 0, isMark(mLetters[letter]) ? 0 : kIrregularCost + 500});
        if (!hasPhone) return result;
        // This comes before the regular pieces are tried, so a phone without a usual piece stops
        // the alignment even where a regular piece would fit.
        const std::string odd = pieceFor(mPhones[phone]);
        result.push_back({0, 1, 2 * kIrregularCost, {odd}, true});
        if (!hasLetter) return result;

        for (const Piece* piece : mPieces) {
            if (piece->spelling.ends_with("_e")) addSilentE(result, *piece, letter, phone);
            if (!spelledAt(*piece, letter)) continue;
            // A piece of lesson 10 costs 105 and one of lesson 40 costs 120, so the lower lesson
            // wins between equals, while one long piece at 120 still beats two short ones at 100
            // each.
            if (const size_t phones = reads(*piece, phone); phones > 0 && isPlausible(*piece, letter, phone))
                result.push_back({piece->spelling.size(), phones, kRegularCost + piece->lesson / 2, {piece->name}});
        }
        const bool fitsClass = isVowelLetter(mLetters[letter]) == isVowelPhone(mPhones[phone]);
        // Two odd letters cost 2000 + 600 = 2600, less than one odd letter at 2300 followed by a
        // silent one at 2500. When a vowel meets a consonant, the same two cost 4600.
        for (size_t letters = 1; letters <= kLongestOddSpelling && letter + letters <= mLetters.size(); ++letters)
            result.push_back({letters, 1, kIrregularCost * (fitsClass ? 1 : 2) + 300 * int(letters), {odd}, true});
        return result;
    }

    // These point into the caller's pieces, letters and phones, which must outlive the aligner.
    std::vector<const Piece*> mPieces;
    const std::string& mLetters;
    const Phones& mPhones;
    std::map<std::pair<size_t, size_t>, std::pair<Move, int>> mBest;
};

} // namespace

Split align(const std::vector<Piece>& pieces, const std::string& letters, const Phones& phones) {
    return Aligner(pieces, letters, phones).split();
}

} // namespace blorvy::bake
