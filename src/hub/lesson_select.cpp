/*
 * Shows a list that is scrolled by dragging and starts the placement test or the lesson chosen
 * from it. start() restores the scroll position and caches each lesson's completion and mode,
 * which the drawing then uses. update() collects the drag and passes it to scroll() on whole
 * frames, while onGui() draws the rows and acts on their buttons. Whatever leaves the screen only
 * sets LoaderSceneFlags::mTargetScene; the end of onGui() sees that, stores the position and loads
 * the loader scene.
 */
#include "hub/lesson_select.h"

#include "coach/music_player.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "hub/board/lesson_strip.h"
#include "hub/lesson_steps.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/content_loader.h"

#include <fmt/core.h>
#include <utility>

namespace blorvy {
namespace {

using C = Curriculum;

constexpr Rect kList{0, 128, kScreenWidth, kScreenHeight - 128};
constexpr int kEntriesOnScreen = 5;
constexpr float kSpringSpeed = 1600, kFriction = 3;
/// A touch that has moved farther was a drag, and presses nothing.
constexpr float kLongestTap = 24;
// Offsets from the left edge of the progress bar, one for each value that stopOf() can return, 0
// to 7.
constexpr float kStops[] = {19, 36, 55, 80, 105, 122, 141, 164};

int GetLessonMode(int lesson) {
    const int progress = Prefs::GetInt(fmt::format("lessonprogress.{}", lesson));
    // Values above 100 carry the mode with 100 added, so 104 gives 4. Without stored progress the
    // mode is the lesson's number, but at most ePhoneme.
    return progress > 100 ? progress - 100 : progress > 0 ? progress : std::min(lesson, C::ePhoneme);
}

int stopOf(int mode) {
    constexpr int kInFirstHalf[] = {1, 2, 2, 3}, kInSecondHalf[] = {4, 5, 6, 7};
    // Keeps the index within the four entries of each table; a mode outside this range is drawn at
    // the first stop.
    if (mode < C::eWordBuilding || mode > C::eSentenceBuilding) return 0;
    return (C::bookHalf == 1 ? kInFirstHalf : kInSecondHalf)[mode - C::eWordBuilding];
}

void startPlacement() {
    PoolFlags::IsAssessment = true;
    PoolFlags::IsBucket = false;
    AB::SetAssetBundle(0);
    LoaderSceneFlags::mTargetScene = "assessment";
}

} // namespace

void lessonselect::start() {
    MusicPlayer::PlayMusicTheme("menu2");
    mStartLessonIndex = Prefs::GetInt("asmlesson") >= 1 ? 1 : 0;
    // The index is negative if the list was left while pulled beyond its top. It is not restored
    // then, and the list opens at its first entry.
    if (const int stored = Prefs::GetInt("LessonSelectScreen"); stored >= 0) {
        mOnScreenIndexStart = stored;
        mY = Prefs::GetInt("LessonSelectYOffset");
    }
    // The call toggles, so without the check it would pause a running game.
    if (Common::IsPaused()) Common::togglePause();
    mLoadedLevelIndex = PuxMain::GetLesson();
    AB::Start();
    RefreshLessons();
}

void lessonselect::RefreshLessons() {
    // Entry 0 is the placement test. Its slot in mComleted stays false, which gives it the Play
    // icon in drawEntry().
    for (int lesson = 1; lesson < mNumOfStories; ++lesson) {
        mComleted[lesson] = Prefs::GetInt(fmt::format("curriculum.lessonLearned.{}", lesson)) == 1;
        mModes[lesson] = GetLessonMode(lesson);
    }
}

void lessonselect::update() {
    const float moved = Common::GetInputDelta().y;
    // Adds up distances without their sign since the press, so 15 one way and 15 back make 30 and
    // count as a drag.
    mDragged = input::pressed() ? 0 : mDragged + std::abs(moved);
    mDrag += moved;
    // Movement between whole frames gathers in mDrag; the exchange hands over the sum and empties
    // it, so no part is applied twice.
    if (frames::isWholeFrame()) scroll(std::exchange(mDrag, 0));
}

void lessonselect::scroll(float drag) {
    constexpr int kLastFirst = mNumOfStories - 4;
    int& first = mOnScreenIndexStart;
    // How many entries the list is out of range: -1 for a first entry of -1, 2 for one of 68, and
    // 0 between 0 and 66.
    const int beyond = first - std::clamp(first, 0, kLastFirst);
    const bool springs = drag == 0 && beyond != 0;
    // A drag sets the speed directly. Without one, a list out of range is driven back, faster the
    // more entries it is off, and a list in range coasts to a stop.
    mDeltaY = drag != 0 ? drag
              : springs ? -beyond * kSpringSpeed * frames::toSeconds(1)
                        : moveTowards(mDeltaY, 0, kFriction);
    mY = static_cast<int>(mY - mDeltaY);
    // Trades a full entry of offset for one step of the index: at -240 the offset becomes -4 and
    // the next entry is first, which looks the same on the screen. At most one entry is traded in
    // a call.
    if (mY <= -mStoryRectHeight) {
        mY += mStoryRectHeight;
        if (++first == 0 && springs) mDeltaY = mY = 0;
    } else if (mY >= 1) {
        mY -= mStoryRectHeight;
        if (--first == kLastFirst && springs) {
            mDeltaY = 0;
            mY = -mStoryRectHeight;
        }
    }
}

void lessonselect::onGui() {
    Common::TileTexture(AB::Load<Texture>("boardbg_tile"), {0, 0, 120, 120}, kScreen);
    gui::fill({0, kList.y - 6, kScreenWidth, 6}, ui::kPaper);
    ui::heading({16, 24, 320, 86}, Locale::Get("Lessons"), 56);
    if (mLoadedLevelIndex >= 1 &&
        ui::textButton({357, 22, 273, 90}, ui::Icon::Board, Locale::Get("Activities"), {.name = "board"})) {
        AB::SetAssetBundle(mLoadedLevelIndex);
        LoaderSceneFlags::mTargetScene = "ActivityBoard";
    }

    gui::beginGroup(kList);
    // Blocks the rows' buttons once a touch has become a drag. Without touch input they stay
    // enabled however far the pointer has moved.
    gui::setEnabled(mDragged <= kLongestTap || !input::touch());
    for (int i = 0; i < kEntriesOnScreen; ++i) {
        const int entry = mOnScreenIndexStart + mStartLessonIndex + i;
        // A list pulled past either end asks for entries that do not exist, and mComleted and
        // mModes must not be indexed with them.
        if (entry >= mStartLessonIndex && entry < mNumOfStories) drawEntry(entry, i * mStoryRectHeight + mY);
    }
    gui::setEnabled(true);
    gui::endGroup();

    // The target stays set while the loader scene comes up, so the second test keeps later calls
    // from loading it again.
    if (!LoaderSceneFlags::mTargetScene.empty() && !scene::isLoading()) {
        Prefs::SetInt("LessonSelectScreen", mOnScreenIndexStart);
        Prefs::SetInt("LessonSelectYOffset", mY);
        Common::PlaySFX("click");
        scene::load("LoaderScene");
    }
    if (!lastError.empty() && ui::notice(lastError)) {
        lastError.clear();
        Common::PlaySFX("click");
    }
}

void lessonselect::drawEntry(int entry, float top) {
    ui::card({8, top + 32, 624, 180});
    const std::string name = fmt::format("play {}", entry);
    const bool plays = ui::iconButton({490, top + 78, 122, 88}, mComleted[entry] ? ui::Icon::Replay : ui::Icon::Play,
                                      {.tone = ui::Tone::Go, .name = name});
    if (entry == 0) {
        gui::pictureFitted({26, top + 46, 190, 146}, AB::Load<Texture>("gfx/pool"));
        ui::text({230, top + 50, 250, 130}, Locale::Get("Placement test"), 40);
        if (plays) startPlacement();
        return;
    }
    gui::pictureFitted({26, top + 8, 180, 192}, hub::bookCover(entry));
    ui::text({226, top + 42, 250, 50}, fmt::format("{} {}", Locale::Get("Lesson"), entry), 38, ui::kInk,
             Anchor::MiddleLeft);
    if (mComleted[entry]) ui::banner({470, top + 14, 160, 44}, Locale::Get("Completed"), ui::Tone::Go);
    DrawModeSelection(entry, top);
    if (plays) StartLesson(entry);
}

void lessonselect::DrawModeSelection(int lesson, float top) {
    const Rect bar{246, top + 146, 189, 36};
    // The button comes first in the condition so that it is drawn in either case; only demo mode
    // lets a press move the lesson on.
    if (gui::button({226, top + 100, 230, 100}, fmt::format("progress {}", lesson)) && PuxMain::GetDemoMode()) {
        Common::PlaySFX("click");
        // Updates the cached mode, so the marker moves at once without RefreshLessons().
        mModes[lesson] = hub::SetNextLessonModeButton(lesson);
        mHighLightLesson = lesson;
        mHighlightUntil = Time::now() + hub::kHighlightSeconds;
    }
    hub::drawProgressBar(bar);
    if (lesson <= 2) return ui::text(bar, lesson == 1 ? "A B C ... Z" : "a b c ... z", 22, kWhite);
    for (const float stop : kStops) gui::fill(Rect::around({bar.x + stop, bar.center().y}, {12, 12}), ui::kGrass, 6);
    hub::drawMarker({bar.x + kStops[stopOf(mModes[lesson])], bar.y + 8},
                    lesson == mHighLightLesson && Time::now() < mHighlightUntil);
}

void lessonselect::StartLesson(int lesson) {
    Prefs::SetString("assessalleoy", "");
    log::info("Lesson {} is started from the lesson list", lesson);
    hub::beginLesson(lesson);
    AB::SetAssetBundle(lesson);
    // Uses the completion cached by start(): a lesson already learned opens on its board, any
    // other with its introductory film.
    LoaderSceneFlags::mTargetScene = mComleted[lesson] ? "ActivityBoard" : "movie_lesson_intro";
}

void lessonselect::onMessage(const Message& message) {
    if (message.name == "ErrorMessage") ErrorMessage(message.text());
}

} // namespace blorvy
