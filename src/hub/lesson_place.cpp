/*
 * Takes a snapshot of the learner's position from the profile and the curriculum, and reads the
 * present step and the group's letters out of its string of steps.
 */
#include "hub/lesson_place.h"

#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "stories/story_script.h"

namespace blorvy::hub {

LessonPlace LessonPlace::read() {
    LessonPlace place;
    place.lesson = PuxMain::GetLesson();
    place.mode_int = PuxMain::GetModeI();
    if (const auto book = StoryScript::load(StoryFolders::GetStoryPath())) place.bookTitle = book->GetStoryName();
    place.sublesson = Curriculum::GetSublesson();
    if (place.sublesson >= 0) {
        place.sublessonModes = Curriculum::GetSublessonModes();
        place.sublessonModeIdx = Curriculum::GetSublessonModeIndex();
    }
    place.onlySGS = Curriculum::IsStoryGameShowEnabled();
    // A present step overrules the curriculum's flag; outside the alphabet groups step() is 0 and
    // the flag stands.
    if (place.step() != 0) place.onlySGS = place.step() == kGameShow;
    place.mLessonLearned = Prefs::GetInt("curriculum.lessonLearned." + std::to_string(place.lesson)) == 1;
    place.isBucketMode = PuxMain::GetBucketLevel() != -1;
    return place;
}

char LessonPlace::step() const {
    return sublessonModeIdx >= 0 && sublessonModeIdx < std::ssize(sublessonModes) ? sublessonModes[sublessonModeIdx]
                                                                                  : 0;
}

std::string LessonPlace::letters() const {
    std::string found = sublessonModes;
    // Relies on the digits sorting before the letters: of "AB102" only "AB" is left.
    std::erase_if(found, [](char step) { return step <= kPreLevelCheck; });
    return found;
}

} // namespace blorvy::hub
