/*
 * Turns touches on a pump handle into the growth and bursting of balloon letters, one after the
 * other. `InitPump` must come first, then `StartPump`, then `DoPump` once per frame until it
 * returns true. Within a step the handle raises `mPumpTimeTarget`, `inflate` lets `mPumpTime`
 * catch up with it and reshapes the current balloon, and `draw` shows the result.
 */
#include "letters/scenes/pump_game.h"

#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/random.h"
#include "foundation/assets.h"
#include "foundation/palette.h"

namespace blorvy::letters {
namespace {

constexpr float kZ = -0.2f, kPumpX = 419, kHandleUp = 250, kHandleDown = 170;

} // namespace

// Keeps a reference to `sounds`, which must outlive the game.
PumpGame::PumpGame(Vec3 origin, bool lowerCase, SfxPlayer& sounds)
    : mOrigin(origin), mLowerCase(lowerCase), mSfxPlayer(sounds), mPumpA("pump_A", {kPumpX, kHandleUp}, kZ),
      mPumpB("pump_B", {kPumpX - 28, 150}, kZ - 0.1f), mPumpC("pump_arrow", {kPumpX, 400}, kZ - 0.1f, 0.6f),
      mPumpFlash("boom", Vec2(0), kZ - 0.5f),
      mPumpBG(lowerCase ? "lowercase_bg" : "uppercase_bg", Vec2(256), kZ + 0.3f) {}

void PumpGame::InitPump(const std::string& aLetter) {
    mLetter = aLetter;
    mPumpState = Lever::Up;
    mPumpPosY = kHandleUp;
    mPumpTime = mPumpTimeTarget = mPumpCnt = mArrowCnt = 0;
    // A balloon bursts at 1, so it takes four or five strokes: a step of 0.3 gets there with the
    // fourth, at 1.2.
    mPumpStep = Random::range(0.2f, 0.3f);
    mFlashScale = 0.4f;
    mNeedArrow = true;
    mCurrent = 0;
    mBalloons.clear();
    ParseMorphLetter(mBalloons.emplace_back(), true);
    if (mLowerCase) ParseMorphLetter(mBalloons.emplace_back(), false);
}

void PumpGame::ParseMorphLetter(Balloon& balloon, bool capital) {
    auto [offset, needsHoseCover, scale] = drawPictInfo::morph(mLetter, capital);
    // The lone capital stands further right. Done first, because the balloon, shadow and flash
    // take their place from this offset: a table x of 0 becomes 0.85, or about pixel 364.
    if (!mLowerCase) offset.x += 0.85f;
    balloon.letter = std::make_unique<MorphLetter>(mLetter, mOrigin + Vec3(offset, -1), capital, scale);
    balloon.letter->Hide();
    const float x = DrawPict::toPixels(offset).x;
    balloon.shadow = DrawPict("uppercase_lettershadow", {x, 190}, kZ + 0.2f);
    balloon.hoseCover = !mLowerCase ? DrawPict("uppercase_pump_hose_cover", {205, 236}, kZ + 0.2f)
                        : capital   ? DrawPict("lowercase_pump_hose_cover_left", {107, 236}, kZ + 0.2f)
                                    : DrawPict("lowercase_pump_hose_cover_right", {279, 236}, kZ + 0.2f);
    balloon.needsHoseCover = needsHoseCover;
    // The balloons share one flash, so the last one parsed sets its place. That is also the last
    // to burst, and the flash shows only then.
    mPumpFlash.SetXY({x, 300});
}

void PumpGame::StartPump() {
    for (Balloon& balloon : mBalloons) balloon.letter->Unhide();
    mSfxPlayer.PlaySfx("Can_you_pop", "sfx/");
    // Remembers which voice has the prompt, so that `sayLetterSound` can stop that one alone.
    mPrompt = mSfxPlayer.mLastASNdx;
}

// Called when the prompt has run out and at the bottom of each stroke, so an early stroke cuts the
// prompt short.
void PumpGame::sayLetterSound() {
    if (mPrompt) mSfxPlayer.Stop(*mPrompt);
    mPrompt.reset();
    mSfxPlayer.PlaySfx("c_" + mLetter, "sfx/coach/lettersounds/");
}

bool PumpGame::DoPump(std::optional<Vec2> touch) {
    if (mPrompt && !mSfxPlayer.IsPlayingAny()) sayLetterSound();
    moveHandle(touch);
    // Must be tested before `inflate`, which indexes `mBalloons` with `mCurrent`.
    if (allBurst())
        mPumpCnt += Time::delta();
    else if (mPumpTime < mPumpTimeTarget)
        inflate();
    draw();
    // Leaves a second after the last burst for the flash.
    if (mPumpCnt <= 1) return false;
    mSfxPlayer.PlaySfx(drawPictInfo::pictures(mLetter).size() < 2 ? "MAGIC-PAINT_single" : "MAGIC-PAINT", "sfx/");
    return true;
}

void PumpGame::moveHandle(std::optional<Vec2> touch) {
    if (mPumpState == Lever::Up) {
        // A touch only starts a stroke, which then runs down and up by itself. A finger kept on
        // the pump starts the next one when the handle is back up.
        if (!touch || allBurst() || !(mPumpA.IsInRect(*touch) || mPumpB.IsInRect(*touch))) return;
        mPumpState = Lever::GoingDown;
        mNeedArrow = false;
        return;
    }
    // Pixels for this frame: 426 a second at the top, (250 - 170) * 3.7 + 130, slowing to 130 at
    // the bottom, in both directions.
    const float way = Time::delta() * ((mPumpPosY - kHandleDown) * 3.7f + 130);
    const bool down = mPumpState == Lever::GoingDown;
    mPumpPosY = moveTowards(mPumpPosY, down ? kHandleDown : kHandleUp, way);
    mPumpA.SetXY({kPumpX, mPumpPosY});
    if (!down && mPumpPosY == kHandleUp) mPumpState = Lever::Up;
    if (!down || mPumpPosY > kHandleDown) return;
    mPumpState = Lever::GoingUp;
    // Counts only at the bottom. Strokes that come faster than the balloon grows add up in the
    // target.
    mPumpTimeTarget += mPumpStep;
    sayLetterSound();
}

void PumpGame::inflate() {
    MorphLetter& letter = *mBalloons[mCurrent].letter;
    mPumpTime = std::min(mPumpTime + frames::increment(0.04f), mPumpTimeTarget);
    // The sine lets the shape run ahead of the stroke and settle: with a step and target of 0.2,
    // time 0.1 gives 0.1 + 0.2 = 0.3, and time 0.2 gives 0.2.
    letter.Morph(mPumpTime + std::sin((mPumpTimeTarget - mPumpTime) * kPi / mPumpStep) * 0.2f);
    if (mPumpTime < 1) return;

    burst(letter.node().position() + Vec3(0, 0.5f, 0),
          {.texture = AB::Load<Texture>("boom_particle"), .size = 0.35f, .colors = {ui::kPink, ui::kWater, ui::kSun}})
        .name = "Lufieffect";
    letter.Hide();
    mSfxPlayer.PlaySfx("LSFX6", "sfx/");
    // What the last stroke gave beyond 1 is dropped, so the next balloon starts limp.
    mPumpTime = mPumpTimeTarget = 0;
    ++mCurrent;
}

void PumpGame::draw() {
    mPumpBG.Render();
    for (size_t i = 0; i < mBalloons.size(); ++i) {
        if (mBalloons[i].needsHoseCover) mBalloons[i].hoseCover.Render();
        if (!mBalloons[i].letter->IsHided()) mBalloons[i].shadow.Render(i == mCurrent ? 1 + 0.2f * mPumpTime : 1);
    }
    if (allBurst() && mFlashScale < 3) {
        mFlashScale += (3.5f - mFlashScale) * Time::delta() * 1.6f;
        // Opaque up to scale 1, half at 2 and gone at 3, just where the drawing stops.
        mPumpFlash.SetColor(0, kWhite.withAlpha(clamp01(1 - (mFlashScale - 1) * 0.5f)));
        mPumpFlash.Render(mFlashScale);
    }
    mPumpA.Render();
    mPumpB.Render();
    if (!mNeedArrow) return;
    mArrowCnt += Time::delta();
    // Bobs between 375 and 475 until the first stroke begins.
    mPumpC.SetXY({kPumpX, std::sin(mArrowCnt * 3) * 50 + 425});
    mPumpC.Render();
}

} // namespace blorvy::letters
