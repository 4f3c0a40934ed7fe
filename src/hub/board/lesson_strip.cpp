/*
 * Draws the foot of the board and tells where its way was touched. The lesson place is turned into
 * a list of stops and a present index, which both the drawing and the touch test spread over the
 * bar with the same helper, so dots, marker and touches agree. The drawings of the way and of a
 * book's strip are kept along with the values they were made from, and are made anew when one of
 * these differs. Letters and buckets are drawn at each call.
 */
#include "hub/board/lesson_strip.h"

#include "buckets/bucket_data.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/locale.h"
#include "profile/pux_main.h"

#include <algorithm>
#include <fmt/core.h>
#include <map>

namespace blorvy::hub {
namespace {

using C = Curriculum;
using ui::Icon;

constexpr Rect kStrip{0, 844, 640, 116}, kBar{385, 900, 240, 40}, kWayButton{375, 848, 260, 108};
constexpr Rect kLessonBadge{50, 870, 72, 72}, kLessonText{130, 858, 240, 94};

struct Step {
    int mode;
    char step;
    const char* title;
    Icon icon;
};

// The first row that fits by step or by mode wins, so the rows with a step of their own stand
// ahead of those known by mode alone.
constexpr Step kSteps[] = {
    {-1, LessonPlace::kPainting, "Paint letters", Icon::Pencil},
    {-1, LessonPlace::kLetterCheck, "Letter check", Icon::Yes},
    {C::eWorkbook, LessonPlace::kWorkbook, "Workbook", Icon::Pencil},
    {C::eStoryGameShow, LessonPlace::kGameShow, "Game show", Icon::Help},
    {C::eLevelTest, LessonPlace::kLevelCheck, "Level check", Icon::Trophy},
    {C::ePreLevelTest, LessonPlace::kPreLevelCheck, "Next level", Icon::Up},
    {C::eCapital, -1, "Capital letters", Icon::Star},
    {C::eLowerCase, -1, "Small letters", Icon::Star},
    {C::ePhoneme, -1, "Letter sounds", Icon::Speaker},
    {C::eWordBuilding, -1, "Build words", Icon::Hand},
    {C::eRhyme, -1, "Rhymes", Icon::Music},
    {C::eWordRecognition, -1, "Find words", Icon::Star},
    {C::eSentenceBuilding, -1, "Story time", Icon::Book},
    {C::eL2Vocabulary, -1, "New words", Icon::Globe},
    {C::eL2Exam, -1, "Word check", Icon::Yes},
    {C::eLessonTest, -1, "Read your book", Icon::Book},
};
constexpr Step kBucketStep{-1, -1, "Extra practice", Icon::Heart};

// Bucket mode overrides whatever the step and the mode say, and a place that fits no row is shown
// as extra practice too.
const Step& stepAt(const LessonPlace& place) {
    const auto* found = std::ranges::find_if(
        kSteps, [&](const Step& step) { return step.step == place.step() || step.mode == place.mode_int; });
    return place.isBucketMode || found == std::end(kSteps) ? kBucketStep : *found;
}

LessonStrip::Way wayThrough(const LessonPlace& place) {
    using Way = LessonStrip::Way;
    Way way;
    if (place.lesson > 2) {
        way.stops = PuxMain::getModeList();
        // A mode can stand in the list twice. The search runs from the back and stops at the first
        // hit only in book half 2. With the mode at 1 and 4, half 2 gives 4, and otherwise the
        // search goes on to 1. A mode that is not listed leaves 0.
        for (int i = std::ssize(way.stops) - 1; i >= 0; --i) {
            if (way.stops[i] != place.mode_int) continue;
            way.present = i;
            if (C::bookHalf == 2) break;
        }
        return way;
    }
    constexpr int kLastGroup = 8;
    for (const char step : place.sublessonModes) {
        // Past group 8 a workbook step becomes 0 like the other plain steps, and so gets the plain
        // green dot.
        const bool isWorkbook = step == LessonPlace::kWorkbook && place.sublesson <= kLastGroup;
        way.stops.push_back(isWorkbook ? C::eWorkbook : step == LessonPlace::kGameShow ? C::eStoryGameShow : 0);
    }
    // An index beyond the last step is held at the last one: index 5 of 4 steps gives 3.
    way.present = std::min<int>(place.sublessonModeIdx, way.stops.size() - 1);
    return way;
}

// Stops keep 22 away from both ends of the bar, so x runs from 407 to 603.
Vec2 onBar(float fraction) {
    return {lerp(kBar.x + 22, kBar.right() - 22, fraction), kBar.center().y};
}

// A single stop sits in the middle, which also avoids a division by zero. Index 1 of 3 gives 0.5,
// that is x = 505.
Vec2 stopOnBar(int index, size_t count) {
    return onBar(count == 1 ? 0.5f : static_cast<float>(index) / (count - 1));
}

void drawDot(Vec2 centre, float size, Color colour) {
    gui::fill(Rect::around(centre, Vec2(size)), colour, size / 2);
}

void drawLetters(const LessonPlace& place) {
    const std::string letters = place.letters();
    if (letters.empty()) return ui::text(kLessonText, Locale::Get("Build words"));
    for (size_t i = 0; i < letters.size(); ++i) {
        // Passed means that the letter's step comes before the present one: at index 2 the letters
        // at steps 0 and 1 are marked as right.
        const bool isPassed = static_cast<int>(place.sublessonModes.find(letters[i])) < place.sublessonModeIdx;
        ui::card({kLessonText.x + 6 + 80 * i, 870, 68, 76}, letters.substr(i, 1),
                 isPassed ? ui::Mark::Right : ui::Mark::Plain, 52);
    }
}

void drawBucket() {
    const BucketData* bucket = BucketData::getBucketByIndex();
    // The level counts from 0 and is shown from 1, so level 0 of 12 reads 1/12.
    const std::string position = fmt::format("{}/{}", PuxMain::GetBucketLevel() + 1, BucketData::getBucketListLength());
    ui::text({kLessonText.x, kLessonText.y, 64, kLessonText.height}, position, 28, ui::kPurple);
    // The break after the colon puts the two parts of a name on separate lines in the narrow room.
    // Without a bucket the text stays empty.
    ui::text({kLessonText.x + 68, kLessonText.y, 176, kLessonText.height},
             bucket ? text::replace(Locale::Get(bucket->name), ":", ":\n") : "", 24);
}

void drawBook(const LessonPlace& place, const TexturePtr& cover) {
    if (place.bookTitle.empty()) return;
    gui::pictureFitted({kLessonText.x, 862, 72, 90}, cover);
    ui::text({kLessonText.x + 80, kLessonText.y, 166, kLessonText.height}, place.bookTitle, 28, ui::kInk,
             Anchor::MiddleLeft);
}

} // namespace

std::string stepTitle(const LessonPlace& place) {
    return stepAt(place).title;
}

Icon stepIcon(const LessonPlace& place) {
    return stepAt(place).icon;
}

void drawProgressBar(Rect bar) {
    gui::fill(bar, ui::kWood, bar.height / 2);
    // The inner radius is smaller by the same 4 as the inset, which keeps the rim equally wide
    // around the rounded ends.
    gui::fill(bar.inset(4), ui::kInk, bar.height / 2 - 4);
}

void drawMarker(Vec2 foot, bool highlighted) {
    const Vec2 size = Vec2(36, 52) * (highlighted ? 1.3f : 1.f);
    // The centre lies half the height above the foot, so a highlighted marker grows from 52 to
    // 67.6 upwards and its foot stays on the stop.
    const Rect rect = Rect::around({foot.x, foot.y - size.y / 2}, size);
    static const AB::Picture kMarker("menu_pux");
    if (highlighted) ui::glow(rect.scaled(1.8f));
    gui::picture(rect, kMarker.get());
}

TexturePtr bookCover(int lesson) {
    // A lesson's story folder, once known, stays the same.
    static std::map<int, AB::Picture> covers;
    auto cover = covers.find(lesson);
    if (cover == covers.end()) {
        const std::string story = StoryFolders::storyOfLesson(lesson);
        AB::Picture picture("viru/" + story + "/rewardbook_cover");
        // Nothing is stored while the story is unknown, so the next call asks again and can still
        // find the folder.
        if (story.empty()) return picture.get();
        cover = covers.emplace(lesson, std::move(picture)).first;
    }
    return cover->second.get();
}

void LessonStrip::draw(const LessonPlace& place) {
    static const AB::Picture kGround("gfx/lesson_progress_bg");
    // The book's title and the lesson's letters are read here.
    Subtitle::keepClear(kStrip);
    // With a book, the strip changes only with these.
    const bool hasBook = !place.isBucketMode && place.sublesson < 0;
    // Both textures are fetched before the comparison, because a changed texture alone must cause
    // a new drawing.
    const TexturePtr ground = kGround.get();
    const TexturePtr cover = hasBook && !place.bookTitle.empty() ? bookCover(place.lesson) : nullptr;
    const bool same = hasBook && ground == mStripShown.ground && cover == mStripShown.cover &&
                      place.lesson == mStripShown.lesson && place.bookTitle == mStripShown.title &&
                      assets::generation() == mStripShown.content;
    if (mStripDrawn.replays(same)) return;
    gui::picture(kStrip, ground);
    ui::banner(kLessonBadge, "");
    ui::heading(kLessonBadge.inset(8), std::to_string(place.lesson), 42);
    if (place.isBucketMode)
        drawBucket();
    else if (place.sublesson >= 0)
        drawLetters(place);
    else
        drawBook(place, cover);
    // Only the strip with a book is kept. For letters and buckets `same` is false from the start,
    // so values that it does not compare, such as the step index, still show at once.
    if (!hasBook) return;
    mStripShown = {ground, cover, place.lesson, place.bookTitle, assets::generation()};
    mStripDrawn.keep();
}

LessonStrip::Tap LessonStrip::DrawModeSelection(const LessonPlace& place) {
    const Way way = wayThrough(place);
    // Needed even when the kept drawing is replayed, since the touch below is judged against the
    // marker's x.
    const Vec2 marker = stopOnBar(way.present, way.stops.size());
    const bool hasBar = place.lesson > 2 || place.sublesson >= 0;
    const bool highlighted = place.lesson > 2 && Time::now() < mHighlightUntil;
    // The way changes only with these, and with the content that its pictures come from.
    const bool same = way.stops == mShown.stops && way.present == mShown.present && hasBar == mShown.hasBar &&
                      highlighted == mShown.highlighted && assets::generation() == mShown.content;
    if (!mWayDrawn.replays(same)) {
        drawWay(way, hasBar, highlighted);
        mShown = {way.stops, way.present, hasBar, highlighted, assets::generation()};
        mWayDrawn.keep();
    }
    // One button covers the whole way. It stands outside the kept drawing, and a touch exactly at
    // the marker's x counts as ahead.
    if (!gui::button(kWayButton, "progress")) return Tap::None;
    return gui::pointer().x < marker.x ? Tap::Behind : Tap::Ahead;
}

void LessonStrip::drawWay(const Way& way, bool hasBar, bool highlighted) {
    const Vec2 marker = stopOnBar(way.present, way.stops.size());
    if (hasBar) drawProgressBar(kBar);
    for (int i = 0; i < std::ssize(way.stops); ++i) {
        const int mode = way.stops[i];
        const Vec2 centre = stopOnBar(i, way.stops.size());
        // Up to 10 stops get the full size of 18; with 20 stops the dots shrink to 9 so that they
        // stay apart.
        const float size = std::min(18.f, 180.f / way.stops.size());
        if (mode == C::eSentenceBuilding)
            ui::icon(Rect::around(centre, Vec2(size + 5)), Icon::Book, kWhite);
        else
            drawDot(centre, size,
                    mode == C::eStoryGameShow ? ui::kAgain
                    : mode == C::eWorkbook    ? ui::kSun
                                              : ui::kGrass);
    }
    // Without stops there is no present step to stand on, so the marker is left out.
    if (!way.stops.empty()) drawMarker({marker.x, kBar.y + 8}, highlighted);
}

std::optional<int> LessonStrip::DrawBucketModeSelection() {
    constexpr int kSmallDots = 24;
    drawProgressBar(kBar);
    for (int i = 0; i < kSmallDots; ++i) drawDot(stopOnBar(i, kSmallDots), 3, ui::kSky);

    // The bucket is only looked at when there is a current game; otherwise the count is 0 and the
    // loop below draws no dots.
    const size_t games = BucketData::currentGame() ? BucketData::getBucketByIndex()->games.size() : 0;
    std::optional<int> touched;
    for (int i = 0; i < static_cast<int>(games); ++i) {
        drawDot(stopOnBar(i, games), std::min(18.f, 180.f / games), ui::kGrass);
        // The touch area is larger than the dot but shares the bar's width: 3 games get the full
        // 64 each, 6 games get 40.
        const Vec2 reach{std::min(64.f, kBar.width / games), 64};
        if (gui::button(Rect::around(stopOnBar(i, games), reach), fmt::format("step {}", i + 1))) touched = i;
    }
    // With no games the marker stands at the right end, and the game's number is not asked for.
    drawMarker({(games == 0 ? onBar(1) : stopOnBar(BucketData::getGame(), games)).x, kBar.y + 8}, false);
    return touched;
}

void LessonStrip::highlight() {
    // A further call while it is lit starts the 0.6 s afresh. DrawModeSelection() shows it only in
    // lessons above 2.
    mHighlightUntil = Time::now() + kHighlightSeconds;
}

} // namespace blorvy::hub
