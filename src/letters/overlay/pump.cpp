/*
 * Blows a letter up touch by touch until it bursts, then lets the pieces fly. PumpLetter() moves
 * the clocks and the state on, from Wait to Pumping and back until inflate() passes the largest
 * scale, then through Boom to AfterBoom. draw() only reads that state, so pump, letter and burst
 * follow from the clocks, the scale and the list of pieces. The overlay calls PumpLetter() until
 * isFinished(), one second into AfterBoom.
 */
#include "letters/overlay/pump.h"

#include "coach/coach.h"
#include "engine/clock.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "letters/overlay/overlay.h"
#include "letters/overlay/painter.h"

namespace blorvy::letters {
namespace {

constexpr float kScaleAtStart = 1.2f, kScaleAtBurst = 1.75f;
constexpr float kGraceSeconds = 3, kStrokeSeconds = kPi / 6, kBoomSeconds = kPi / 6;
constexpr int kFragments = 25;
// These are the paths that the drawing below asks for; a picture added there but not here would
// not be looked up ahead.
constexpr const char* kPictures[] = {"Interactive/bg_pump",
                                     "Interactive/pump_neck",
                                     "Interactive/pump_mid",
                                     "Interactive/pump_swipe",
                                     "Interactive/pump_base",
                                     "pump_arrow",
                                     "boom",
                                     "boom_particle"};

/// At its own size, with `wider` added; gives where it is.
Rect drawPart(const char* path, float x, float y, float wider = 0) {
    // A picture that is missing gives an empty rectangle, which also takes away the place of
    // whatever is laid out from it.
    const TexturePtr picture = AB::Load<Texture>(path);
    const Rect rect = picture ? Rect(x, y, picture->width() + wider, picture->height()) : Rect();
    gui::picture(rect, picture);
    return rect;
}

} // namespace

Pump::Pump(std::string shown, std::string sound, const LetterSetup& setup)
    : mShown(std::move(shown)), mSound(std::move(sound)), mPipeOffset(setup.mPipeOffset),
      mPipeOffset2(setup.mPipeOffset2), mPumpScale(kScaleAtStart) {}

std::vector<TexturePtr> Pump::pictures() {
    std::vector<TexturePtr> found;
    for (const char* path : kPictures)
        if (TexturePtr picture = AB::Load<Texture>(path)) found.push_back(std::move(picture));
    return found;
}

// Starts the state's clock anew, so states should be changed through here; the lengths of stroke,
// boom and ending are measured on mStateTime.
void Pump::enter(State state) {
    mPumpState = state;
    mStateTime = 0;
}

// Touches count only in Wait and from three seconds after the pump was made, so a touch during a
// stroke is ignored. A new stroke already inflates in the step that begins it. The pieces move in
// any state, which lets them fly on after the boom.
void Pump::PumpLetter() {
    for (float* clock : {&mAge, &mStateTime, &mSinceStroke}) *clock += Time::delta();
    if (mPumpState == State::Wait && mAge >= kGraceSeconds && Common::IsPossibleSelection()) beginStroke();
    if (mPumpState == State::Pumping) inflate();
    if (mPumpState == State::Boom && mStateTime >= kBoomSeconds) enter(State::AfterBoom);
    for (Fragile& piece : mFragiles) {
        piece.mPos += piece.mDir * frames::increment(1);
        piece.mSize += Time::delta();
        piece.mAlpha = std::max(0.f, piece.mAlpha - Time::delta());
    }
}

// Cuts short what the coach is saying, so that the letter's sound comes with the touch. The stroke
// itself is set up first and works without a coach.
void Pump::beginStroke() {
    enter(State::Pumping);
    mSinceStroke = 0;
    if (!Coach::The) return;
    if (Coach::The->IsTalking()) Coach::The->Stop();
    if (!mSound.empty()) Coach::The->Say("lettersounds/c_" + mSound);
}

// The scale grows by 0.55 * 0.25 = 0.1375 a second, about 0.072 in a stroke of 0.52 seconds. The
// way from 1.2 to 1.75 takes four seconds of pumping, so seven strokes fall short and the eighth
// bursts the letter.
void Pump::inflate() {
    mPumpScale += Time::delta() * (kScaleAtBurst - kScaleAtStart) * 0.25f;
    if (mPumpScale <= kScaleAtBurst) {
        if (mStateTime >= kStrokeSeconds) enter(State::Wait);
        return;
    }
    enter(State::Boom);
    Common::PlaySFX("LSFX6");
    const auto half = [] { return Common::rnd(100) / 200.f + 0.5f; };
    const auto speed = [] {
        // The factor lies between -1 and 1, so the pieces fly both ways along each axis, some of
        // them slowly.
        const float way = 1 - Common::rnd(100) / 50.f;
        return way * (Common::rnd(5) + 8);
    };
    for (int i = 0; i < kFragments; ++i)
        mFragiles.push_back({kScreen.center(), Vec2{speed(), speed()}, half(), half()});
}

void Pump::draw() const {
    const Rect area = IA::area();
    gui::picture(area, AB::Load<Texture>("Interactive/bg_pump"));

    // A sound with a second pipe gets two necks, and the middle part is widened by their distance:
    // offsets of 100 and 200 give 135 and 270, so 135 is added. Without one both necks fall on the
    // same place and nothing is added.
    const float top = area.y + mPipeOffset.y, neck = mPipeOffset.x * 1.35f;
    const float lastNeck = mPipeOffset2.x > 0 ? mPipeOffset2.x * 1.35f : neck;
    drawPart("Interactive/pump_neck", area.x + neck, top + 339);
    drawPart("Interactive/pump_neck", area.x + lastNeck, top + 339);
    drawPart("Interactive/pump_mid", area.x + std::min(neck + 110, 425.f), top + 493, lastNeck - neck);
    const bool whole = mPumpState == State::Wait || mPumpState == State::Pumping;
    if (whole) drawLetter(top + 345);

    // One push down by 35 and back up takes pi / 4 seconds, longer than the stroke, and so has its
    // own clock. That clock starts at 1000, which keeps the handle at rest before the first touch.
    const float pushed = mSinceStroke < kPi / 4 ? 35 * std::sin(4 * mSinceStroke) : 0;
    const Rect handle =
        drawPart("Interactive/pump_swipe", area.x + std::min(lastNeck + 175, 480.f), top + 382 + pushed);
    drawPart("Interactive/pump_base", area.x + std::min(lastNeck + 117, 422.f), top + 439);
    // The arrow takes the handle's size and bobs between 100 and 150 above it while the letter is
    // whole.
    if (whole) gui::picture(handle.moved(0, -125 - 25 * std::sin(3 * mAge)), AB::Load<Texture>("pump_arrow"));
    if (!whole) drawBurst();
}

void Pump::drawLetter(float baseline) const {
    // Printed once at its fullest and scaled, so that it stays sharp and in its own proportions.
    constexpr float kFullSize = 430;
    const Rect area = IA::area();
    // A wide spelling is made smaller to fit 92% of the area: with an area 499.2 wide, a width of
    // 600 at full size gives about 329 instead of 430.
    const float size = kFullSize * std::min(1.f, area.width * 0.92f / font::width(mShown, kFullSize, true));
    const gui::Scope scope;
    // Scaled about the baseline, so the letter stays seated on the pipe and grows upwards and
    // sideways from it.
    gui::scaleAround(Vec2(mPumpScale / kScaleAtBurst), {area.center().x, baseline});
    gui::label({area.x, baseline - size * font::kBaseline, area.width, size * font::kLineHeight}, mShown,
               {.size = size,
                .color = paintColorOf(mShown),
                .anchor = Anchor::UpperCenter,
                .bold = true,
                .outline = 7,
                .outlineColor = ui::kInk});
}

void Pump::drawBurst() const {
    // The sine runs through half a wave while Boom lasts: the picture swells to 1.54 times its
    // size and is back at 1 as the state ends. The 6 therefore belongs to kBoomSeconds.
    if (const TexturePtr boom = AB::Load<Texture>("boom"); boom && mPumpState == State::Boom)
        gui::picture(Rect::around(kScreen.center(), boom->size() * (1 + 0.54f * std::sin(6 * mStateTime))), boom);
    const TexturePtr fragment = AB::Load<Texture>("boom_particle");
    const Color colors[] = {paintColorOf(mShown), ui::kSun, ui::kPink, ui::kPurple};
    for (size_t i = 0; fragment && i < mFragiles.size(); ++i)
        gui::picture(Rect::around(mFragiles[i].mPos, fragment->size() * mFragiles[i].mSize), fragment,
                     colors[i % std::size(colors)].withAlpha(mFragiles[i].mAlpha));
}

} // namespace blorvy::letters
