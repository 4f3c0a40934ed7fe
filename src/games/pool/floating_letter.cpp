/*
 * Animates one board of the pool through its life: it rises, floats, and then either sinks or
 * flies to the score board and destroys itself. `begin` stamps the time and position from which
 * sinking and flying are computed, so those motions do not depend on the length of a step. Size
 * and place are written from a stored home and base scale, not added up from step to step. Leaving
 * also clears the tag by which the diver recognises a board that can be tapped.
 */
#include "games/pool/floating_letter.h"

#include "coach/score_board.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "foundation/geometry.h"

#include <utility>

namespace blorvy {
namespace {

constexpr float kRiseSeconds = 2, kPopUpSeconds = 0.7f, kRiseDepth = 1.2f;
constexpr float kSinkSeconds = 1;
constexpr float kFlightSeconds = 1, kFlightFadeStart = 0.75f, kFlightFadeSeconds = 1, kArrivalSize = 0.25f;
constexpr float kFlashSeconds = 1;
constexpr float kTiltDegrees = 3.5f, kBobHeight = 0.035f;
/// A single capital is the tallest thing a board shows, so it is drawn smaller. The pool makes its boards for the other
/// size.
constexpr float kCapitalSize = 0.5f, kOtherSize = 0.75f;

} // namespace

const char* FloatingLetter::stateName(State state) {
    switch (state) {
    case State::SwimUp: return "swimup";
    case State::Floating: return "floating";
    case State::FadeOut: return "fadeout";
    case State::FlyingUp: return "flyingup";
    case State::FlyingUpEnd: return "flyingupend";
    }
    return "?";
}

void FloatingLetter::onCreate() {
    node().tag = "letter";
    FreqX = static_cast<float>(Random::range(1, 3));
    FreqY = static_cast<float>(Random::range(1, 3));
    mHome = node().localPosition;
    // The node comes scaled for ordinary text, so a single capital shrinks it to 0.5 / 0.75, two
    // thirds.
    BaseScale = node().localScale * (sizeFor(LetterSet) / kOtherSize);
    begin(State::SwimUp);
    // Run at once, so that the board is not seen at full size and height before its first update.
    // It needs the home, the scale and the start time set above.
    rise();
}

float FloatingLetter::sizeFor(const std::string& text) {
    return text.size() == 1 && U::IsCapital(text) ? kCapitalSize : kOtherSize;
}

void FloatingLetter::begin(State state) {
    mState = state;
    StartTime = Time::now();
    mStartPosition = node().localPosition;
}

void FloatingLetter::untag() {
    node().tag.clear();
}

void FloatingLetter::sink() {
    if (!isAfloat()) return;
    untag();
    begin(State::FadeOut);
}

void FloatingLetter::flyUp() {
    if (!isAfloat()) return;
    // Without the tag a tap passes through to the boards behind, although this one is still in
    // sight.
    untag();
    // The goal is read once at take-off, so the flight keeps its aim even if the text on the score
    // board changes.
    if (ScoreBoard::The) ScoreBoardRect = ScoreBoard::The->GetTextRect();
    if (Node* raft = node().find("raft")) raft->setActive(false);
    begin(State::FlyingUp);
}

void FloatingLetter::Hide() {
    // A flight sets the board's size on every step, so a flying board stays in sight.
    if (mState == State::FlyingUp || mState == State::FlyingUpEnd) return;
    mHidden = true;
    node().setVisibleRecursively(false);
}

void FloatingLetter::Show() {
    mHidden = false;
    node().setVisibleRecursively(true);
}

void FloatingLetter::flash() {
    mFlashStart = Time::now();
}

void FloatingLetter::onMessage(const Message& message) {
    if (message.name == "flashletter") flash();
}

void FloatingLetter::update() {
    if (std::exchange(prevstate, mState) != mState) log::info("Floatingletter State:{}", stateName(mState));
    // Its print, that is: the foam around it may be covered.
    if (Node* print = node().find("print"); print && isAfloat() && !mHidden) Subtitle::keepClear(*print);
    switch (mState) {
    case State::SwimUp: return rise();
    case State::Floating: return bob(1);
    case State::FadeOut: return fadeOut();
    case State::FlyingUp:
    case State::FlyingUpEnd: return fly();
    }
}

void FloatingLetter::rise() {
    // Two clocks run here: the board pops up within 0.7 seconds, while its swaying grows to full
    // strength over 2.
    const float elapsed = Time::now() - StartTime, up = overshoot(clamp01(elapsed / kPopUpSeconds));
    // This must come first: it writes position and size outright, and the next two lines then
    // lower and shrink the result. After them it would undo both.
    bob(clamp01(elapsed / kRiseSeconds));
    node().localPosition.y -= kRiseDepth * (1 - up);
    // The floor of 0.01 keeps the scale from becoming zero at the start.
    node().localScale *= std::max(up, 0.01f);
    if (elapsed < kRiseSeconds) return;
    mState = State::Floating;
    // Once afloat it takes its size again, even when it was hidden on the way up.
    if (mHidden) Show();
}

void FloatingLetter::bob(float strength) {
    // The board's place shifts its phase, so that neighbours do not sway in step.
    const float now = Time::now() + static_cast<float>(place);
    node().localRotation =
        euler(kTiltDegrees * strength * std::cos(now * FreqY), 0, kTiltDegrees * strength * std::sin(now * FreqX));
    node().localPosition = mHome + kUp * (kBobHeight * strength * std::sin(now * 2.2f));
    // A flash is a swelling: size 1.2 after half a second and back to 1 after a whole one. The
    // clamp holds it there, so the start time need not be cleared.
    const float flashed = mFlashStart ? clamp01((Time::now() - *mFlashStart) / kFlashSeconds) : 0;
    setSize(1 + 0.2f * std::sin(kPi * flashed));
}

void FloatingLetter::fadeOut() {
    const float t = clamp01((Time::now() - StartTime) / kSinkSeconds);
    node().localPosition = mStartPosition - kUp * (kRiseDepth * easeInOut(t));
    setSize(lerp(1.f, 0.05f, t * t));
    // Opaque for the first two thirds, then fading quickly: at t 0.9 the alpha is 0.3.
    setAlpha(std::min(3 * (1 - t), 1.f));
    if (t >= 1) vanish();
}

void FloatingLetter::fly() {
    const float elapsed = Time::now() - StartTime, t = clamp01(elapsed / kFlightSeconds);
    const std::string mode = Curriculum::The ? Curriculum::The->Mode : "";
    ScoreBoard* board = ScoreBoard::The.get();
    // The change of state makes this happen once per flight, shortly before the board arrives.
    if (mState == State::FlyingUp && elapsed >= kFlightFadeStart) {
        mState = State::FlyingUpEnd;
        if (board && mode == "wordbuilding") board->SetTextIndex(TextIndexToSet);
    }
    if (const Camera* camera = Camera::main()) {
        // Near enough to pass in front of the pux.
        const Vec3 goal = camera->screenToWorld({ScoreBoardRect.center().x, ScoreBoardRect.bottom()}, 7);
        // Fast at first, then slowing: a quarter of the time covers half of the way.
        node().localPosition = lerp(mStartPosition, goal, std::sqrt(t));
    }
    // Full size at the start and a quarter of it on arrival; halfway in time it is about 0.49.
    setSize(lerp(kArrivalSize, 1.f, std::pow(1 - std::pow(std::sin(t * kPi / 2), 4.f), 4.f)));
    // Fading runs from 0.75 to 1.75 seconds, so the board rests at its goal for the last part. At
    // 1.25 the alpha is still 0.75.
    const float faded = clamp01((elapsed - kFlightFadeStart) / kFlightFadeSeconds);
    setAlpha(1 - faded * faded);
    if (faded < 1) return;
    vanish();
    // Word building and rhymes keep their text on the score board; in the other modes it fades
    // once the flight is over.
    if (board && mode != "wordbuilding" && mode != "rhyme") board->FadeText();
}

void FloatingLetter::vanish() {
    // Only a board marked as `Welder` starts the welding, and it does so whether it sank or flew.
    if (Welder && ScoreBoard::The) ScoreBoard::The->StartWelding();
    node().destroy();
}

void FloatingLetter::setSize(float size) {
    node().localScale = BaseScale * size;
}

void FloatingLetter::setAlpha(float alpha) {
    node().forEachMaterial([alpha](Material& material) { material.color.a = alpha; });
}

} // namespace blorvy
