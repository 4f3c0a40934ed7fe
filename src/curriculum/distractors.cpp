/*
 * Picks the wrong answers offered beside a target, out of the current record's `Distractors` pool.
 * `GetValidDistractors` chooses by mode between a lone sound, one piece of a word and a whole
 * word. The first two filter the pool through a series of rules that starts strict and is loosened
 * until two candidates remain, so that a small pool still yields something. The rules compare
 * candidate and target by length, by similarity and by membership in the fixed sets of
 * `DistractorSets`.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "foundation/basics.h"

#include <fmt/core.h>

#include <functional>

namespace blorvy {
namespace {

using C = Curriculum;
using Text = Curriculum::Text;
using Words = Curriculum::Words;
using Rule = std::function<bool(Text candidate)>;

/// Applies ever looser rules until two candidates pass one.
Words firstThatSuffices(const Words& pool, std::initializer_list<Rule> rules, bool keepsRepeats) {
    Words passed;
    for (const Rule& rule : rules) {
        // Each rule starts afresh on the whole pool, so results of different rules are never
        // mixed.
        passed.clear();
        for (const auto& candidate : pool)
            if (rule(candidate) && (keepsRepeats || !holds(passed, candidate))) passed.push_back(candidate);
        if (passed.size() >= 2) break;
    }
    // If no rule reaches two, this is the result of the last rule, with one candidate or none.
    return passed;
}

// Compares only which side of 2 the lengths fall on: 2 and 3 count as the same, 1 and 2 do not.
bool isSameLength(Text one, Text other) {
    return (C::GetPhonemeLength(one) >= 2) == (C::GetPhonemeLength(other) >= 2);
}

// For each type, both must belong to its set or both must be outside it.
bool agreeOn(std::initializer_list<int> types, Text one, Text other) {
    return std::ranges::all_of(types, [&](int type) { return C::IsType(type, one) == C::IsType(type, other); });
}

bool isSameKind(Text one, Text other) {
    return isSameLength(one, other) && C::IsVowel(one) == C::IsVowel(other) &&
           C::IsRControlled(one) == C::IsRControlled(other) &&
           agreeOn(
               {C::DISTRACTOR_TYPE_SILENT_E, C::DISTRACTOR_TYPE_CONSONANT_DIGRAPHS, C::DISTRACTOR_TYPE_VOWEL_DIGRAPHS},
               one, other);
}

Words forSound(const Curriculum& curriculum, Text target) {
    const auto phoneme = DataSet::Phonemes.find(target);
    // Candidates are compared with the written form, while `IsSimilar` gets the sound itself, the
    // key of the phoneme table. An unknown sound stands for its own spelling.
    const std::string& written = phoneme == DataSet::Phonemes.end() ? target : phoneme->second.PostFixGfx;

    const Rule isDistinct = [&](Text candidate) { return candidate != written && !C::IsSimilar(target, candidate); };
    const Rule isFair = [&](Text candidate) {
        return isDistinct(candidate) && isSameKind(candidate, written) &&
               agreeOn({C::DISTRACTOR_TYPE_LETTER_COMBINATIONS}, candidate, written) &&
               (!isAlphabetLesson(curriculum.Lesson) || text::contains(curriculum.SubLessonModes, candidate));
    };
    // When fewer than two are fair, the same-kind test and the alphabet lesson's limit to
    // `SubLessonModes` are dropped together. Repeats are removed, so two different candidates are
    // needed to stop.
    return firstThatSuffices(curriculum.CurrentDataSet.Distractors, {isFair, isDistinct}, false);
}

// `index` counts from 0. A word missing from the table is still split letter by letter, so it has
// pieces to choose from.
Words forPieceOfWord(const Curriculum& curriculum, Text word, int index) {
    const Words pieces = DataSet::getWord(word).Phonemes;
    if (index < 0 || index >= std::ssize(pieces)) {
        Common::LogError(fmt::format("GetValidDistractors({}, {}): the word has no such sound", word, index));
        return {};
    }
    const std::string& piece = pieces[index];
    const bool takesWholeWords = C::IsCompound(word) || C::IsContraction(word);

    // Lowering the piece keeps its small form out: for "B", this comparison rejects "b" and
    // `IsSimilar` rejects "B" itself.
    const Rule isDistinct = [&](Text candidate) {
        return candidate != text::lower(piece) && !C::IsSimilar(piece, candidate);
    };
    const Rule isAsLong = [&](Text candidate) { return isDistinct(candidate) && isSameLength(candidate, piece); };
    // Whole words are offered only where the target is itself made of whole words. The ban on "z"
    // beside "s" holds in this rule alone and in this direction only.
    const Rule isFair = [&](Text candidate) {
        const bool isWholeWord = DataSet::Words.contains(candidate) || text::contains(candidate, "*");
        return isDistinct(candidate) && isSameKind(candidate, piece) && !(piece == "s" && candidate == "z") &&
               isWholeWord == takesWholeWords &&
               agreeOn({C::DISTRACTOR_TYPE_FIRST_SYLLABLES, C::DISTRACTOR_TYPE_SECOND_SYLLABLES,
                        C::DISTRACTOR_TYPE_PREFIXES, C::DISTRACTOR_TYPE_SUFFIXES},
                       candidate, piece);
    };
    // A root makes its word count as a compound, but the affix beside it is no whole word.
    const Rule isOtherAffix = [&](Text candidate) {
        // The first piece can only count as a prefix and later ones only as a suffix. For a word
        // that is neither compound nor contraction this rule passes nothing, and `isFair` is tried
        // next.
        const char* family = index == 0 ? "prefixes" : "suffixes";
        return takesWholeWords && DataSet::inFamily(family, piece) && DataSet::inFamily(family, candidate) &&
               isDistinct(candidate);
    };
    // The affix rule must come first, since `isFair` would ask for whole words in its place.
    // Repeats are kept here, so one candidate that occurs twice in the pool is enough to stop.
    return firstThatSuffices(curriculum.CurrentDataSet.Distractors, {isOtherAffix, isFair, isAsLong, isDistinct}, true);
}

} // namespace

// The position of a set is its type number, so the order must agree with the `DISTRACTOR_TYPE_`
// constants. The sets are built on the first call, and the two word families stay as they were
// then.
const std::vector<Words>& Curriculum::DistractorSets() {
    static const std::vector<Words> sets{
        text::words("b c d f g h j k l m n p q r s t v w x y z"),
        text::words("a e i o u"),
        text::words("b c d f g h j k l m n p q r s t v w x y z sz gj"),
        text::words("a e i o u"),
        text::words("ll ff zz tt ss gg dd"),
        text::words("a_e i_e o_e u_e_oo"),
        text::words("sh ch th wh ck tch dge"),
        text::words("ea oa ai ay ou oo_book oi oy ow_ou oo ow_oh"),
        text::words("ar or er ir ur"),
        text::words("ing ang ong ung ink ank onk unk"),
        text::words("mum fid jum tum did tur gig ket nim shut strug ap pad pur raz daz"),
        text::words("ble dle tle gle les zle ple bles gles dles"),
        text::words("mis un dis re"),
        text::words("s ing ed er est ful ly less"),
        DataSet::family("compound_words"),
        DataSet::family("root_words"),
        text::words("B C D F G H J K L M N P Q R S T V W X Y Z"),
        text::words("A E I O U")};
    return sets;
}

// Type 0 and numbers past the last set, from 18 up, answer false instead of reading outside the
// list.
bool Curriculum::IsType(int type, Text piece) {
    return type > 0 && type < std::ssize(DistractorSets()) && holds(DistractorSets()[type], piece);
}

// Looks only in the list of the first argument, so swapping the two can change the answer; the
// callers here pass the target first. An unknown phoneme is similar only to itself.
bool Curriculum::IsSimilar(Text phoneme, Text other) {
    const auto known = DataSet::Phonemes.find(phoneme);
    return phoneme == other || (known != DataSet::Phonemes.end() && holds(known->second.Similar, other));
}

// An unknown mode or an empty target gives an empty list. `index` matters only in word building
// and rhyme.
Words Curriculum::GetValidDistractors(Text target, int index) const {
    const ItemMode* mode = itemMode(Mode);
    if (!mode || target.empty()) return {};
    if (!mode->hasWords()) return forSound(*this, target);
    if (mode->number == eWordBuilding || mode->number == eRhyme) return forPieceOfWord(*this, target, index);

    // Works on a copy, so the pool keeps the target for later questions. No rules apply here and
    // the result may be empty. Only the first match is erased, so the pool should hold each word
    // once.
    Words others = CurrentDataSet.Distractors;
    if (const auto found = std::ranges::find(others, target); found != others.end()) others.erase(found);
    return others;
}

} // namespace blorvy
