/*
 * Puts a signed-in learner at a chosen point of the course and describes that point so that it can
 * be compared later. The placing functions write preferences and then have the game's own profile
 * code take them up, so the writes must come first. `Standing` reduces the position to a lesson
 * and a step that can be ordered, while `progressMark` joins finer details into one text that is
 * compared as a whole.
 */
#include "autoplay/frame/learner_setup.h"

#include "curriculum/curriculum.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <algorithm>
#include <tuple>

namespace blorvy::autoplay {

void placeInLesson(int lesson) {
    Prefs::SetInt("introstate", 30);
    Prefs::SetInt("assessed", 1);
    Prefs::SetInt("asmlesson", lesson);
    Prefs::SetInt("dogColor", 1);
    // A teacher's order is the game's own way into any lesson.
    PlayerData::changedLesson = lesson;
    // The changed lesson is set around this call alone and put back to 0, so that it is not left
    // for a later sign-in.
    PlayerData::SetDataOnLogin();
    PlayerData::changedLesson = 0;
}

void placeInMode(int mode, int half) {
    const int lesson = PuxMain::GetLesson();
    const bool inSecondHalf = mode == Curriculum::eRhyme || mode >= Curriculum::eWorkbook;
    // Rhyme and the modes from the workbook on default to the second half; others keep the present
    // one.
    if (half == 0) half = inSecondHalf ? 2 : Curriculum::bookHalf;
    if (lesson > 2) {
        Prefs::SetInt(fmt::format("bookhalf.{}", lesson), half);
        Prefs::SetInt("targetPageNum", 8);
        // The target page is 4 for the first half and 8 for the second.
        Prefs::SetInt("targetPage", 4 * half);
        Curriculum::bookHalf = half;
    }
    // Mode 0 leaves the saved mode as it is.
    if (mode != 0) PuxMain::SaveLessonMode(lesson, mode);
    PlayerData::refreshHFWTargets();
}

Standing Standing::now() {
    Standing standing{.lesson = PuxMain::GetLesson(),
                      .mode = PuxMain::GetModeI(),
                      .coins = Prefs::GetInt("coin"),
                      .belongings = static_cast<int>(PlayerData::inventory.size()),
                      .bucket = PuxMain::GetBucketLevel(),
                      .bucketGame = PuxMain::GetBucketGame()};
    if (standing.lesson > 2) {
        // The lesson's order of modes, which does not follow their numbers. Half 2 with mode 5, at
        // index 3, gives step 203; a mode not listed gets index 12 and sorts after the rest of its
        // half.
        constexpr int kOrder[] = {3, 8, 4, 5, 6, 9, 7, 10, 17, 19, 18, 22};
        standing.half = Prefs::GetInt(fmt::format("bookhalf.{}", standing.lesson));
        standing.step = 100 * standing.half + static_cast<int>(std::ranges::find(kOrder, standing.mode) - kOrder);
    } else if (Curriculum::GetSublesson() > 8) {
        // Between scenes the step index takes the level check for passed, so the record is asked.
        const bool isChecked = Curriculum::storedRecord("story", std::to_string(standing.lesson)).leveltest;
        // Starts at 900 to sort after sublessons up to 8, which use the hundreds below. A passed
        // level check with "l2seq" at 3 gives 953.
        standing.step = 900 + 50 * isChecked + Prefs::GetInt("l2seq");
    } else if (standing.lesson > 0) {
        standing.step = 100 * Curriculum::GetSublesson() + Curriculum::GetSublessonModeIndex();
    }
    return standing;
}

bool Standing::keeps(const Standing& earlier) const {
    // Lesson and step are compared as a pair, so a later lesson counts as further on even with a
    // smaller step. Coins must match exactly, while belongings may grow; the bucket's game matters
    // just when there is a bucket.
    return std::tie(lesson, step) >= std::tie(earlier.lesson, earlier.step) && coins == earlier.coins &&
           belongings >= earlier.belongings && bucket == earlier.bucket &&
           (bucket < 0 || bucketGame == earlier.bucketGame);
}

std::string Standing::toText() const {
    return fmt::format("lesson {}, half {}, mode {}, step {}, {} coins, {} belongings, bucket {} game {}", lesson, half,
                       mode, step, coins, belongings, bucket, bucketGame);
}

std::string progressMark() {
    // A whole book read with mistakes takes longer than a stall, so its pages count.
    const std::string pages = fmt::format("{} {} {} {}", Prefs::GetInt("sbre"), Prefs::GetInt("sbaktp"),
                                          Prefs::GetInt("lstbookpage"), Prefs::GetString("lcrec"));
    return fmt::format("{} {} {} {} {} {} {} {} {}", pages, PuxMain::GetLesson(), PuxMain::GetModeI(),
                       Curriculum::bookHalf, PuxMain::GetBucketLevel(), PuxMain::GetBucketGame(),
                       PuxMain::GetBucketDataSet(), PlayerData::getHFWProgress(), PlayerData::DumpCurriculumBraced());
}

} // namespace blorvy::autoplay
