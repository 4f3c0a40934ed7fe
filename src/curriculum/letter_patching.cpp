/*
 * Brings the stored letters of the two alphabet lessons into line with the step the learner has
 * reached. Earned letters of earlier groups are completed in full, those of the last group only up
 * to that step. The colour strings and a passed lesson check follow, as both build on the outcome
 * of the letter loop. Outside lessons 1 and 2 nothing happens.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

using C = Curriculum;

/// The profile gives the step twice: as the stored mode and as the letter mode.
struct SavedStep {
    int mode, letterMode;

    bool is(int step) const { return mode == step || letterMode == step; }
    // The later of the two modes decides, so it is enough that one of them is past painting.
    bool isPastPainting() const { return std::max(mode, letterMode) > C::eSentenceBuilding; }
};

void completeRewards(CurriculumData& letter) {
    letter.Earned = letter.Rewarded = letter.Trophied = letter.Finished = true;
}

// Marks what lies before the step, not the step itself: at the game show, workbook and lesson test
// are set but `gameshow` is left alone. If the two saved modes differ, the earlier test wins, so a
// workbook in either one stops after the painting.
void completeStepsBefore(CurriculumData& letter, SavedStep step) {
    if (step.isPastPainting()) letter.SetPainted(true);
    if (step.is(C::eWorkbook)) return;
    if (step.is(C::eLessonTest))
        letter.workbook = true;
    else if (step.is(C::eStoryGameShow))
        letter.workbook = letter.lessontest = true;
    else if (step.is(C::eLevelTest))
        letter.workbook = letter.lessontest = letter.gameshow = true;
}

void completeAllSteps(CurriculumData& letter) {
    letter.SetLetterDone(true);
    letter.leveltest = letter.preleveltest = true;
}

// One digit per letter in the order of the records: three letters with only the second painted
// give "010". The other alphabet's string is overwritten with as many zeros.
void storeColours(int lesson, const std::vector<CurriculumData>& letters) {
    std::string painted;
    for (const CurriculumData& letter : letters) painted += letter.earned5 ? '1' : '0';
    const std::string none(painted.size(), '0');
    Prefs::SetString("abcoloru", lesson == 1 ? painted : none);
    Prefs::SetString("abcolorl", lesson == 2 ? painted : none);
}

} // namespace

void Curriculum::PatchLetters() {
    const int lesson = PuxMain::GetLesson();
    if (!isAlphabetLesson(lesson)) return;
    const SavedStep step{PuxMain::GetModeI(), valueOr(PlayerData::tfData, "lettermode", lesson).toInt()};
    const bool isOldProfile = PlayerData::loadedAssetVersion < PlayerData::QZ_PLAYER_ASSET_VERSION;

    std::vector<CurriculumData> letters = GetAllCurriculumData(lesson, ePhoneme, false);
    std::string earned, lastGroup;
    // The whole list must be ready before the next loop, because `IsInLastBlock` judges each
    // letter against all earned ones.
    for (const CurriculumData& letter : letters)
        if (letter.Earned) earned += letter.Data;

    for (CurriculumData& letter : letters) {
        if (!letter.Earned) continue;
        const bool isInLastGroup = IsInLastBlock(earned, letter.Data);
        // Collected before the skip below, so that the lesson check at the end sees the full
        // group, including letters that need no patch.
        if (isInLastGroup) lastGroup += letter.Data;
        // This program saves every earned letter with `earned4`; one without it comes from an older one.
        if (letter.earned4 && !isOldProfile) continue;
        completeRewards(letter);
        if (isInLastGroup)
            completeStepsBefore(letter, step);
        else
            completeAllSteps(letter);
        letter.Save(letterModeOf(lesson));
    }
    // Reads the records as the loop left them, so it has to come after it.
    storeColours(lesson, letters);

    if (!step.is(eLessonTest) || !IsLessonCheckCompleted(lastGroup)) return;
    // `lastGroup` is a run of single characters, and each becomes a one-letter key again to fetch
    // its record.
    for (const char name : lastGroup) {
        CurriculumData letter = storedRecord(letterModeOf(lesson), std::string(1, name), false);
        letter.SetLessonTest(true);
        letter.Save(letterModeOf(lesson));
    }
}

void Curriculum::DebugFillLetters() {
    const int lesson = PuxMain::GetLesson();
    if (!isAlphabetLesson(lesson)) return;
    for (CurriculumData& letter : GetAllCurriculumData(lesson, ePhoneme)) {
        // Whether a letter was earned makes no difference here, unlike in `PatchLetters`.
        completeRewards(letter);
        letter.SetLetterDone(true);
        letter.Save(letterModeOf(lesson));
    }
}

} // namespace blorvy
