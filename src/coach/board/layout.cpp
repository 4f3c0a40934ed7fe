/*
 * Works out where the board and its areas lie on the screen, and draws coloured letters for the
 * board's parts. Areas are fractions of board(), so they slide and scale with it. slide() moves
 * the hiding on by one step, and board() turns that into a height through glide(); the free
 * functions keep no state of their own.
 */
#include "coach/board/layout.h"

#include "coach/letter_table.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "foundation/palette.h"

namespace blorvy::board {
namespace {

constexpr float HideDuration = 8;
constexpr float kPulseSeconds = 3;
/// At this size the font's letters fill the widths of the letter table.
constexpr float kEm = 78;

} // namespace

Rect Layout::board() const {
    const float side = std::min(kScreenWidth, kScreenHeight), width = scale * side;
    const float height = scale * aspect * side * (wordWedgeMode ? 1.2f : 1);
    return {std::floor(kScreenWidth / 2) - width / 2, mAutoHide ? -glide(mHidden) * height : 0, width, height};
}

Rect Layout::area(Rect fractions) const {
    const Rect whole = board();
    return {lerp(whole.x, whole.right(), fractions.x), lerp(whole.y, whole.bottom(), fractions.y),
            fractions.width * whole.width, fractions.height * whole.height};
}

void Layout::slide(bool autoHide) {
    mAutoHide = autoHide;
    // Without Unhide() the goal is 1, away. Back at 0 the flag is cleared, so the next step starts
    // hiding again; the full way takes 8 seconds.
    mHidden = moveTowards(mHidden, mComingBack ? 0.f : 1.f, Time::delta() / HideDuration);
    if (mHidden == 0) mComingBack = false;
}

bool isLetterMode(const std::string& mode) {
    return mode == "capital" || mode == "lowercase" || mode == "phoneme";
}

std::string currentMode() {
    return Curriculum::The ? Curriculum::The->Mode : "";
}

void drawLetter(char letter, Vec2 center, float scale, Color color) {
    if (color.a <= 0 || letter == ' ') return;
    // Yellow needs a rim to be seen on paper.
    const bool pale = color.r > 0.9f && color.g > 0.9f;
    const float size = kEm * scale;
    const gui::Scope scope;
    gui::setColor(kWhite.withAlpha(color.a));
    gui::label(Rect::around(center, Vec2(2 * size)), std::string(1, letter),
               {.size = size,
                .color = color.withAlpha(1),
                .anchor = Anchor::MiddleCenter,
                .bold = true,
                .outline = pale ? size / 24 : 0,
                .outlineColor = ui::kInk});
}

void drawLetters(const std::string& letters, Vec2 center, float scale, float alpha) {
    float x = center.x;
    // Half of each width is taken off first, which gives the left edge of the centred text.
    for (char letter : letters) x -= GetLetterWidth(letter) * FontK * scale / 2;
    for (char letter : letters) {
        const float width = GetLetterWidth(letter) * FontK * scale;
        drawLetter(letter, {x + width / 2, center.y}, scale, GetLetterColor(letter).withAlpha(alpha));
        x += width;
    }
}

float pulse(bool& running, float startTime, float least) {
    const float t = (Time::now() - startTime) / kPulseSeconds;
    if (t > 1) running = false;
    if (!running) return 1;
    // The root makes the waves longer: the first takes 0.04 s, the last 0.63 s. The cosine ends on
    // 1, so clearing `running` causes no jump.
    return lerp(least, 1.f, 0.5f + 0.5f * std::cos(18 * kPi * std::sqrt(clamp01(t))));
}

float glide(float t) {
    // Halfway in time this gives 0.40, at 0.8 already 0.985.
    return 1 - std::pow(1 - std::pow(clamp01(t), 4.f), 8.f);
}

} // namespace blorvy::board
