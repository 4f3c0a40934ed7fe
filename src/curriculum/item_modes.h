#pragma once

#include "curriculum/curriculum.h"

#include <algorithm>
#include <span>
#include <string_view>

/// What the sources of the profile and the curriculum share among themselves. Scenes use `Curriculum`.
namespace blorvy {

/// A mode that is played item by item. The story, whose one item is the lesson, is not among them.
struct ItemMode {
    using Flag = bool CurriculumData::*;

    int number;
    const char* name;
    Curriculum::ItemTable Curriculum::*table;
    DataSet::List DataSet::*items;
    int maxProgress;
    Flag earned, rewarded, finished, trophied;

    bool hasLetters() const { return number <= Curriculum::eLowerCase; }
    bool hasWords() const { return number >= Curriculum::eWordBuilding; }
    bool isDone(const CurriculumData& record) const { return record.Progress >= maxProgress || record.*earned; }
};

std::span<const ItemMode> itemModes();
/// Null for any other mode.
const ItemMode* itemMode(int number);
const ItemMode* itemMode(std::string_view name);

/// The modes of both book halves, with or without vocabulary as the learner has it.
std::vector<int> firstGradeModes();

/// The profile's key of an item's record.
std::string progressKey(std::string_view mode, std::string_view item);
/// The profile's key of the flag that a step such as "workbook" or "levelcheck" leaves in a lesson.
std::string stepKey(std::string_view step, int lesson);
std::string lessonLearnedKey(int lesson);
/// The mode is one flag rather than items: the workbook, the game show and the three checks.
bool isStep(std::string_view mode);

/// The words that a word mode plays in a half of the lesson's book. Changes nothing.
Curriculum::Words wordsOfHalf(const DataSet& lesson, const ItemMode& mode, int half);
/// Sets `Curriculum::bookHalf`, and the target page as if the book had eight pages.
void placeInBookHalf(int half);

constexpr bool isAlphabetLesson(int lesson) {
    return lesson == 1 || lesson == 2;
}
inline const std::string& alphabetOf(int lesson) {
    return lesson == 1 ? Curriculum::CAPITAL_LETTERS : Curriculum::LOWERCASE_LETTERS;
}
constexpr const char* letterModeOf(int lesson) {
    return lesson == 1 ? "capital" : "lowercase";
}
/// The stored records of the letters in the current group; none outside the alphabet lessons.
std::vector<CurriculumData> lettersOfSublesson();
/// In the simple word building that ends lesson 2.
bool isPastLowerCaseAlphabet();
/// The switch of the learner's record, whatever the activity board has made of it.
bool learnerHasWorkbook();

template <class List, class Value>
bool holds(const List& list, const Value& value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

} // namespace blorvy
