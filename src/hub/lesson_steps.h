#pragma once

#include "hub/lesson_place.h"

/// Moving a learner through the course by hand, as testers and those who have finished it may. What the learner has
/// learned is kept, except by the step back.
namespace blorvy::hub {

/// Forgets how far the workbook, the exam, the story bot and the lesson check have got.
void forgetStepsUnderWay();
void storeBookHalf(int lesson, int half);

/// Clears the running state of the last lesson, and stores this one with its first mode, which it returns.
int beginLesson(int lesson);
/// The same while the board is showing.
void SetLesson(int lesson);
/// To the next and the previous bucket of the list, or else lesson, going round from 69 to 1.
void CheatAddLesson();
void CheatSubtractLesson();

/// The board's step forward and its step back.
void SetNextLessonModeButton2(const LessonPlace& place);
void CheatDecreaseMode(const LessonPlace& place);
/// The lesson list's step forward; gives the lesson's new mode.
int SetNextLessonModeButton(int lesson);

} // namespace blorvy::hub
