/*
 * Moves and draws one word bubble between its start above the picture, its slot and a blank line.
 * The two fly methods set a target and the Flying state, Execute steers towards it frame by frame
 * and switches to Resting on arrival, and Render draws the result. Until its start delay has run
 * out, a released bubble neither moves nor shows.
 */
#include "stories/storybot/bubble.h"

#include "engine/draw.h"
#include "engine/random.h"
#include "engine/text.h"
#include "foundation/palette.h"

#include <algorithm>

namespace blorvy::storybot {
namespace {

/// The corners of the picture, where they hide least of it.
const Vec2 VIruBubblePos[] = {{-0.135f, 0.252f}, {0.135f, 0.252f}, {-0.125f, -0.018f}, {0.125f, -0.025f}};
constexpr float kTextSize = 0.048f, kPadding = 0.055f, kWidest = 0.235f, kWobble = 0.0051f;

} // namespace

VIruBubble::VIruBubble(std::string word, int wordIndex, int slot)
    : mWord(std::move(word)), mWordNdx(wordIndex), mInitPosNdx(slot), mInk(ui::kInk),
      mPos(Random::range(-0.05f, 0.05f), 0.35f), mFrequency{Random::range(1.f, 5.f), Random::range(1.f, 5.f)},
      mAlpha(Random::range(0.f, 2 * kPi)), mSwirl(Random::range(0, 2) == 1 ? 0.25f : -0.25f),
      mStartDelay(Random::range(0.f, 0.8f)) {
    mBubble.Init(0.9f, 0.9f, mWord.size() < 7 ? "bubble_1" : "bubble_2");
    // The text is measured at size 100 and scaled down: 300 units need 300 * 0.048 / 100 + 0.055 =
    // 0.199. 400 units would need 0.247 and are held at 0.235.
    mBubble.mSize.x =
        std::min(kWidest, std::max(mBubble.mSize.x, font::width(mWord, 100) * kTextSize / 100 + kPadding));
}

bool VIruBubble::contains(Vec2 point) const {
    return Rect::around(mPos + mOffset, mBubble.mSize * 1.1f).contains(point);
}

void VIruBubble::flyToSlot(float floor) {
    mState = State::Flying;
    mInLine = false;
    // With a floor of -0.08 and a height of 0.12 this is -0.08 + 0.066 + 0.0051 = -0.0089, so a
    // slot at -0.018 is raised to -0.0089. Adding the wobble keeps its downward swing off the
    // print.
    mLowest = floor + mBubble.mSize.y * 0.55f + kWobble;
    mTarget = VIruBubblePos[mInitPosNdx];
    mTarget.y = std::max(mTarget.y, mLowest);
}

void VIruBubble::flyToLine(Vec2 centre) {
    mState = State::Flying;
    mInLine = true;
    mTarget = centre;
}

void VIruBubble::Colorize() {
    constexpr std::pair<std::string_view, Color> kNamed[] = {
        {"red", {1, 0, 0}}, {"green", {0, 1, 0}}, {"yellow", {1, 1, 0}}, {"blue", {0, 0, 1}}, {"pink", {1, 0, 1}}};
    for (const auto& [name, colour] : kNamed)
        if (text::lower(mWord) == name) mInk = colour;
}

void VIruBubble::Execute(float dt) {
    if (!isOut()) return;
    if (mStartDelay > 0) {
        mStartDelay -= dt;
        return;
    }
    mFlash = std::max(0.f, mFlash - dt);
    mAlpha += 0.7f * dt;
    mOffset = Vec2(std::sin(mAlpha * mFrequency.x), std::cos(mAlpha * mFrequency.y)) * kWobble;
    if (mState != State::Flying) return;

    const float distance = glm::distance(mTarget, mPos);
    // The speed is 3 * distance + 0.3 per second, 0.9 at a distance of 0.2. The constant part
    // keeps the approach from crawling to a halt just short of the target.
    Vec2 step = distance > 0 ? (mTarget - mPos) / distance * (distance * 0.1f + 0.01f) * 30.f * dt : Vec2(0);
    if (mWind > 0) step.y -= mWind * dt;
    // Taken before the move, because a bubble returning from a line starts below mLowest and would
    // jump up if it were clamped at once.
    const bool wasAbovePrint = mPos.y >= mLowest;
    mPos += step + mSwirl * Vec2(step.y, -step.x);
    // The wind and the swirl never carry a bubble on its way to its place down over the print; one that comes back
    // from the line rises out of it.
    if (!mInLine && wasAbovePrint) mPos.y = std::max(mPos.y, mLowest);
    // The wind falls from 0.9 to 0 in 0.75 seconds of flight, and until then the bubble cannot
    // come to rest. Nothing raises it again, so later flights go without it.
    if (mWind > 0) {
        mWind -= 1.2f * dt;
    } else if (glm::distance(mTarget, mPos) <= 0.01f) {
        mPos = mTarget;
        mState = State::Resting;
    }
}

void VIruBubble::Render(int sortOrder) {
    if (!isOut() || mStartDelay > 0) return;
    // A flash tints the bubble in place of fading it, so that its word stays readable.
    const float flash = mFlash > 0 ? 0.5f - 0.5f * std::cos(mFlash * 12) : 0;
    // The tint follows the time left, so it pulses about every 0.52 seconds and is back at white
    // when the flash ends.
    mBubble.SetColor(lerp(kWhite, Color::hex(0xFFD84D), flash));
    mBubble.sortOrder = sortOrder;
    const Vec2 centre = mPos + mOffset;
    mBubble.Render(centre.x, centre.y, BookDrawDepths::mDrawOffsetBubble);
    draw::text(mWord, compose(mBubble.mPos),
               {.size = kTextSize, .color = mInk, .anchor = Anchor::MiddleCenter, .fit = true},
               {mBubble.mSize.x - kPadding / 2, mBubble.mSize.y}, BookDrawDepths::mDrawLayer, sortOrder + 1);
}

} // namespace blorvy::storybot
