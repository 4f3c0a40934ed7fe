/*
 * Steps a won item through its show and paints it, both by the time since the present state began.
 * Each change of state goes through enter, which restarts that time. The states run one way: the
 * flight, the announcement, the burst with its fade, the coin with closing words, and the end.
 * Flight and fade are timed, while the other two waits last until Coach::isBusy is false, which it
 * is at once without a coach, so the show ends there too.
 */
#include "coach/board/won_item.h"

#include "coach/board/progress_strip.h"
#include "coach/coach.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/ui.h"

namespace blorvy::board {
namespace {

constexpr float kFlySeconds = 1, kFadeSeconds = 2;

// Half a cosine wave, slow at both ends: 0.25 gives about 0.15, 0.5 gives 0.5, and times outside 0
// to 1 are held to the ends.
float smooth(float t) {
    return 0.5f - 0.5f * std::cos(clamp01(t) * kPi);
}

} // namespace

WonItem::WonItem(std::string item, Vec2 from)
    : mItem(std::move(item)), mMode(currentMode()), mFrom(from), mSince(Time::now()) {}

void WonItem::enter(State state) {
    mState = state;
    mSince = Time::now();
}

void WonItem::advance() {
    const float elapsed = Time::now() - mSince;
    switch (mState) {
    case State::Flying:
        if (elapsed < kFlySeconds) return;
        // The words are queued before the state changes, so that the wait that follows finds the
        // coach busy.
        announce();
        return enter(State::WaitingForCoach);
    case State::WaitingForCoach:
        if (Coach::isBusy()) return;
        Common::PlaySFX("effects/jingle");
        return enter(State::FadeOut);
    case State::FadeOut:
        if (elapsed <= kFadeSeconds) return;
        // Paid even without a coach, and only once, since the state changes in the same pass.
        Coach::Coin(1);
        if (Coach::The) {
            Coach::The->Say("won_a_coin");
            Coach::The->Say("pause");
        }
        return enter(State::TheEnd);
    case State::TheEnd:
        if (!Coach::isBusy()) enter(State::Over);
        return;
    case State::Over: return;
    }
}

void WonItem::announce() const {
    Coach* coach = Coach::The.get();
    if (!coach) return;
    if (mMode == "phoneme") {
        coach->Say("won-sound");
        coach->Say("lettersounds/c_" + Curriculum::GetPhonemeSfxName(mItem), false);
    } else if (isLetterMode(mMode)) {
        coach->Say("won-letter");
        coach->Say("letternames/c_" + mItem, false);
    } else {
        coach->Say("won-word");
        coach->Say("coachwords/Cwords_" + mItem, false);
    }
}

void WonItem::draw() const {
    // Relies on the order of the enum: TheEnd and Over come last and show nothing.
    if (mState >= State::TheEnd) return;
    const float elapsed = Time::now() - mSince;
    const float flown = mState == State::Flying ? smooth(elapsed / kFlySeconds) : 1;
    const float faded = mState == State::FadeOut ? clamp01(elapsed / kFadeSeconds) : 0;
    if (faded > 0) drawStars(faded);

    const std::string name = ProgressStrip::displayName(mItem, mMode);
    const bool isLetter = isLetterMode(mMode);
    const float alpha = 1 - smooth(faded);
    const gui::Scope scope;
    gui::setColor(kWhite.withAlpha(alpha));
    gui::translate(lerp(mFrom, kScreen.center(), flown));
    gui::scaleAround(Vec2(lerp(0.2f, 1.f, flown)), {0, 0});

    // A letter card widens with its name: one character makes it 220 wide, two make it 310.
    const Rect card = Rect::around({0, 0}, {isLetter ? 130 + 90 * name.size() : 460, isLetter ? 230 : 180});
    ui::glow(card.scaled(1.9f));
    const Rect room = ui::card(card);
    if (isLetter)
        drawLetters(name, room.center(), 2, alpha);
    else
        gui::label(room, name, {.size = 110, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true});
}

void WonItem::drawStars(float progress) const {
    constexpr int kStars = 24;
    constexpr Color kColors[] = {ui::kSun, ui::kPink, ui::kGo, ui::kPurple};
    const TexturePtr star = AB::Load<Texture>("scoreboard/star");
    // Fast at first and then slowing: halfway through the fade a star has gone 0.875 of its reach.
    const float flung = 1 - std::pow(1 - progress, 3.f);
    for (int index = 0; index < kStars; ++index) {
        const float angle = 2 * kPi * index / kStars, reach = 240.f + 60 * (index % 3);
        const Vec2 place = kScreen.center() + Vec2(std::cos(angle), std::sin(angle)) * reach * flung +
                           Vec2(0, 120 * progress * progress);
        const gui::Scope scope;
        gui::rotateAround(300 * progress + 40 * index, place);
        // Stars stay opaque for the first two thirds of the fade, then vanish over the last third.
        gui::picture(Rect::around(place, Vec2(64 - 12 * (index % 3))), star,
                     kColors[index % std::size(kColors)].withAlpha(clamp01(3 * (1 - progress))));
    }
}

} // namespace blorvy::board
