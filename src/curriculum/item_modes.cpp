/*
 * Describes the modes played item by item as rows of member pointers, so that one piece of code
 * can serve them all by reading the table, the word list and the flags through the row. Lookups by
 * number and by name search the same rows. The key functions fix how progress is spelled in the
 * profile, so a change to their formats would lose touch with records already saved.
 */
#include "curriculum/item_modes.h"

#include "profile/player_data.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

using C = Curriculum;
using D = CurriculumData;

// The modes share one record type but not its flags, hence the pointers to members:
// `record.*earned` reads `earned4` for word building and `earned5` for rhymes. The exam has
// `earned9` to itself but shares the other three flags with word recognition. The initialisers
// must follow the field order of `ItemMode`.
constexpr ItemMode kItemModes[] = {
    {C::eCapital, "capital", &C::hCurriculumCapitalLetters, &DataSet::PhonemeArray, C::eCapitalLettersMaxProgress,
     &D::Earned, &D::Rewarded, &D::Finished, &D::Trophied},
    {C::eLowerCase, "lowercase", &C::hCurriculumLowerCaseLetters, &DataSet::PhonemeArray,
     C::eLowerCaseLettersMaxProgress, &D::Earned, &D::Rewarded, &D::Finished, &D::Trophied},
    {C::ePhoneme, "phoneme", &C::hCurriculumPhonemes, &DataSet::PhonemeArray, C::ePhonemesMaxProgress, &D::Earned,
     &D::Rewarded, &D::Finished, &D::Trophied},
    {C::eWordBuilding, "wordbuilding", &C::hCurriculumWordsBuilding, &DataSet::WordsWordBuilding,
     C::eWordBuildingMaxProgress, &D::earned4, &D::rewarded4, &D::finished4, &D::trophied4},
    {C::eRhyme, "rhyme", &C::hCurriculumWordsRhyme, &DataSet::WordsRhyme, C::eRhymeMaxProgress, &D::earned5,
     &D::rewarded5, &D::finished5, &D::trophied5},
    {C::eWordRecognition, "wordrecognition", &C::hCurriculumWordsRecognition, &DataSet::WordsWordRecognition,
     C::eWordRecognitionMaxProgress, &D::Earned, &D::Rewarded, &D::Finished, &D::Trophied},
    {C::eL2Vocabulary, "vocabulary", &C::hCurriculumWordsVocabulary, &DataSet::WordsVocabulary,
     C::eWordRecognitionMaxProgress, &D::earned8, &D::rewarded8, &D::finished8, &D::trophied8},
    {C::eL2Exam, "vocabularyexam", &C::hCurriculumWordsVocabularyExam, &DataSet::WordsVocabularyExam,
     C::eVocabularyExamMaxProgress, &D::earned9, &D::Rewarded, &D::Finished, &D::Trophied}};

} // namespace

std::span<const ItemMode> itemModes() {
    return kItemModes;
}

// Iterators of a built-in array are plain pointers, so the match can be returned as it is.
const ItemMode* itemMode(int number) {
    const auto found = std::ranges::find(kItemModes, number, &ItemMode::number);
    return found == std::end(kItemModes) ? nullptr : found;
}

// A `string_view` compares the characters, not the addresses, so the name may come from anywhere.
const ItemMode* itemMode(std::string_view name) {
    const auto found = std::ranges::find(kItemModes, name, &ItemMode::name);
    return found == std::end(kItemModes) ? nullptr : found;
}

// The caller gets its own copy and can change it without touching the shared lists.
std::vector<int> firstGradeModes() {
    if (C::vocabularyModeEnabled) return {C::modelist_1stgrade_vocab.begin(), C::modelist_1stgrade_vocab.end()};
    return {C::modelist_1stgrade.begin(), C::modelist_1stgrade.end()};
}

// Mode "rhyme" with item "cat" gives "curriculum.rhyme.cat".
std::string progressKey(std::string_view mode, std::string_view item) {
    return fmt::format("curriculum.{}.{}", mode, item);
}

// Both level checks are numbered by level, so all lessons of a level share one flag. The other
// steps are numbered by lesson: "workbook" in lesson 12 gives "curriculum.workbook12", with no dot
// before the number.
std::string stepKey(std::string_view step, int lesson) {
    const bool isPerLevel = step == "levelcheck" || step == "prelevelcheck";
    return fmt::format("curriculum.{}{}", step, isPerLevel ? C::levelOf(lesson) : lesson);
}

std::string lessonLearnedKey(int lesson) {
    return fmt::format("curriculum.lessonLearned.{}", lesson);
}

// None of these names has a row in `kItemModes`, so `itemMode` returns null for them and callers
// must test for a step separately.
bool isStep(std::string_view mode) {
    return holds(std::array{"workbook", "lessoncheck", "storygameshow", "levelcheck", "prelevelcheck"}, mode);
}

// With no learner selected the answer is false.
bool learnerHasWorkbook() {
    return PlayerData::selectedPuxData && PlayerData::selectedPuxData->workbookEnabled;
}

} // namespace blorvy
