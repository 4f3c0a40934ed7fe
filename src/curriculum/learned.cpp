/*
 * Decides whether a mode or a whole lesson is learned. `IsModeLearned` settles the special cases
 * by early returns, whose order matters, and then asks `IsDone` for each item of the mode.
 * `IsLessonLearned` puts that question for one mode after another, while `ModeLearned` is a milder
 * test that looks only at stored progress.
 */
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

using C = Curriculum;

bool isSublessonFinished() {
    // The lambda takes each letter by value: ticking the workbook for a learner who has none
    // changes only the copy, so the letter can count as done without anything being saved.
    return C::IsSublessonLearned() && std::ranges::all_of(lettersOfSublesson(), [](CurriculumData letter) {
               letter.workbook = letter.workbook || !learnerHasWorkbook();
               return letter.IsDone();
           });
}

/// What must be done in a mode: rhymes and sounds whatever the half, the other words by half.
C::Words itemsToLearn(const DataSet& lesson, const ItemMode& mode, int half) {
    if (!mode.hasWords()) return lesson.PhonemeArray;
    if (mode.number != C::eRhyme) return wordsOfHalf(lesson, mode, half);
    C::Words rhymes;
    // Rhymes are kept in groups by root; only the members are collected, not the roots themselves.
    for (const auto& [root, group] : lesson.RhymeGroups) rhymes.insert(rhymes.end(), group.begin(), group.end());
    return rhymes;
}

} // namespace

bool Curriculum::IsModeLearned(Text mode) {
    return IsModeLearned(mode, refreshBookHalf(Lesson));
}

bool Curriculum::IsModeLearned(Text mode, int half) {
    // Any bucket level but -1 takes over completely, and neither the mode nor the half counts.
    if (BucketData::getLevel() != -1) return BucketData::getBucketModeLearned();
    // A lesson without a game show has nothing to play, and answering false would keep it from
    // ever being learned.
    if (mode == "storygameshow" && !IsThisStoryGameShowLesson(Lesson)) return true;
    // The story is asked for only in the second half; in the first it passes at once.
    if (mode == "story") return half == 1 || IsDone("", mode);
    if (isStep(mode)) return IsDone("", mode, half);

    const ItemMode* played = itemMode(mode);
    // An unknown mode counts as learned and so holds nothing up.
    if (!played) return true;
    if (played->hasLetters() && Lesson < 3) return isSublessonFinished();
    if (played->number == ePhoneme && !PlayerData::needLetterSounds()) return true;
    // This must precede the check below, so that words credited now already count. It also means
    // that this question can write to the profile.
    if (played->number == eWordBuilding && bookHalf == 2) autoMasterWords();
    return std::ranges::all_of(itemsToLearn(GetDataSet(Lesson), *played, half),
                               [&](Text item) { return IsDone(item, mode, half); });
}

bool Curriculum::IsLessonLearned() {
    const int half = refreshBookHalf(Lesson);
    if (isAlphabetLesson(Lesson)) return IsModeLearned(letterModeOf(Lesson), half);
    for (const char* mode : {"phoneme", "wordbuilding", "rhyme", "wordrecognition", "story", "vocabulary",
                             "vocabularyexam", "lessoncheck", "levelcheck", "prelevelcheck", "storygameshow"})
        if (!IsModeLearned(mode, half)) return false;
    // Passing all modes in the first half is not enough, since the second half is still to come.
    return half == 2;
}

bool Curriculum::IsLessonLearned(int lesson) {
    // For other lessons only the stored flag can answer; the current one may also pass by its
    // present state.
    return Prefs::GetInt(lessonLearnedKey(lesson)) == 1 || (lesson == Lesson && IsModeLearned());
}

bool Curriculum::ModeLearned(int lesson, Text mode) {
    const DataSet& record = GetDataSet(lesson);
    if (lesson == 0 || !DataSet::DataSets.contains(lesson)) {
        Common::LogWarning("No DataSet!");
        return false;
    }
    const ItemMode* played = itemMode(mode);
    // One step of progress per item is enough here. An unknown mode gives false, the opposite of
    // `IsModeLearned`.
    return played && std::ranges::all_of(itemsToLearn(record, *played, bookHalf),
                                         [&](Text item) { return storedRecord(mode, item).Progress >= 1; });
}

bool Curriculum::ModeLearned(int lesson, int mode) {
    return ModeLearned(lesson, PuxMain::GetMode(mode));
}

} // namespace blorvy
