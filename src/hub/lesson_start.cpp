/*
 * Puts a learner at the start of a lesson, or moves to the neighbouring bucket or lesson.
 * beginLesson() clears what the previous lesson left under way and stores the new lesson, its half
 * of the book and its first mode; SetLesson() adds what a visible board needs. The two cheats
 * share one stepping function.
 */
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "flow/calls.h"
#include "hub/activity_board.h"
#include "hub/lesson_steps.h"
#include "profile/answer_count.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/session.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy::hub {
namespace {

using C = Curriculum;

constexpr int kLastLesson = DataSet::maxLessonLevel1stgrd;

int firstMode(int lesson) {
    const DataSet& data = C::GetDataSet(lesson);
    // Reinforcement lessons begin with word recognition, or with sentence building once all their
    // words are learned; a lesson without such words counts as learned too.
    int mode = PuxMain::CheckModeValidity(lesson, data.mIsReinforcementLesson ? C::eWordRecognition : C::eCapital);
    const auto isLearned = [&](const std::string& word) {
        return C::storedRecord("wordrecognition", word).IsLearned(mode);
    };
    if (data.mIsReinforcementLesson && std::ranges::all_of(data.WordsWordRecognition, isLearned))
        mode = PuxMain::CheckModeValidity(lesson, C::eSentenceBuilding);
    // A learner who needs no letter sounds skips that mode. It is recorded as answered correctly,
    // and the lesson opens with the mode after it.
    if (mode != C::ePhoneme || PlayerData::needLetterSounds()) return mode;
    AnswerCount::GetInstance().AddAnswer(lesson, C::ePhoneme, true);
    return C::vocabularyModeEnabled ? C::eL2Vocabulary : C::eWordBuilding;
}

void stepBucketOrLesson(int by) {
    const int level = PuxMain::GetBucketLevel() + by;
    // Past either end of the bucket list the step falls through to the lessons, and SetLesson()
    // then ends bucket mode by way of beginLesson().
    if (BucketData::checkBucketMode() && level >= 0 && level < BucketData::getBucketListLength()) {
        PuxMain::SetBucketLevel(level);
        PuxMain::SetBucketGame(0);
        return BucketData::resetDatasetProgress();
    }
    const int lesson = PuxMain::GetLesson() + by;
    SetLesson(lesson > kLastLesson ? 1 : lesson < 1 ? kLastLesson : lesson);
}

} // namespace

void forgetStepsUnderWay() {
    C::SetWorkbookData(0);
    calls::resetVocabExam();
    Prefs::SetString("lcrec", "0.0");
    Prefs::SetInt("lstbooknum", 0);
    Prefs::SetInt("lstbookpage", 1);
    Prefs::SetInt("sbre", 0);
}

void storeBookHalf(int lesson, int half) {
    C::bookHalf = half;
    // Gives page 4 for the first half and 8 for the second.
    Prefs::SetInt("targetPage", 4 * half);
    Prefs::SetInt("targetPageNum", 8);
    Prefs::SetInt(fmt::format("bookhalf.{}", lesson), half);
}

int beginLesson(int lesson) {
    AnswerCount::GetInstance().Reset();
    forgetStepsUnderWay();
    for (const char* test : {"assessallsave", "assesssletterbucket", "assessallbts", "assessall"})
        Prefs::SetString(test, "");
    BucketData::clearBucketMode();
    storeBookHalf(lesson, C::GetDataSet(lesson).mIsReinforcementLesson ? 2 : 1);
    activityboard::boardType = activityboard::kActivities;
    PuxMain::SetLesson(lesson);

    const int mode = firstMode(lesson);
    Prefs::SetInt(fmt::format("lvl_{}_mode", lesson), mode);
    return mode;
}

void SetLesson(int lesson) {
    // The steps that may follow on this board work on the curriculum, so it has to move too.
    C::The->SetLessonMode(lesson, PuxMain::GetMode(beginLesson(lesson)));
    C::The->Restore();
    if (lesson > 2) PlayerData::SaveLessonProgress();
    activityboard::RefreshHFW();
    Duvazuz::SaveAsset();
}

void CheatAddLesson() {
    stepBucketOrLesson(1);
}

void CheatSubtractLesson() {
    stepBucketOrLesson(-1);
}

} // namespace blorvy::hub
