#include "autoplay/frame/learner_setup.h"

#include "curriculum/curriculum.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

namespace blorvy::autoplay {

void placeInLesson(int lesson) {
    Prefs::SetInt("introstate", 30);
    Prefs::SetInt("assessed", 1);
    Prefs::SetInt("asmlesson", lesson);
    Prefs::SetInt("dogColor", 1);
    // A teacher's order is the game's own way into any lesson.
    PlayerData::changedLesson = lesson;
    PlayerData::SetDataOnLogin();
    PlayerData::changedLesson = 0;
}

void placeInMode(int mode, int half) {
    const int lesson = PuxMain::GetLesson();
    const bool inSecondHalf = mode == Curriculum::eRhyme || mode >= Curriculum::eWorkbook;
    if (half == 0) half = inSecondHalf ? 2 : Curriculum::bookHalf;
    if (lesson > 2) {
        Prefs::SetInt(fmt::format("bookhalf.{}", lesson), half);
        Prefs::SetInt("targetPageNum", 8);
        Prefs::SetInt("targetPage", 4 * half);
        Curriculum::bookHalf = half;
    }
    if (mode != 0) PuxMain::SaveLessonMode(lesson, mode);
    PlayerData::refreshHFWTargets();
}

std::string progressMark() {
    return fmt::format("{} {} {} {} {} {} {} {}", PuxMain::GetLesson(), PuxMain::GetModeI(), Curriculum::bookHalf,
                       PuxMain::GetBucketLevel(), PuxMain::GetBucketGame(), PuxMain::GetBucketDataSet(),
                       PlayerData::getHFWProgress(), PlayerData::DumpCurriculumBraced());
}

} // namespace blorvy::autoplay
