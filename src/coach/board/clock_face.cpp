#include "coach/board/clock_face.h"

#include "engine/clock.h"
#include "engine/gui.h"
#include "foundation/assets.h"

#include <fmt/core.h>

namespace blorvy::board {
namespace {

constexpr int kFullFace = 90;

TexturePtr face(int index) {
    return AB::Load<Texture>("scoreboard/clock/clock_" + std::to_string(index));
}

/// The seconds that the clock reads.
int wholeSeconds(float seconds) {
    return static_cast<int>(std::max(seconds, 0.f));
}

} // namespace

std::string clockText(float seconds) {
    const int whole = wholeSeconds(seconds);
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

void ClockFace::draw(const Layout& layout, float seconds, float limit, float textScale) {
    const Rect area = layout.countdown();
    const Rect dial = Rect::around(area.center(), Vec2(area.width));
    Shown shown{.dial = dial, .textScale = textScale};
    if (flashTimer > 0) {
        flashTimer -= Time::delta();
        shown.alpha = (std::sin(2 * flashTimer) + 1) / 2;
        seconds = flashTimer >= 5 ? 150 : 0;
    } else {
        shown.face = limit > 0 ? static_cast<int>(clamp01(seconds / limit) * kFullFace) : 0;
    }
    shown.seconds = wholeSeconds(seconds);
    if (mKept.replays(shown == mShown)) return;
    mShown = shown;

    if (shown.face < 0) {
        gui::picture(dial, face(0));
        gui::picture(dial, face(kFullFace), kWhite.withAlpha(shown.alpha));
    } else {
        gui::picture(dial, face(shown.face));
        // Looked up now, the face after it is read on another thread before it shows: read by the frame that showed
        // it, each took 0.6-1.3 ms of the frame's thread every 100 frames of a 150-second clock, in every game with a
        // board, and the dog run's heavy frames among other figures, which were near the budget, went over with it.
        mNext = shown.face > 0 ? face(shown.face - 1) : nullptr;
    }
    gui::label(dial, clockText(seconds),
               {.size = 27 * textScale, .color = {1, 0.5f, 0, 1}, .anchor = Anchor::MiddleCenter, .bold = true});
    mKept.keep();
}

void ClockFace::drawArrow(const Layout& layout) {
    if (arrowTime <= 0) return;
    arrowTime -= Time::delta();
    const Rect area = layout.countdown();
    gui::picture({area.center().x - 40, area.bottom() + 40 + 25 * std::sin(3 * Time::now()), 80, 100},
                 AB::Load<Texture>("arrowup_n"));
}

} // namespace blorvy::board
