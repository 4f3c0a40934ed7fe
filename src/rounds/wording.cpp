/*
 * Classifies a word or one of its parts by its spelling in the DataSet tables and picks the prompt
 * clip that fits. The predicates build on one another: grapheme supplies the letters, isWordPart
 * and isBlend judge them, and the clip functions choose by those answers. WordPart gathers the
 * answers for the puzzle's current part in one object. Nothing here changes any state, so the
 * functions may be called in any order.
 */
#include "rounds/wording.h"

#include "curriculum/tables.h"
#include "engine/text.h"

namespace blorvy::rounds {

PromptList operator+(PromptList first, const PromptList& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

bool isSingularSuffix(Key part) {
    static constexpr std::string_view kEndings[] = {"s_sfx", "sz_sfx", "ed", "ed_t", "'s", "y_sfx"};
    return listHolds(kEndings, part);
}

// An unknown phoneme gives "", which isWordPart, isPartOf and isBlend take as a sign to use the
// key itself as the letters. For isOneLetter the same "" has size 0, so an unknown key is never
// one letter.
std::string grapheme(Key phoneme) {
    const auto found = DataSet::Phonemes.find(phoneme);
    return found == DataSet::Phonemes.end() ? "" : found->second.PostFixGfx;
}

bool isOneLetter(Key phoneme) {
    return grapheme(phoneme).size() == 1;
}

bool isStar(Key part) {
    return part.starts_with('*');
}

bool isStarName(Key part) {
    // The star is tested first because substr(1) throws on an empty string. For "*Sam" the name
    // test sees "Sam".
    return isStar(part) && Word::isName(part.substr(1));
}

bool isWordPart(Key part) {
    static constexpr std::string_view kFamilies[] = {"first_syllables", "first_syllables_sgc", "second_syllables",
                                                     "prefixes",        "prefixes_sgc",        "root_words",
                                                     "root_words_sgc",  "compound_words"};
    static constexpr std::string_view kSyllableEndings[] = {"est", "ful", "ly", "less", "ous"};
    // A starred part passes before the length test, so even "*a" counts as a part.
    if (isStar(part)) return true;
    // One sound may be written with several letters, so a part has at least two letters and is listed as a part.
    const std::string letters = grapheme(part).empty() ? part : grapheme(part);
    // The length is tested on the letters, but the lists are searched for the part's own key. A
    // one-letter spelling is refused even when a family lists it.
    return letters.size() >= 2 &&
           (listHolds(kSyllableEndings, part) ||
            std::ranges::any_of(kFamilies, [&](std::string_view family) { return DataSet::inFamily(family, part); }));
}

bool isBuiltOfParts(Key word) {
    const auto record = DataSet::Words.find(word);
    // One word part among the phonemes is enough, and a word that the table lacks counts as not
    // built of parts.
    return record != DataSet::Words.end() && std::ranges::any_of(record->second.Phonemes, isWordPart);
}

// A word part qualifies whatever the word is. Any other piece needs two letters, no leading
// apostrophe, no place among the singular suffixes, and a word that itself holds a part.
bool isPartOf(Key piece, Key word) {
    if (isWordPart(piece)) return true;
    const std::string letters = grapheme(piece).empty() ? piece : grapheme(piece);
    // An apostrophe and a letter are one sound.
    return letters.size() >= 2 && !piece.starts_with('\'') && !isSingularSuffix(piece) && isBuiltOfParts(word);
}

std::string findMeaningClipFor(Key word) {
    return Word::isName(word) ? "general-instruction-name" : "vocab_modul_inst_1";
}

std::string findClipFor(Key word) {
    // The name test comes first, so a word that is both a name and a number is asked for as a
    // name.
    if (Word::isName(word)) return "general-instruction-name";
    return Word::isNumber(word) ? "c_find_number" : "general-instruction-word";
}

std::string thatSoundClip(Key phoneme) {
    if (isWordPart(phoneme)) return "part_that_says";
    // A blend has at least two letters, so it takes the second clip, which wordedFor turns into
    // "new_scaff_lettersounds_5_blend".
    return wordedFor(isOneLetter(phoneme) ? "New_Scaff_lettersounds_2" : "New_Scaff_lettersounds_5", phoneme);
}

bool isBlend(Key phoneme) {
    const std::string letters = text::lower(grapheme(phoneme).empty() ? phoneme : grapheme(phoneme));
    static constexpr std::string_view kOneSound[] = {"ch", "sh", "th", "wh", "ph", "ck",
                                                     "kn", "wr", "gn", "gh", "ng", "qu"};
    const auto isConsonant = [](char c) {
        // The letter y counts as a vowel here, and an apostrophe is no consonant. So "str" is a
        // blend, "'s" is not, and "sh" passes this test but is stopped by kOneSound.
        return c >= 'a' && c <= 'z' && std::string_view("aeiouy").find(c) == std::string_view::npos;
    };
    return letters.size() >= 2 && !listHolds(kOneSound, letters) && std::ranges::all_of(letters, isConsonant);
}

std::string wordedFor(Key clip, Key phoneme) {
    // The first names are in lower case because the clip is lowered before the search; an entry
    // with a capital would never match.
    static constexpr std::pair<std::string_view, std::string_view> kOfSounds[] = {
        {"coach_build_second_1", "coach_build_second_blend"},
        {"name_scaff_1", "name_scaff_1_blend"},
        {"cch_11_17_09", "cch_11_17_09_blend"},
        {"name_scaff_7", "name_scaff_7_blend"},
        {"cch_11_17_10", "cch_11_17_10_blend"},
        {"modeb_12_14_2", "cch_11_17_10_blend"},
        {"bounce_coach_inst_1", "bounce_coach_inst_1_blend"},
        {"new_scaff_lettersounds_2", "new_scaff_lettersounds_5_blend"},
        {"new_scaff_lettersounds_3", "new_scaff_lettersounds_6_blend"},
        {"new_scaff_lettersounds_4", "new_scaff_lettersounds_4_blend"},
        {"new_scaff_lettersounds_5", "new_scaff_lettersounds_5_blend"},
        {"new_scaff_lettersounds_6", "new_scaff_lettersounds_6_blend"},
        {"new_scaff_lettersounds_7", "new_scaff_lettersounds_7_blend"}};
    if (!isBlend(phoneme)) return clip;
    const std::string name = text::lower(clip);
    const auto found = std::ranges::find(kOfSounds, name, &std::pair<std::string_view, std::string_view>::first);
    // A clip without a blend wording comes back exactly as given, with its capitals.
    return found == std::end(kOfSounds) ? clip : std::string(found->second);
}

std::string thatWordClip(Key word, Key otherwise) {
    return Word::isName(word) ? "DataSet_Coach_8_27_09 30" : otherwise;
}

// The members initialise in the order the header declares them, and later ones read earlier ones:
// last needs index and word, star needs part. The word is a reference into the puzzle, so
// currentTarget must be set and must outlive this object. With three phonemes, index 2 is the last
// part.
WordPart::WordPart(const PuzzleObject& puzzle, int lesson)
    : word(*puzzle.currentTarget), part(puzzle.part(puzzle.currentPhonemeIdx)), root(puzzle.part(0)),
      index(puzzle.currentPhonemeIdx), first(index == 0), last(index + 1 == std::ssize(word.phonemes)),
      star(isStar(part.data)), starName(isStarName(part.data)), inName(Word::isName(word.name())),
      easy(lesson >= DataSet::firstLessonLevel2ndgrd ? word.wbmode == "easy"
                                                     : DataSet::ofLesson(lesson).CurriculumLevel < 5),
      plural(lesson == kPluralLesson && last && (grapheme(part.data) == "s" || grapheme(part.data) == "es")),
      possessive(lesson == kPossessiveLesson && last && grapheme(part.data) == "'s") {}

} // namespace blorvy::rounds
