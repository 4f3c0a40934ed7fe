/*
 * Moves a learner one step forward or back, in two different ways. Lessons 1 and 2 have no list of
 * modes to walk: their position follows from flags on the letters' records, so a step marks
 * letters and then has the curriculum restored. Later lessons pick another mode, store the half of
 * the book it belongs to and save it through moveTo(). The board's functions work from a
 * LessonPlace read beforehand, while the lesson list's function takes only a lesson number.
 */
#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "flow/calls.h"
#include "foundation/common.h"
#include "hub/lesson_steps.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/session.h"
#include "teaching/workbook.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy::hub {
namespace {

using C = Curriculum;
using Place = const LessonPlace&;

constexpr int kStory = C::eSentenceBuilding, kAfterAlphabet = 9;

/// Changes and stores the records of those letters. In lessons 1 and 2 the mode's number is the lesson's.
template <class Change>
void changeLetters(int lesson, std::string_view letters, Change change) {
    for (CurriculumData& letter : C::GetAllCurriculumData(lesson, lesson)) {
        // Letters outside the given set are neither changed nor saved. After a change the callers
        // call Restore() on the curriculum.
        if (!text::contains(letters, letter.Data)) continue;
        change(letter);
        letter.Save(PuxMain::GetMode(lesson));
    }
}

void passStep(Place place, char step) {
    // A letter step marks that letter alone, any other step the whole group: with the steps "AB1",
    // 'A' marks A, while '1' marks the workbook for both A and B.
    const bool isLetter = step > LessonPlace::kPreLevelCheck;
    changeLetters(place.lesson, isLetter ? std::string(1, step) : place.letters(), [&](CurriculumData& letter) {
        switch (step) {
        case LessonPlace::kPainting: letter.SetFinished(place.lesson, true); return letter.SetPainted(true);
        case LessonPlace::kWorkbook: return letter.SetWorkBook(true);
        case LessonPlace::kGameShow: return letter.SetGameShow(true);
        case LessonPlace::kLevelCheck: return letter.SetLevelTest(true);
        case LessonPlace::kLetterCheck: return letter.SetLessonTest(true);
        case LessonPlace::kPreLevelCheck: return letter.SetPreLevelTest(true);
        default: letter.SetEarned(place.lesson, true); letter.SetRewarded(place.lesson, true);
        }
    });
}

void stepAlphabetForward(Place place) {
    const char step = place.step();
    // There is nothing to pass without a present step, and the workbook of the group after the
    // alphabet is not stepped over.
    if (step == 0 || (step == LessonPlace::kWorkbook && place.sublesson == kAfterAlphabet)) return;
    passStep(place, step);
    if (step == LessonPlace::kWorkbook) {
        forgetStepsUnderWay();
        Prefs::SetString("ltestl1l2", "");
    }
    // Passing the last step also closes the group: with the steps "AB1" this holds at index 2.
    if (place.sublessonModeIdx + 1 == std::ssize(place.sublessonModes))
        changeLetters(place.lesson, place.letters(), [](CurriculumData& letter) {
            letter.SetLevelTest(true);
            letter.SetLetterDone(true);
            letter.SetTransition(true);
        });
    C::The->Restore();
}

/// After all letters have been forgotten: does again what came before the previous step.
void stepAlphabetBack(Place place) {
    const std::string& alphabet = place.lesson == 1 ? C::CAPITAL_LETTERS : C::LOWERCASE_LETTERS;
    const std::string group = place.letters();
    // Letters before the group are marked as done: for a group that starts with D these are A to
    // C. A group without letters comes after the alphabet, so the whole alphabet is marked.
    changeLetters(place.lesson, group.empty() ? alphabet : alphabet.substr(0, alphabet.find(group.front())),
                  [](CurriculumData& letter) { letter.SetLetterDone(true); });
    // Leaves out the previous step itself, so that it becomes the present one: at index 3, steps 0
    // and 1 are passed again and the learner stands at 2. At index 0 or 1 none is passed.
    for (const char step : place.sublessonModes.substr(0, std::max(place.sublessonModeIdx - 1, 0)))
        passStep(place, step);
    C::The->Restore();
}

/// The mode `by` places from the present one in the lesson's list, which holds most modes once for each half.
std::optional<int> neighbouringMode(Place place, int half, int by) {
    const std::vector<int> modes = PuxMain::getModeList();
    std::optional<int> found;
    for (int i = 0; i < std::ssize(modes); ++i) {
        // For half 2 the last match in the list wins, otherwise the first one that has such a
        // neighbour. With the list 4, 5, 6, 4, 7, a step forward from 4 gives 5 in half 1 and 7 in
        // half 2.
        if (modes[i] != place.mode_int || (found && half != 2)) continue;
        found = i + by >= 0 && i + by < std::ssize(modes) ? std::optional(modes[i + by]) : std::nullopt;
    }
    return found;
}

void moveTo(int lesson, int mode) {
    PuxMain::SaveLessonMode(lesson, mode);
    C::The->SetLessonMode(lesson, PuxMain::GetMode(mode));
    PlayerData::SaveLessonProgress();
}

void announceAndMoveTo(int lesson, int half, int mode) {
    // The half is stored before the move, so that it is in place when the progress is saved.
    storeBookHalf(lesson, half);
    Common::PlaySFX("coach/" + PuxMain::GetMode(mode));
    moveTo(lesson, mode);
}

void finishAlphabet(int lesson) {
    // Lesson and mode share their number here, so the lesson serves as the mode.
    const std::string mode = PuxMain::GetMode(lesson);
    C::The->SetLessonMode(lesson, mode);
    C::The->Restore();
    if (lesson == 2) {
        for (const char letter : C::LOWERCASE_LETTERS) C::The->SetDone(std::string(1, letter), mode);
        return;
    }
    // The capitals count as learned, but the other steps of their groups are still to be played.
    changeLetters(lesson, C::CAPITAL_LETTERS, [](CurriculumData& letter) {
        letter.Progress = C::eCapitalLettersMaxProgress;
        letter.SetEarned(C::eCapital, true);
        letter.SetRewarded(C::eCapital, true);
        letter.SetTrophied(C::eCapital, true);
        letter.SetFinished(C::eCapital, true);
    });
    C::The->Restore();
}

int nextModeInList(int lesson, int mode) {
    // Keeps the half as it was on entry, because storeBookHalf() below may change
    // Curriculum::bookHalf.
    const bool inFirstHalf = C::bookHalf == 1;
    int next = mode + 1;
    if (mode == kStory) next = inFirstHalf ? C::eWordBuilding : kStory;
    if (mode == kStory && inFirstHalf) storeBookHalf(lesson, 2);
    if (mode == C::eWordBuilding && inFirstHalf)
        next = C::The->IsModeLearned("wordrecognition") ? kStory : C::eWordRecognition;
    if (next == C::eWordBuilding && C::The->IsModeLearned("wordbuilding"))
        next = C::bookHalf == 1 ? C::eWordRecognition : C::eRhyme;
    if (next == C::eRhyme && C::GetDataSet(lesson).RhymeRoots.empty()) next = C::eWordRecognition;
    // A number without a name is no mode, and the lesson then stays where it is.
    return PuxMain::GetMode(next).empty() ? mode : next;
}

} // namespace

void SetNextLessonModeButton2(Place place) {
    C::workbookEnabled = Workbook::IsEnabled();
    if (place.lesson <= 2) {
        stepAlphabetForward(place);
    } else {
        const int half = C::bookHalf;
        // In half 1 the step leads to the story whatever the present mode is; a learner already
        // there goes on to half 2. In half 2 the list decides, and at its end nothing is marked or
        // stored.
        const std::optional<int> next = half == 1 ? kStory : neighbouringMode(place, half, 1);
        if (!next) return;
        // Must come before the move, which sets another mode on the curriculum; the credit belongs
        // to the mode being left.
        C::The->SetModeLearned(C::The->Mode);
        calls::resetVocabExam();
        announceAndMoveTo(place.lesson, place.mode_int == kStory ? 2 : half, *next);
    }
    Prefs::SetInt("sbre", 0);
    Prefs::SetString("lcrec", "0.0");
    Duvazuz::SaveAsset();
}

void CheatDecreaseMode(Place place) {
    C::workbookEnabled = Workbook::IsEnabled();
    const bool isReinforcement = C::GetDataSet(place.lesson).mIsReinforcementLesson;
    // Read before storeBookHalf() below resets the shared value. The search for the previous mode
    // needs the half the learner was in.
    const int half = isReinforcement ? 2 : C::bookHalf;
    PlayerData::DebugClearProgress(place.lesson, false);
    Prefs::SetString("ltestl1l2", "");
    forgetStepsUnderWay();
    C::The->Restore();
    storeBookHalf(place.lesson, isReinforcement ? 2 : 1);

    if (place.lesson <= 2) {
        stepAlphabetBack(place);
    } else {
        const std::optional<int> previous = neighbouringMode(place, half, -1);
        if (!previous) return;
        // Stepping back onto the story from a mode below eWorkbook crosses from the second half
        // into the first. Reinforcement lessons are kept in half 2.
        const bool reachesFirstHalf = *previous == kStory && place.mode_int < C::eWorkbook && !isReinforcement;
        announceAndMoveTo(place.lesson, reachesFirstHalf ? 1 : half, *previous);
    }
    Duvazuz::SaveAsset();
}

int SetNextLessonModeButton(int lesson) {
    if (lesson <= 2) {
        finishAlphabet(lesson);
        return lesson;
    }
    const int mode = PuxMain::GetActualLessonModeInt(lesson);
    // The listed lesson need not be the one the curriculum holds. It is switched first, so that
    // marking the mode and the checks in nextModeInList() apply to this lesson.
    C::The->SetLessonMode(lesson, PuxMain::GetMode(mode));
    C::The->SetModeLearned(C::The->Mode);
    const int next = nextModeInList(lesson, mode);
    Common::PlaySFX(fmt::format("coach/progress_meter_coach_{}", next + 2));
    moveTo(lesson, next);
    return next;
}

} // namespace blorvy::hub
