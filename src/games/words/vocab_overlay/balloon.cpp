/*
 * Moves, draws and voices one balloon. Its pivot climbs until it meets a ceiling, where Bump
 * throws it back with half its speed; the first bump makes it ready for taps. Release lifts the
 * ceiling above the screen, so the same movement carries the balloon away. Popping is kept apart
 * from that state, in pluckTime, so a balloon can fly off and show its puff together.
 */
#include "games/words/vocab_overlay/balloon.h"

#include "coach/coach.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "games/words/vocab_overlay/design_space.h"

#include <fmt/core.h>

namespace blorvy::vocab {
namespace {

constexpr float kRowTops[] = {210, 346, 480};
constexpr float kWidth = GetX(150), kHeight = Baloon::kHeight, kPivotDepth = 70;
/// Released balloons hurry off, out of the way of the word on the board.
constexpr float kReleasedSpeedUp = 3;
/// On their way they fade from the top row's height, and are gone before a swaying one could reach the reward clock,
/// which stands at 15 to 65.
constexpr float kFadeFrom = kRowTops[0], kGoneAt = 110;
constexpr float PLUCK_DURATION = 0.6f;

constexpr Color kColors[] = {Color::hex(0xFFEFB0), Color::hex(0xFFFFFF), Color::hex(0xFFD3E6)};
constexpr const char* kNames[] = {"picture", "printed", "translated"};

// A null result is a valid answer: the printed face has no texture, and drawFace and sayWord fall
// back when a translation is not found.
TexturePtr faceOf(const std::string& word, Baloon::Face face) {
    if (face == Baloon::Face::Picture) return Common::getWordTexture(word, true);
    if (face == Baloon::Face::Printed) return nullptr;
    // The choice makes a temporary string, which the const reference keeps alive to the end of the
    // function.
    const std::string& language = LocaleSettings::ORIGINAL_LANGUAGE == "kr" ? "kr" : LocaleSettings::LANGUAGE;
    return assets::findTexture(fmt::format("gfx_{}/words/word_{}.picture", language, word));
}

} // namespace

// The texture is looked up with the member word, which is declared earlier and so already holds
// the moved text.
Baloon::Baloon(std::string text, Face face, int place, int puzzlePiece)
    : word(std::move(text)), type(face), piece(puzzlePiece), wordTexture(faceOf(word, face)),
      ceiling(kRowTops[GetRow(place)]), inertia(Random::range(8.f, 13.f)) {
    // Place 4 is row 1, column 1: its ceiling is 346, it will rest with its pivot at 416, and it
    // starts 500 to 510 lower, at 916 to 926.
    mPivot = {GetX(190 + 130 * GetCol(place)), ceiling + Random::range(500.f, 510.f) + kPivotDepth};
}

void Baloon::update() {
    const float dt = Time::delta();
    if (dt == 0) return;
    if (pluckTime) *pluckTime += dt;
    inertia *= frames::damping(0.998f);
    rot += inertia * dt;
    // Up is negative. The push grows from 0 to -1 in two seconds, which gives 150 units a second,
    // or 450 once released.
    pushy = std::max(pushy - 0.5f * dt, -1.f);
    mPivot.y += 150 * dt * pushy * (state == State::Released ? kReleasedSpeedUp : 1);
    if (mPivot.y < ceiling + kPivotDepth) Bump();
}

// A balloon that arrives with a push of -1 leaves with 0.5, sinks for a second while the push
// turns, and rises again to a weaker bump.
void Baloon::Bump() {
    pushy *= -0.5f;
    inertia *= -0.5f;
    mPivot.y = ceiling + kPivotDepth;
    if (state == State::Rising) state = State::AtRow;
}

void Baloon::Release() {
    state = State::Released;
    selected = false;
    // At -310 the ceiling is out of sight, so the balloon is not stopped on its way out. The full
    // push at once spares it the slow start.
    ceiling = -2 * kHeight;
    pushy = -1;
}

void Baloon::Pluck() {
    // Having a value at all marks the balloon as popped; the value is the age of the puff.
    pluckTime = 0;
    Common::PlaySFX("effects/balloon_pop_01");
}

void Baloon::sayWord() const {
    if (!Coach::The) return;
    if (Coach::The->IsTalking()) Coach::The->Stop();
    // The translated voice goes with the translated picture. Without that picture the balloon
    // shows the plain word, and says it as the other faces do.
    if (type == Face::HomeLanguage && wordTexture)
        Coach::The->SayVocab("coachwords/cwords_" + word, true);
    else
        Coach::The->Say("quovwords/Mwords_" + word, false);
}

void Baloon::drawFace() const {
    const Vec2 middle = mPivot - Vec2(0, 4);
    if (wordTexture)
        gui::pictureFitted(Rect::around(middle, {type == Face::Picture ? 84 : 114, 84}), wordTexture);
    else if (type == Face::Picture)
        ui::icon(Rect::around(middle, {60, 60}), ui::Icon::Speaker, ui::kPurple);
    else
        gui::label(Rect::around(middle, {104, 70}), word,
                   {.size = 48, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true});
}

bool Baloon::isGone() const {
    return pluckTime || (state == State::Released && mPivot.y - kPivotDepth <= kGoneAt) || mPivot.y <= -kHeight;
}

bool Baloon::Draw() const {
    if (mPivot.y <= -kHeight) return false;
    const Rect rect{mPivot.x - kWidth / 2, mPivot.y - kPivotDepth, kWidth, kHeight};
    // The fade follows the top edge: at 210 the balloon is solid, at 160 half clear, at 110 gone.
    const float alpha = state == State::Released ? clamp01((rect.y - kGoneAt) / (kFadeFrom - kGoneAt)) : 1;
    // A popped balloon goes on, because its puff must still be drawn.
    if (alpha <= 0 && !pluckTime) return false;
    {
        // The tilt and the fade are kept to this block; the puff and the tap area below use the
        // upright rectangle.
        const gui::Scope tilt;
        gui::setColor(gui::color() * kWhite.withAlpha(alpha));
        // The swing dies down to a sway, so that the word comes to stand upright.
        const float swing = 30 * std::sin(rot) * clamp01(std::abs(inertia) / 12);
        // The piece number shifts the phase, so that neighbours do not sway in step.
        gui::rotateAround(swing + 3 * std::sin(1.3f * Time::now() + piece), mPivot);
        gui::picture(rect, assets::texture("vocab/balloon"), kColors[static_cast<int>(type)]);
        if (!pluckTime) drawFace();
        if (selected) gui::picture(rect, assets::texture("vocab/balloon_chosen"));
    }
    if (pluckTime && *pluckTime < PLUCK_DURATION) {
        // Halfway through, the puff is 195 wide and still has an alpha of 0.75.
        const float t = *pluckTime / PLUCK_DURATION;
        gui::picture(Rect::around(mPivot, Vec2(130 + 130 * t)), assets::texture("vocab/puff"),
                     kWhite.withAlpha(1 - t * t));
    }
    return state == State::AtRow &&
           gui::button(rect.inset(9, 9), fmt::format("balloon {} {}", kNames[static_cast<int>(type)], word));
}

} // namespace blorvy::vocab
