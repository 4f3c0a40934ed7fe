/*
 * Finds the family of related pieces that a sound piece belongs to, so that its members can be
 * offered together. The families come from the "word_families" table, which is read on first use
 * and kept. getWordList tries special cases first, then walks kSearchOrder and takes the first
 * family that holds the piece and suits its place in the word. getMissingPhonemes walks the same
 * steps to report pieces that lack a phoneme record or a sound clip.
 */
#include "curriculum/word_families.h"

#include "curriculum/dataset.h"
#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/assets.h"

namespace blorvy {
namespace {

using List = std::vector<std::string>;

enum class Place { Any, First, Last };

struct SearchStep {
    const char* firstGrade; ///< Null for a family of the second grade alone.
    const char* secondGrade;
    Place place = Place::Any;
    const char* offered = nullptr; ///< When it is not the family itself.
};

// The order decides for a piece that is in several families: the earlier step wins.
constexpr SearchStep kSearchOrder[] = {
    {"silent_e", "silent_e"},
    {"consonant_digraphs", "consonant_digraphs_sgc", Place::Any, "consonant_digraphs_distractors"},
    {"vowel_digraphs", "vowel_digraphs_sgc"},
    {"r_controlled", "r_controlled", Place::Any, "r_controlled_distractors"},
    {"letter_combinations", "letter_combinations_sgc"},
    {"first_syllables", "first_syllables_sgc", Place::First},
    {"second_syllables", "second_syllables", Place::Last},
    {"prefixes", "prefixes_sgc", Place::First},
    {"suffixes", "suffixes_sgc", Place::Last},
    {"compound_words", "compound_words"},
    {"root_words", "root_words_sgc"},
    {"double_consonants", "double_consonants"},
    {"apostrophe_letter", "apostrophe_letter"},
    {nullptr, "phonograms"},
    {nullptr, "L69names_sgc"},
    {nullptr, "contractionendings", Place::Last},
    {nullptr, "beginning_blends", Place::First},
};

} // namespace

const List& WordFamilies::family(std::string_view name) {
    // Not changed once filled, so the references handed out stay valid. The transparent
    // std::less<> lets find take a string_view without building a string.
    static std::map<std::string, List, std::less<>> families;
    static const List none;
    if (families.empty())
        for (const auto& row : readTable("word_families")) families[row[0]] = text::words(fieldOf(row, 1));
    const auto found = families.find(name);
    return found == families.end() ? none : found->second;
}

bool WordFamilies::inFamily(std::string_view name, std::string_view piece) {
    return listHolds(family(name), piece);
}

std::optional<List> WordFamilies::getWordList(const std::string& piece, bool isFirst, bool isLast, int lesson,
                                              bool secondGrade) {
    if (lesson == DataSet::maxLessonLevel1stgrd && inFamily("L69names", piece)) return family("L69names");
    // Lessons of the second grade override the argument, and a final suffix is tried here before
    // the general order, where other families would come first.
    if (lesson >= DataSet::firstLessonLevel2ndgrd) {
        secondGrade = true;
        if (inFamily("L69names_sgc", piece)) return family("L69names_sgc");
        if (isLast && inFamily("suffixes_sgc", piece)) return family("suffixes_sgc");
    }
    for (const auto& step : kSearchOrder) {
        // Null in the first grade for the last four steps, which are then passed over.
        const char* name = secondGrade ? step.secondGrade : step.firstGrade;
        const bool fitsPlace = step.place == Place::Any || (step.place == Place::First ? isFirst : isLast);
        if (name && fitsPlace && inFamily(name, piece)) return family(step.offered ? step.offered : name);
    }
    const int level = DataSet::ofLesson(lesson).CurriculumLevel;
    if (piece.starts_with('*') && (level == 10 || level == 11)) return family("compound_words");
    // A miss in the first grade is searched once more with the second-grade names: a piece found
    // just in "phonograms" turns up in that second pass. The flag is then true, so the recursion
    // ends there.
    return secondGrade ? std::nullopt : getWordList(piece, isFirst, isLast, lesson, true);
}

List WordFamilies::getMissingPhonemes() {
    List missing;
    for (const auto& step : kSearchOrder) {
        // Goes by the second-grade names alone. A piece that is in two of these families can be
        // listed twice.
        for (const auto& piece : family(step.secondGrade)) {
            const auto phoneme = DataSet::Phonemes.find(piece);
            if (phoneme == DataSet::Phonemes.end())
                log::info("!!! Missing Phonem {}", piece);
            else if (AB::Find<AudioClip>("sfx/coach/lettersounds/c_" + phoneme->second.PostFixSfx))
                continue;
            // Reached without a phoneme record or without a clip; a clip that is found skips it.
            missing.push_back(piece);
        }
    }
    log::info("Pieces without a sound: {}", text::join(missing, " "));
    return missing;
}

} // namespace blorvy
