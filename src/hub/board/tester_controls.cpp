// The board's controls for testers, some of which a learner who has finished the course gets too.

#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "engine/gui.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "hub/activity_board.h"
#include "hub/lesson_steps.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

// bucketNum is an index into this list, not a bucket number: 6 shows "SubBucket 11", and after 43,
// which shows 91, it wraps to 0. Index 0 doubles as the state without a bucket, so its entry does
// not appear on the button.
const std::vector<int> SubBuckets{1,  2,  3,  4,  5,  10, 11, 12, 14, 15, 16, 17, 18, 19, 25,
                                  26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41,
                                  42, 43, 44, 45, 46, 51, 52, 78, 79, 80, 87, 88, 90, 91};

bool testerButton(float x, int row, std::string_view text) {
    return ui::textButton({x, 130 + 42 * row, 120, 40}, text, {.tone = ui::Tone::Paper});
}

void OnModeClick(int game) {
    PuxMain::SetBucketGame(game);
    BucketData::resetDatasetProgress();
}

} // namespace

void activityboard::drawTesterButtons() {
    if (testerButton(5, 1, "Trigger hero")) CheckSuperHeroTime(true);
    if (testerButton(5, 2, "Reset hero")) ResetSuperHero();
    // The two hero buttons above work on any type of board; the bucket buttons below are for the
    // activities board alone.
    if (boardType != kActivities) return;

    if (testerButton(5, 0, bucketNum == 0 ? "None" : "SubBucket " + std::to_string(SubBuckets[bucketNum]))) {
        bucketNum = (bucketNum + 1) % SubBuckets.size();
        if (bucketNum == 0) {
            BucketData::clearBucketMode();
        } else {
            PuxMain::SetBucketList(SubBuckets);
            BucketData::setLevel(0);
            BucketData::resetDatasetProgress();
            BucketData::setGame(0);
        }
        // mPlace is a stored reading, so it is taken again after the change; otherwise
        // drawModePanel would go on with the old place.
        mPlace = hub::LessonPlace::read();
    }
    if (testerButton(kScreenWidth - 125, 0, "P&P Bucket")) {
        isPandPBucket = true;
        mPandPDebugWindow.emplace().setUp();
    }
}

void activityboard::DrawBucketLessonChanger() {
    if (!mayStep()) return;
    if (ui::iconButton({4, 858, 44, 44}, ui::Icon::Plus))
        hub::CheatAddLesson();
    else if (ui::iconButton({4, 908, 44, 44}, ui::Icon::Minus))
        hub::CheatSubtractLesson();
    else
        return;
    // The page counted within the lesson just left, so the board returns to its first one. The
    // early return above keeps a frame without a tap from doing this.
    page = 0;
    mPlace = hub::LessonPlace::read();
}

void activityboard::drawModePanel() {
    if (mPlace.isBucketMode) {
        // The strip is drawn for everyone, and only acting on a tap needs mayStep. The test is for
        // a choice having been made, so game 0 counts too.
        if (const auto game = hub::LessonStrip::DrawBucketModeSelection(); game && mayStep()) OnModeClick(*game);
        return;
    }
    if (mPlace.lesson <= 2 && mPlace.sublesson < 0) mAlphabetRow.draw();
    const hub::LessonStrip::Tap tap = mStrip.DrawModeSelection(mPlace);
    if (tap == hub::LessonStrip::Tap::None) return;
    // Whoever may not step hears the present mode instead, and nothing on the board changes.
    if (!mayStep()) return SayMode();

    if (tap == hub::LessonStrip::Tap::Behind) {
        hub::CheatDecreaseMode(mPlace);
    } else {
        hub::SetNextLessonModeButton2(mPlace);
        mStrip.highlight();
    }
    page = 0;
    mPlace = hub::LessonPlace::read();
    RefreshHFW();
}

// Three modes have recordings under other names; any other mode is itself the file name, and an
// empty one stays silent. A tap while an effect still sounds is ignored, so taps do not pile up
// speech.
void activityboard::SayMode() {
    if (Common::IsSFXPlay()) return;
    const std::string& mode = Curriculum::The->Mode;
    if (mode == "capital")
        Common::PlaySFX("coach/trophyroom-elevator-coach-3");
    else if (mode == "lowercase")
        Common::PlaySFX("coach/trophyroom-elevator-coach-4");
    else if (mode == "phoneme")
        Common::PlaySFX("coach/Pool_11_20_09_52");
    else if (!mode.empty())
        Common::PlaySFX("coach/" + mode);
}

} // namespace blorvy
