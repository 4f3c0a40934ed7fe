/*
 * Owns the single Curriculum object and moves it to the lesson being played. Start and SetLesson
 * store pending changes first, then settle Lesson and Mode, and only then call Restore, which
 * reads the records of Lesson.
 */
#include "curriculum/curriculum.h"

#include "flow/lifetime.h"
#include "foundation/basics.h"
#include "profile/learner_hooks.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

/// One object for the whole process, so that `The` never dangles.
Curriculum& instance() {
    static Curriculum curriculum;
    return curriculum;
}

// Assigning a fresh value keeps the object's address, so The stays valid. The static members are
// not part of that value and have to be reset one by one.
const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              instance() = {};
                              Curriculum::bookHalf = 1;
                              Curriculum::FreePlay = false;
                              Curriculum::wordsSeen.clear();
                              Curriculum::currentSGSLetter.clear();
                          }};

} // namespace

void Curriculum::Start() {
    Common::LogWarning("Curriculum.Start()");
    AddDataSets();
    The = &instance();
    The->Store();
    *The = {};

    The->Lesson = PuxMain::GetLesson();
    The->Mode = PuxMain::GetMode(PuxMain::CheckModeValidity(The->Lesson, PuxMain::GetModeI()));
    if (LearnerHooks::hasToken()) PuxMain::SaveLessonMode(The->Lesson, The->Mode);
    The->SetSubLesson();
    // Must come before SetCurrentDataSet, which picks targets by what is not yet done.
    The->Restore();
    The->SetCurrentDataSet();
}

DataSet& Curriculum::GetCurrentDataSet() {
    return instance().CurrentDataSet;
}

void Curriculum::SetLessonMode(int lesson, Text mode) {
    Lesson = lesson;
    Mode = mode;
    SetSubLesson();
}

void Curriculum::SetLesson(int lesson) {
    Store();
    if (Lesson == 0) {
        Lesson = lesson;
        Mode = PuxMain::GetActualLessonModeString(lesson);
    }
    Mode = PuxMain::CheckModeValidity(Lesson, Mode);
    PuxMain::SaveLessonMode(Lesson, Mode);
    SetSubLesson();
    Restore();
}

} // namespace blorvy
