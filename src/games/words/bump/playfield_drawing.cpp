/*
 * Paints the scene and reports what was touched. draw() works from back to front: the background,
 * then the platforms with the alphabet or word, or else the poles and targets, then the blimps,
 * crate, ball and sparkle. The helpers place things through toScreen() and write touches into the
 * one Taps that draw() returns. The methods are const, so movement is left to update() and the
 * answer to a touch to the caller.
 */
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "games/words/bump/playfield.h"

#include <fmt/core.h>

namespace blorvy::bump {
namespace {

constexpr float kUnit = 300, kGroundLine = 905;
// One number for each Level in the order of the enum, so a new level needs an entry here. Rhyme is
// 5 and reads index 4, background_6.
constexpr int kBackgrounds[] = {2, 2, 4, 6, 6, 10};

// Screen y runs down, so height is subtracted: a place at (0.5, 1) lies 150 to the right of the
// centre and at 905 - 300 = 605.
Vec2 toScreen(Vec2 place) {
    return {kScreenWidth / 2 + place.x * kUnit, kGroundLine - place.y * kUnit};
}

void picture(Rect rect, std::string_view name, float alpha = 1) {
    gui::picture(rect, assets::texture(name), kWhite.withAlpha(alpha));
}

void write(Rect rect, std::string_view text, float size, float alpha = 1) {
    gui::label(
        rect, text,
        {.size = size, .color = ui::kInk.withAlpha(alpha), .anchor = Anchor::MiddleCenter, .bold = true, .fit = true});
}

/// Steering answers the press and not the release, since the ball does not wait.
bool isStruck(Rect rect, std::string_view name) {
    const bool struck = input::pressed() && gui::isPressed(rect);
    gui::button(rect, name);
    return struck;
}

void drawBall(const BallLogic3D& ball, float lift, float size) {
    const Rect rect = Rect::around(toScreen(ball.position + Vec2(0, lift)), Vec2(size));
    picture(rect, "bump/ball", ball.skinAlpha);
    // The speaker stands in both for a ball without a letter picture and for one whose item has
    // faded out.
    const float shown = ball.letterTexture ? ball.itemAlpha : 0;
    if (shown > 0) gui::pictureFitted(rect.scaled(0.72f), ball.letterTexture, kWhite.withAlpha(shown));
    if (shown == 0) ui::icon(rect.scaled(0.5f), ui::Icon::Speaker, ui::kPurple.withAlpha(ball.skinAlpha));
}

} // namespace

Playfield::Taps Playfield::draw() const {
    Taps taps;
    picture(kScreen, fmt::format("background_{}", kBackgrounds[static_cast<int>(level) - 1]));
    if (mGapGame) drawPlatforms();
    if (hasAlphabet()) {
        drawAlphabet(taps);
    } else if (level == Level::WordBuilding) {
        drawWord();
    } else {
        for (int i = 0; i < std::ssize(poles); ++i) {
            // The poles stand at -0.9, -0.3, 0.3 and 0.9, on both sides of each target, in the
            // order that GetHitIndex() counts them.
            const Vec2 top = toScreen({-0.9f + 0.6f * i, targetTop() + 0.31f + poles[i].offset()});
            picture({top.x - 15, top.y, 30, 250}, "bump/pole");
        }
        for (int i = 0; i < std::ssize(targets); ++i) drawTarget(i, taps);
    }
    if (!blimpsHidden) drawBlimps(taps);

    drawCrate(false);
    const bool ballShows = mBall->mInGame && mBall->mState != BallLogic3D::State::Off;
    // While the blimps are hidden, a ball that came from one is hidden with them; mainBall still
    // shows.
    if (ballShows && !(blimpsHidden && mBall != &mainBall)) drawBall(*mBall, ballBob.offset(), 146);
    // The front goes over the ball and the back under it, so the ball appears inside the crate.
    drawCrate(true);
    drawSparkle();

    const bool steersAnywhere = mBall->mLittleBox || (level == Level::WordBuilding && ballShows);
    // The line below undoes toScreen() for the pointer. It comes after the targets, so a press
    // here replaces a steer that a target has set.
    if (steersAnywhere && isStruck(kScreen, "sky"))
        taps.steer = Vec2(gui::pointer().x - kScreenWidth / 2, kGroundLine - gui::pointer().y) / kUnit;
    return taps;
}

void Playfield::drawTarget(int index, Taps& taps) const {
    const Target& target = targets[index];
    const bool rhymes = level == Level::Rhyme;
    const Rect rect =
        Rect::around(toScreen({kTargetX[index], mTargetY + target.bob.offset()}), {162, rhymes ? 196 : 138});
    picture({rect.center().x - 40, rect.bottom() - 20, 80, 130}, "bump/post");
    const Rect room = ui::card(rect, target.item.empty() ? ui::Mark::Inactive : ui::Mark::Plain);
    if (target.item.empty()) return;
    if (rhymes)
        drawRhyme(index, room);
    else if (level == Level::WordRecognition)
        write(room, target.item, 64);
    else
        gui::pictureFitted(room, target.picture);
    // The targets stand 0.6 * 300 = 180 apart, and a card of 162 with 9 more on either side fills
    // just that, so neighbouring touch areas meet without overlapping.
    if (isStruck(rect.inset(-9, -30), "target " + target.item)) taps.steer = Vec2(kTargetX[index], mTargetY);
}

void Playfield::drawRhyme(int index, Rect room) const {
    const Target& target = targets[index];
    const Rect upper{room.x, room.y, room.width, room.height - 58}, lower{room.x, room.bottom() - 64, room.width, 66};
    if (target.picture)
        gui::pictureFitted(upper, target.picture);
    else
        write(upper, target.item, 44, 0.7f);
    // Rises over the first second, holds at 1 and falls over the last: 0.5 at 0.5 s, 1 at 2 s, 0.5
    // at 4 s. The 4.5 has to match kRhymeFadeSeconds in playfield.cpp.
    const float whole = index == mRhymeFadeIndex ? clamp01(std::min(mRhymeFadeTimer, 4.5f - mRhymeFadeTimer)) : 0;
    if (whole < 1) write(lower, "_" + target.rime, 52, 1 - whole);
    if (whole > 0) write(lower, target.item, 52, whole);
}

void Playfield::drawPlatforms() const {
    const Vec2 left = toScreen({mPlatformEdges[0], kPlatformTop}), right = toScreen({mPlatformEdges[1], kPlatformTop});
    picture({left.x - 600, left.y, 600, 36}, "bump/platform");
    picture({right.x + 600, right.y, -600, 36}, "bump/platform");
    const bool falling = mBall->mInGame && mBall->mState == BallLogic3D::State::Moving;
    if (!falling || mBall->position.y < kPlatformTop + 0.1f || mBall->position.y > 2.6f) return;
    const Rect arrow = Rect::around(toScreen({gapMiddle, kPlatformTop + 0.03f * std::sin(7 * Time::now())}), {56, 56});
    ui::glow(arrow.scaled(2.4f));
    ui::icon(arrow, ui::Icon::Down, ui::kGo);
}

void Playfield::drawAlphabet(Taps& taps) const {
    if (mGapsize == 0) return;
    for (const Marker& marker : markers)
        if (!marker.letter.empty())
            ui::card(Rect::around(toScreen({marker.x, 0.28f + marker.bob.offset()}), {100, 100}), marker.letter);
    const Rect place = Rect::around(toScreen({0, 0.3f}), {122, 122});
    picture(place, "bump/empty_place");
    if (isStruck(place.inset(-20, -60), "gap")) taps.steer = Vec2(0, 0.3f);
}

void Playfield::drawWord() const {
    if (word.empty()) return;
    if (targets[0].picture) ui::pictureCard(Rect::around(toScreen({-0.6f, mTargetY}), {122, 112}), targets[0].picture);

    // The shorter length is used, so that neither string is read past its end.
    const int count = static_cast<int>(std::min(word.size(), links.size()));
    const float spacing = (letterX(1) - letterX(0)) * kUnit;
    const Vec2 first = toScreen({letterX(0), 0.27f});
    ui::card({first.x - 46, first.y - 46, spacing * (count - 1) + 92, 96});
    for (int i = 0; i < count; ++i) {
        const Vec2 center = first + Vec2(spacing * i, -4);
        const int part = links[i] - '0';
        // With links 0012 and partsPlaced 1, the first two letters are written, the third is a
        // blank in kGo and the fourth a faint one.
        if (part < partsPlaced)
            write(Rect::around(center, {spacing + 12, 96}), word.substr(i, 1), std::min(72.f, 1.5f * spacing));
        else
            gui::picture(Rect::around(center + Vec2(0, 24), {spacing - 10, 9}), assets::texture("bump/blank"),
                         part == partsPlaced ? ui::kGo : ui::kInk.withAlpha(0.35f));
    }
}

void Playfield::drawBlimps(Taps& taps) const {
    for (int i = 0; i < std::ssize(blimps); ++i) {
        const Airship& blimp = blimps[i];
        if (!blimp.visible) continue;
        const Vec2 center = toScreen(blimp.position);
        picture(Rect::around(center, {blimp.direction < 0 ? 290 : -290, 124}), fmt::format("bump/blimp{}", i));
        // The balls swell gently, as the things to touch.
        if (!blimp.ball.mInGame) drawBall(blimp.ball, 0, 120 + 5 * std::sin(4 * Time::now() + 2 * i));
        if (!mBlimpsLeaving && gui::button(Rect::around(center, {270, 120}), "blimp " + blimp.ball.mLetter))
            taps.blimp = i;
    }
}

void Playfield::drawCrate(bool front) const {
    if (level != Level::Phoneme || mCrateBrokenFor > 1) return;
    const Vec2 wobble = mCrateSide * Vec2(mCrateWobble[0].offset(), mCrateWobble[1].offset());
    const Rect rect = Rect::around(toScreen(Vec2(0, 1.98f) + wobble), {320, 360});
    if (crateKnocks < kKnocksToBreak) {
        // Knocks 0 to 3 show stage 0, 4 shows stage 2 and 5 to 7 show stage 3; the eighth breaks
        // the crate.
        const int stage = crateKnocks < 4 ? 0 : crateKnocks < 5 ? 2 : 3;
        return picture(rect, front ? fmt::format("bump/crate_break{}", stage) : "bump/crate_back");
    }
    if (!front) return;
    const float t = mCrateBrokenFor;
    for (const Vec2 quarter : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const gui::Scope scope;
        const Vec2 away = 2.f * quarter - 1.f;
        // A quarter moves outwards evenly and falls ever faster: after half a second it is 80 out
        // and 75 down. At t = 1 it has faded out, which is when drawCrate() stops drawing.
        const Rect piece = Rect::around(rect.center() + away * (rect.size() / 4.f + 160 * t) + Vec2(0, 300 * t * t),
                                        rect.size() / 2.f);
        gui::rotateAround(100 * t * away.x, piece.center());
        gui::picturePart(piece, assets::texture("bump/crate_break3"), {quarter.x / 2, quarter.y / 2, 0.5f, 0.5f},
                         kWhite.withAlpha(1 - t));
    }
}

void Playfield::drawSparkle() const {
    constexpr Color kColors[] = {ui::kSun, ui::kPink, ui::kGo, ui::kPurple};
    constexpr int kStars = 14;
    const float t = (Time::now() - mSparkleSince) / 1.2f;
    if (t >= 1) return;
    for (int i = 0; i < kStars; ++i) {
        // The root sends the stars out fast and then slows them: after a quarter of the time they
        // have covered half of their reach.
        const float angle = 2 * kPi * i / kStars, reach = (i % 2 ? 190 : 130) * std::sqrt(t);
        const Vec2 center = toScreen(mSparklePlace) + reach * Vec2(std::cos(angle), std::sin(angle) - 0.4f);
        ui::icon(Rect::around(center, Vec2(i % 2 ? 56 : 40)), ui::Icon::Star, kColors[i % 4].withAlpha(1 - t * t));
    }
}

} // namespace blorvy::bump
