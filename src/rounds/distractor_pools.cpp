/*
 * Builds the lists of wrong answers, from the lesson's own material first and from wider sources
 * when that is too little. Letters, sounds, word parts and rhymes go through `GetValidDistractors`
 * with the right answer; the two word lists do not. The functions keep no state and return new
 * lists, which may be short or empty, so the caller must cope with that.
 */
#include "rounds/distractor_pools.h"

#include "curriculum/curriculum.h"
#include "curriculum/round_items.h"
#include "curriculum/tables.h"
#include "rounds/game_flow.h"

namespace blorvy::rounds {
namespace {

bool isDone(const std::string& name) {
    return Curriculum::The->IsDone(name);
}

bool anything(const std::string&) {
    return true;
}

// Appends in order and skips empty names and those already in the list, so a name repeated within
// `more` is added once.
void addMissing(Names& list, const Names& more, bool (*wanted)(const std::string&) = anything) {
    for (const std::string& name : more)
        if (!name.empty() && !listHolds(list, name) && wanted(name)) list.push_back(name);
}

Names eachLetterOf(const std::string& alphabet) {
    Names letters;
    for (char letter : alphabet) letters.emplace_back(1, letter);
    return letters;
}

bool hasMultiLetters(const DataSet& lesson) {
    return lesson.lesson >= GameFlow::MULTILETTERLEVEL;
}

} // namespace

Names letterDistractors(const DataSet& lesson, const Names& targets, const std::string& target, int mode) {
    Names pool = targets;
    // A lone target offers nothing to confuse it with, so letters already done join the pool
    // before the first filtering.
    if (pool.size() < 2) addMissing(pool, lesson.Wrong, isDone);
    Names valid = GetValidDistractors(pool, {target}, mode);
    // Tries done letters first and any letter second, and stops once two are valid. The filter
    // runs again after each addition, because the new names have not been checked.
    for (auto* wanted : {isDone, anything}) {
        if (valid.size() >= 2) break;
        addMissing(valid, lesson.Wrong, wanted);
        valid = GetValidDistractors(valid, {target}, mode);
    }
    return valid;
}

Names soundDistractors(const DataSet& lesson, const Names& targets, const std::string& target) {
    std::optional<Names> family;
    // From the multi-letter lessons on, the word list of the lesson's first sound replaces
    // `Wrong`, which is still used if there is no such list.
    if (hasMultiLetters(lesson) && !lesson.PhonemeArray.empty())
        family = DataSet::getWordList(lesson.PhonemeArray[0], false, false, lesson.lesson);
    Names pool = targets;
    addMissing(pool, family.value_or(lesson.Wrong));
    return GetValidDistractors(pool, {target}, Curriculum::ePhoneme);
}

Names wordPartDistractors(const DataSet& lesson, const std::string& part, bool isFirst, bool isLast) {
    // A single letter in an early lesson uses `Wrong`. Otherwise the part's own list is used, or
    // the lowercase alphabet when it has none.
    const Names pool = hasMultiLetters(lesson) || part.size() >= 2
                           ? DataSet::getWordList(part, isFirst, isLast, lesson.lesson)
                                 .value_or(eachLetterOf(Curriculum::LOWERCASE_LETTERS))
                           : lesson.Wrong;
    return GetValidDistractors(pool, {part}, Curriculum::eWordBuilding);
}

Names rhymeDistractors(const DataSet& lesson, const std::string& part) {
    Names pool = lesson.Wrong;
    if (hasMultiLetters(lesson)) {
        pool = DataSet::family("rhyme_starts");
        // Keeps starts of the same kind as the part: for "s" only single letters, for "sh" only
        // longer ones, so that length does not give the answer away.
        std::erase_if(pool, [&](const std::string& start) { return (start.size() == 1) != (part.size() == 1); });
    }
    return GetValidDistractors(pool, {part}, Curriculum::eRhyme);
}

Names wordDistractors(const DataSet& lesson, const Names& targets, const Names& source, size_t targetNum) {
    Names pool;
    const auto addOthers = [&](const Names& words, bool (*wanted)(const std::string&)) {
        for (const std::string& word : words)
            if (!listHolds(targets, word) && wanted(word)) pool.push_back(word);
    };
    addOthers(lesson.WordsWordRecognition, isDone);
    // With `targetNum` 4, fewer than four done words bring in the base words. If there are still
    // fewer than three, the pool restarts with all the lesson's words, and if that too gives fewer
    // than three, `source` is returned unfiltered.
    if (pool.size() < targetNum) addOthers(lesson.WordsWordRecognitionBase, anything);
    if (pool.size() + 1 < targetNum) {
        pool.clear();
        addOthers(lesson.WordsWordRecognition, anything);
    }
    return pool.size() + 1 < targetNum ? source : pool;
}

Names spareLetters(const DataSet& lesson, const std::string& target, int mode) {
    Names pool;
    // The lesson's letters go in first, so a caller that keeps only the head of the list prefers
    // them to the alphabet.
    addMissing(pool, lesson.Wrong);
    addMissing(
        pool, eachLetterOf(mode == Curriculum::eCapital ? Curriculum::CAPITAL_LETTERS : Curriculum::LOWERCASE_LETTERS));
    return GetValidDistractors(pool, {target}, mode);
}

Names spareWords(const DataSet& lesson) {
    Names pool;
    for (const Names* words : {&lesson.WordsWordRecognition, &lesson.WordsWordRecognitionBase,
                               &lesson.WordsWordBuilding, &lesson.WordsVocabulary})
        addMissing(pool, *words);
    return pool;
}

} // namespace blorvy::rounds
