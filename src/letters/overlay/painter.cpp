/*
 * Paints one letter by stepping through the targets of its strokes. PaintLetter() runs once a step
 * and lets either the clock or the finger call SetNextTarget(), which alone moves the stroke and
 * target indices on. draw() derives the whole picture from those indices and the brush, so nothing
 * painted is stored. A stroke's end asks for a lift before the next begins, and after the last
 * stroke one more call finishes the letter.
 */
#include "letters/overlay/painter.h"

#include "coach/coach.h"
#include "coach/subtitle.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "letters/overlay/overlay.h"
#include "letters/strokes/tracing.h"

#include <fmt/core.h>

namespace blorvy::letters {
namespace {

constexpr float kBrushSize = 90, kMarkerSize = 33;
constexpr Color kMarkerColor{1, 0.68f, 0, 1};
constexpr float kSecondsBeforeHelp = 20, kSecondsPerTarget = 0.2f;

// How near the finger must come to a target.
constexpr float kReach = 2 * LetterSetup::mTresh, kBrushReach = 1.6f * LetterSetup::mTresh;
/// A later stroke is not begun by a finger that only passes by; one that comes down on its dot may be a little further
/// off.
constexpr float kStartReach = 0.4f * LetterSetup::mTresh, kTouchDownReach = kMarkerSize / 2;

} // namespace

Color paintColorOf(const std::string& letter) {
    return Common::IsWovel(letter) ? Color::hex(0xFF1900) : Color::hex(0x0097FF);
}

// A letter without strokes counts as finished at once, loads no pictures and draws nothing.
// mFinished reads mStrokes, so mStrokes has to stay declared before it.
Painter::Painter(const std::string& letter, bool capital)
    : mLetter(letter), mCapital(capital), mStrokes(IATools::SetupIA(letter, capital ? "capital" : "lowercase").strokes),
      mFinished(mStrokes.empty()) {
    if (mFinished) return;
    mLetterMask = AB::Load<Texture>("Interactive/mask/lettermask_" + letter + (capital ? "" : "_lowercase"));
    // File names count strokes from 1 and the list from 0: the first stroke of "b" is
    // letters/_centerline_b_1, held at index 0.
    for (size_t stroke = 1; stroke <= mStrokes.size(); ++stroke)
        mArrowList.push_back(
            AB::Load<Texture>(fmt::format("{}/_centerline_{}_{}", capital ? "uppercase" : "letters", letter, stroke)));
}

// The brush is found anew in each step. A finger already down when the letter appeared does not
// paint, since inTouch needs a press seen here. paintsByItself() stands first in the test because
// it also runs the help clock.
void Painter::PaintLetter() {
    mBrush.reset();
    if (mFinished) return;
    if (input::pressed()) inTouch = true;
    if (!paintsByItself() && inTouch && !oneStroke) followFinger();
    if (!input::held()) inTouch = oneStroke = false;
}

bool Painter::paintsByItself() {
    if (Coach::isBusy()) return autoPaintGo;
    if (inTouch && !autoPaintGo) autoPaintTime = 0;
    autoPaintTime += Time::delta();
    if (!autoPaintGo && autoPaintTime > (mCapital ? 0 : kSecondsBeforeHelp)) {
        autoPaintGo = true;
        autoPaintTime = 0;
    }
    if (autoPaintGo && autoPaintTime >= kSecondsPerTarget) {
        autoPaintTime = 0;
        SetNextTarget();
    }
    return autoPaintGo;
}

void Painter::followFinger() {
    // After the last stroke its last target has to be reached once more.
    const auto& stroke = allStrokesDone() ? mStrokes.back() : mStrokes[mDrawPartIndex];
    const size_t index = allStrokesDone() ? stroke.size() - 1 : mDrawPointIndex;
    const Vec2 target = stroke[index];
    Vec2 finger = input::position();
    // Near the way from the previous target the finger is moved onto it, and the reach test below
    // uses that place. A stroke's first target has no such way, so no brush shows there.
    if (index > 0 && glm::distance(finger, target) <= kBrushReach) {
        const Line way{stroke[index - 1], target};
        mBrush = finger = way.at(way.GetTime(finger).value_or(0));
    }
    const bool startsLaterStroke = mDrawPartIndex > 0 && mDrawPointIndex == 0 && !allStrokesDone();
    const float reach = !startsLaterStroke ? kReach : input::pressed() ? kTouchDownReach : kStartReach;
    if (glm::distance(finger, target) < reach) SetNextTarget();
}

void Painter::SetNextTarget() {
    if (!Common::IsSFXPlay()) Common::PlaySFX("paint");
    // With three targets the index goes 0, 1, 2 and then back to 0 in the next stroke. oneStroke
    // stays false after the last stroke, so the same touch can finish the letter.
    if (allStrokesDone()) {
        mFinished = true;
    } else if (++mDrawPointIndex == mStrokes[mDrawPartIndex].size()) {
        mDrawPointIndex = 0;
        ++mDrawPartIndex;
        oneStroke = !allStrokesDone();
    }
}

void Painter::DrawCircle(Vec2 point, float size, Color color) const {
    gui::picture(Rect::around(point, Vec2(size)), AB::Load<Texture>("Interactive/CirclePic"), color);
}

// The corners start at opposite ends of the screen, so the first point replaces both. Points from
// x = 100 to 300 give 55 to 345, with half a brush added on either side.
Rect Painter::letterArea() const {
    Vec2 low(kScreenWidth, kScreenHeight), high(0);
    for (const letterInfo::Stroke& stroke : mStrokes)
        for (const Vec2 point : stroke) {
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
    if (mStrokes.empty()) return {};
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y}.inset(-kBrushSize / 2);
}

// The order matters: the sheet goes over the dots, so paint shows only through the cut letter, and
// the arrow goes on top.
void Painter::draw() const {
    if (mStrokes.empty()) return;
    Subtitle::keepClear(letterArea());
    const Rect area = IA::area();
    gui::picture({area.x, area.y, area.width, area.height * 0.95f}, AB::Load<Texture>("Interactive/bg_cover"));

    const bool isTight = mLetter == "e" || mLetter == "s" || mLetter == "j";
    const float dotSize = kBrushSize * (mLetter == "q" ? 0.96f : isTight ? 0.82f : 0.86f);
    const Color paint = paintColorOf(mLetter);
    for (size_t part = 0; part < mStrokes.size() && part <= mDrawPartIndex; ++part) {
        // The newest target is left to the brush.
        const size_t painted = part < mDrawPartIndex ? mStrokes[part].size() : std::max<size_t>(mDrawPointIndex, 1) - 1;
        // With index 4 three dots are drawn, with 0 or 1 none; max() keeps the unsigned index from
        // wrapping below 0.
        for (size_t i = 0; i < painted; ++i) DrawCircle(mStrokes[part][i], dotSize, paint);
    }
    if (mBrush) DrawCircle(*mBrush, kBrushSize * 0.7f, paint);
    if (!allStrokesDone()) {
        const auto& stroke = mStrokes[mDrawPartIndex];
        // Marks where the stroke begins until that target is reached, and then where it ends.
        DrawCircle(mDrawPointIndex == 0 ? stroke.front() : stroke.back(), kMarkerSize, kMarkerColor);
    }
    gui::picture(area, mLetterMask);
    if (!allStrokesDone()) gui::picture(area, mArrowList[mDrawPartIndex]);
}

} // namespace blorvy::letters
