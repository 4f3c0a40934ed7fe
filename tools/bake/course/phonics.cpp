#include "bake/course/phonics.h"
#include "bake/text.h"

#include <algorithm>

namespace blorvy::bake {
namespace {

constexpr int kSpellingRuleLesson = 64; ///< dropping e and doubling a consonant

struct Contraction {
    const char* ending;
    const char* word;
};
constexpr Contraction kContractions[] = {{"n't", "not"},  {"'re", "are"}, {"'ll", "will"},
                                         {"'ve", "have"}, {"'m", "am"},   {"'s", "is"}};

} // namespace

Words longForm(const std::string& word) {
    static const std::map<std::string, Words> odd = {
        {"let's", {"let", "us"}}, {"won't", {"will", "not"}}, {"can't", {"can", "not"}}};
    static const std::set<std::string> subjects = {"it", "he", "she", "that", "there", "what", "here", "who", "where"};
    if (const auto found = odd.find(word); found != odd.end()) return found->second;
    for (const auto& [ending, full] : kContractions) {
        if (!word.ends_with(ending)) continue;
        const std::string first = word.substr(0, word.size() - std::string_view(ending).size());
        if (!word.ends_with("'s") || subjects.contains(first)) return {first, full};
    }
    return {};
}

namespace {

/// Equal but for the weak vowels, which the dictionary writes in several ways.
bool soundAlike(const Phones& one, const Phones& other) {
    return std::equal(one.begin(), one.end(), other.begin(), other.end(), [](const auto& a, const auto& b) {
        return a == b || (isVowelPhone(a) && isVowelPhone(b) && (a == "ax" || b == "ax")) ||
               std::set{a, b} == std::set<std::string>{"aa", "ao"} ||
               std::set{a, b} == std::set<std::string>{"ih", "iy"};
    });
}

/// Whether the two said in a row are the word. A sound that both have at the seam may be said once, and the
/// g of "long" is heard in "longest".
bool joinTo(const std::vector<Phones>& firsts, const std::vector<Phones>& seconds, const Phones& word) {
    for (const Phones& first : firsts)
        for (const Phones& second : seconds) {
            Phones both = first;
            both.insert(both.end(), second.begin(), second.end());
            if (soundAlike(both, word)) return true;
            if (first.empty()) continue;
            if (first.back() == "ng")
                both.insert(both.begin() + first.size(), "g");
            else if (first.back() == second.front())
                both.erase(both.begin() + first.size());
            if (soundAlike(both, word)) return true;
        }
    return false;
}

bool isSuffix(const Piece& piece) {
    return piece.family == "suffix" || piece.name == "ing" || piece.name == "er";
}

bool isStem(const Piece& piece) {
    return piece.family == "root" || piece.family == "compound";
}

/// A way in which the letters before a suffix may stand for a root.
struct Stem {
    enum Rule { Plain, Doubled, Dropped };
    std::string root;
    Rule rule;
};

std::vector<Stem> stemsOf(const std::string& letters, const Piece& suffix) {
    std::vector<Stem> stems = {{letters, Stem::Plain}};
    const std::string shorter = letters.substr(0, letters.size() - 1);
    if (letters.back() == 'i') stems.push_back({shorter + "y", Stem::Dropped});
    if (std::string_view("eioy").find(suffix.spelling[0]) == std::string_view::npos) return stems;
    stems.push_back({letters + "e", Stem::Dropped});
    if (shorter.ends_with(letters.back())) stems.push_back({shorter, Stem::Doubled});
    return stems;
}

Split twoParts(const std::string& first, size_t firstLetters, const std::string& second, size_t letters) {
    return {{first, second}, {false, false}, std::string(firstLetters, '0') + std::string(letters - firstLetters, '1')};
}

} // namespace

std::string Piece::sound() const {
    if (name.ends_with("_big")) return lower(spelling);
    // The word "I" of "I'll" is not the sound of the letter i, whose clip would have the same name.
    if (name.starts_with('*') && name.size() == 2) return lower(name.substr(1)) + "_word";
    return lower(name.starts_with('*') || name.starts_with('_') ? name.substr(1) : name);
}

std::string Piece::speech() const {
    Phones phones = readings.front();
    const auto vowel = std::find_if(phones.begin(), phones.end(), isVowelPhone);
    if (phones.size() == 1 || vowel == phones.end()) return "/" + join(phones, " ") + "/";
    if (*vowel != "ax") *vowel += '1';
    // Said as a sound, so that it is kept at the rate of the other letter sounds.
    return spelling + "/" + join(phones, " ") + "/";
}

Phonics::Phonics(Bake& bake) : dictionary(bake) {
    for (const Line& line : bake.lines("course/sounds.tsv"))
        bake.attempt(line.where, [&] {
            const auto field = line.fields(6);
            Piece piece{.name = field[0], .spelling = field[1], .family = field[2], .where = line.where};
            if (field[3].empty()) throw Error("a piece needs a name, a spelling, a family and phones");
            for (const std::string& reading : split(field[3], '|')) piece.readings.push_back(splitWords(reading));
            if (!field[4].empty() && field[4] != "-") piece.lesson = piece.stated = int(toNumber(field[4]));
            piece.code = piece.name.size() == 1 ? piece.name[0] : field[5].empty() ? 0 : int(toNumber(field[5]));
            add(std::move(piece));
        });
    readParts(bake);

    for (Piece piece : std::vector(mPieces)) {
        const bool isLetter = piece.name.size() == 1;
        if (!isLetter && piece.name != "sh" && piece.name != "ch") continue;
        piece.spelling[0] = char(std::toupper(piece.spelling[0]));
        piece.name = isLetter ? piece.spelling : piece.spelling + "_big";
        piece.code = isLetter ? piece.name[0] : 0;
        piece.family = "capital";
        add(std::move(piece));
    }
}

void Phonics::readParts(Bake& bake) {
    static const std::map<std::string, std::string> families = {
        {"first_syllables", "first"}, {"first_syllables_sgc", "first"}, {"compound_words", "compound"},
        {"root_words_sgc", "root"},   {"L69names_sgc", "short"},        {"contractionendings", "short"},
        {"beginning_blends", "onset"}};
    for (const Line& line : bake.lines("tables/word_families.tsv")) {
        const auto family = families.find(line.fields(2)[0]);
        for (const std::string& name : splitWords(line.fields(2)[1])) {
            if (find(name) || family == families.end()) continue;
            const std::string spelling = name.substr(name.starts_with('*'));
            Phones phones;
            if (family->second != "onset")
                phones = withoutStress(dictionary.phonesOf(spelling));
            else
                for (char letter : spelling)
                    if (const Piece* piece = find({letter})) phones.push_back(piece->readings.front().front());
            if (phones.empty())
                bake.error(line.where, "\"" + spelling + "\" needs a row in course/pronunciations.tsv");
            else
                add({.name = name,
                     .spelling = spelling,
                     .family = family->second,
                     .readings = {phones},
                     .where = line.where});
        }
    }
}

const Piece* Phonics::find(const std::string& name) const {
    const auto found = mIndex.find(name);
    return found == mIndex.end() ? nullptr : &mPieces[found->second];
}

void Phonics::add(Piece piece) {
    if (mIndex.emplace(piece.name, mPieces.size()).second) mPieces.push_back(std::move(piece));
}

void Phonics::teach(const std::string& name, int lesson) {
    if (!find(name)) throw Error("sounds.tsv has no piece \"" + name + "\"");
    int& first = mPieces[mIndex.at(name)].lesson;
    first = std::min(first, lesson);
}

void Phonics::settle(const std::string& name, int lesson) {
    if (!find(name)) throw Error("sounds.tsv has no piece \"" + name + "\"");
    mPieces[mIndex.at(name)].lesson = lesson;
}

bool Phonics::areAlike(const Piece& one, const Piece& other) {
    return lower(one.spelling) == lower(other.spelling) || one.readings.front() == other.readings.front();
}

const Split& Phonics::sounds(const std::string& word) const {
    if (const auto known = mSplits.find(word); known != mSplits.end()) return known->second;
    const Phones phones = withoutStress(dictionary.phonesOf(word));
    if (phones.empty()) throw Error("the dictionary lacks \"" + word + "\": give it a row in pronunciations.tsv");
    Split result = align(mPieces, lower(word), phones);
    result.contraction = !longForm(word).empty();
    result.possessive = !result.contraction && word.ends_with("'s");
    return mSplits[word] = std::move(result);
}

std::optional<Split> Phonics::parts(const std::string& word) const {
    const Phones phones = withoutStress(dictionary.phonesOf(word));
    if (const Words full = longForm(word); !full.empty()) {
        Split result =
            twoParts("*" + full[0], word.ends_with("n't") ? word.size() - 3 + (word == "can't") : word.find('\''),
                     "*" + full[1], word.size());
        result.contraction = true;
        return result;
    }
    if (word.ends_with("'s") && !phones.empty()) {
        const size_t owner = word.size() - 2;
        Split result = twoParts("*" + word.substr(0, owner), owner, phones.back() == "s" ? "'s" : "'sz", word.size());
        result.possessive = true;
        return result;
    }

    for (const Piece& second : mPieces) {
        if (second.spelling.size() >= word.size() || !word.ends_with(second.spelling)) continue;
        const std::string letters = word.substr(0, word.size() - second.spelling.size());
        for (const Stem& stem : isSuffix(second) ? stemsOf(letters, second) : std::vector<Stem>{{letters, Stem::Plain}})
            for (const Piece* first : {find("*" + stem.root), find(stem.root)}) {
                if (!first) continue;
                const bool fits = isSuffix(second) ? isStem(*first)
                                  : second.family == "second"
                                      ? first->family == "first" || first->name == "a_ey"
                                      : isStem(second) && (isStem(*first) || first->family == "prefix");
                if (!fits || !joinTo(first->readings, second.readings, phones)) continue;
                Split result = twoParts(first->name, letters.size(), second.name, word.size());
                if (stem.rule == Stem::Dropped) result.modifier = "-" + result.links;
                if (stem.rule == Stem::Doubled)
                    result.modifier =
                        std::string(stem.root.size(), '0') + '1' + std::string(second.spelling.size(), '2');
                return result;
            }
    }
    return std::nullopt;
}

Split Phonics::addRhyme(const std::string& word, const std::string& rime, const Where& where) {
    const Phones phones = withoutStress(dictionary.phonesOf(word));
    const auto vowel = std::find_if(phones.begin(), phones.end(), isVowelPhone);
    if (!word.ends_with(rime) || word == rime || vowel == phones.begin() || vowel == phones.end())
        throw Error("\"" + word + "\" is not an onset and the rime \"" + rime + "\"");
    const std::string onset = word.substr(0, word.size() - rime.size());
    // The y of "cute" is said with the vowel, but "cute" still rhymes with "flute".
    const auto onsetEnd = vowel - (vowel - phones.begin() > 1 && vowel[-1] == "y");
    add({.name = onset,
         .spelling = onset,
         .family = "onset",
         .readings = {{phones.begin(), onsetEnd}},
         .where = where});
    add({.name = rime, .spelling = rime, .family = "rime", .readings = {{onsetEnd, phones.end()}}, .where = where});
    Piece root = *find(rime);
    if (!soundAlike(
            {std::find_if(root.readings[0].begin(), root.readings[0].end(), isVowelPhone), root.readings[0].end()},
            {vowel, phones.end()}) ||
        !joinTo(find(onset)->readings, {{onsetEnd, phones.end()}}, phones))
        throw Error("\"" + word + "\" does not sound like \"" + onset + "\" and \"" + rime + "\"");
    root.name = "_" + rime;
    root.family = "rime";
    root.code = 0;
    add(std::move(root));
    return twoParts(onset, onset.size(), rime, word.size());
}

int Phonics::lessonOfSounds(const std::string& word) const {
    const Split& split = sounds(word);
    int lesson = word.find('\'') == std::string::npos ? 0 : kContractionLesson;
    for (size_t i = 0; i < split.pieces.size(); ++i)
        lesson = std::max(lesson, split.irregular[i] ? kNeverTaught : find(split.pieces[i])->lesson);
    return lesson;
}

int Phonics::firstLesson(const std::string& word) const {
    if (const auto known = mFirstLessons.find(word); known != mFirstLessons.end()) return known->second;
    int lesson = lessonOfSounds(word);
    const std::string letters = lower(word);
    const Phones phones = withoutStress(dictionary.phonesOf(word));
    const auto tryRoot = [&](const std::string& root, const Piece& affix, int ruleLesson) {
        if (root.size() < 2 || std::max(affix.lesson, ruleLesson) >= lesson) return;
        const std::vector<Phones> rootPhones = {withoutStress(dictionary.phonesOf(root))};
        if (rootPhones[0].empty()) return;
        if (isSuffix(affix) ? joinTo(rootPhones, affix.readings, phones) : joinTo(affix.readings, rootPhones, phones))
            lesson = std::min(lesson, std::max({affix.lesson, ruleLesson, firstLesson(root)}));
    };
    for (const Piece& affix : mPieces) {
        if (affix.spelling.size() >= letters.size()) continue;
        if (affix.family == "prefix" && letters.starts_with(affix.spelling))
            tryRoot(letters.substr(affix.spelling.size()), affix, 0);
        if (!isSuffix(affix) || !letters.ends_with(affix.spelling)) continue;
        for (const Stem& stem : stemsOf(letters.substr(0, letters.size() - affix.spelling.size()), affix))
            if (stem.root.size() < letters.size())
                tryRoot(stem.root, affix, stem.rule == Stem::Plain ? 0 : kSpellingRuleLesson);
    }
    if (const Words full = longForm(word); !full.empty() && word != "won't" && word != "don't")
        lesson = std::min(lesson, std::max(kContractionLesson, firstLesson(full[0])));
    // A possessive is read as its owner and the apostrophe's s.
    if (const Piece* mark = find("'s"); mark && word.ends_with("'s") && longForm(word).empty()) {
        const std::string owner = word.substr(0, word.size() - 2);
        if (owner.size() > 1 && !dictionary.phonesOf(owner).empty())
            lesson = std::min(lesson, std::max(mark->lesson, firstLesson(owner)));
    }
    return mFirstLessons[word] = lesson;
}

} // namespace blorvy::bake
