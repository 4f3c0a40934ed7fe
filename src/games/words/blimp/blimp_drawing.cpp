/*
 * Draws the blimp game from the state that its rules keep, and changes none of that state but the
 * pux's handle. The index from chooseLook must be in actualSkin before boardPux or drawSet use it,
 * and boardPux must have made the pux before drawSet moves its parent along with the ship.
 * Movement comes from the clock or from the game's own timers and places, so nothing has to be
 * remembered between two pictures.
 */
#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "foundation/ui.h"
#include "games/words/blimp/blimp.h"
#include "games/words/flat_set.h"
#include "profile/player_data.h"

namespace blorvy {
namespace {

using flat_set::drawLayer;
using flat_set::toScreen;

struct Look {
    const char *ship, *land, *puxClip;
    Color skyTop, skyBottom;
};
constexpr Look kLooks[] = {
    {"blimp/ship_blimp", "blimp/land_farm", "idle", Color::hex(0x6EC8FA), ui::kHaze},
    {"blimp/ship_fish", "blimp/land_beach", "idle", Color::hex(0x4FBDF5), Color::hex(0xFFF6DA)},
    {"blimp/ship_melon", "blimp/land_desert", "idle", Color::hex(0xB49BFA), Color::hex(0xFFD9A8)},
    {"blimp/ship_balloons", "blimp/land_snow", "sitidle", Color::hex(0x7FB2F5), Color::hex(0xFFE9F3)},
};

struct Cloud {
    float x, y, width;
};
constexpr Cloud kClouds[] = {{60, 110, 190}, {470, 230, 150}, {250, 380, 220}, {700, 470, 130}};

} // namespace

// The upper bound has to be exclusive, as the last of the four looks has index 3.
int Blimp::chooseLook() {
    return Random::range(0, static_cast<int>(std::size(kLooks)));
}

void Blimp::boardPux() {
    const Look& look = kLooks[actualSkin];
    Camera::main()->backgroundTop = look.skyTop;
    Camera::main()->backgroundBottom = look.skyBottom;
    mPux = flat_set::createPux(0.78f);
    mPux->animation().play(look.puxClip);
}

void Blimp::drawSet() {
    const Look& look = kLooks[actualSkin];
    for (const Cloud& cloud : kClouds) {
        // Wrapping over the screen plus the cloud's width lets it leave fully on the right before
        // it enters from outside the left edge. Wide clouds are faster: 220 gives 11 a second, 130
        // gives 6.5.
        const float x = wrap(cloud.x + Time::now() * cloud.width / 20, kScreenWidth + cloud.width) - cloud.width;
        drawLayer("wordgames/cloud", {x, cloud.y, cloud.width, cloud.width / 2}, 12);
    }
    drawLayer(look.land, {0, 520, kScreenWidth, 440}, 10);

    const Vec2 keel{blimpX, kBlimpHeight + 0.07f * std::sin(1.7f * Time::now())};
    drawLayer(look.ship, Rect::around(toScreen(keel) - Vec2(0, 150), {-360 * blimpDirection, 320}), -2);
    // Swings from 0 to 1 and back within half a second of a throw. mSinceThrow starts at 9, so the
    // pux is at rest before the first one.
    const float throwing = std::sin(kPi * clamp01(mSinceThrow / 0.5f));
    mPux->parent()->localPosition = {keel.x, keel.y + 0.22f, 0};
    mPux->parent()->localRotation = euler(28 * throwing, 180 - 25 * blimpDirection, 0);
}

void Blimp::drawWords() const {
    for (const FallingWord& quad : wordQuads) {
        const float near = clamp01(1 - quad.place.y / kBlimpHeight);
        gui::fill(Rect::around(toScreen({quad.place.x, -0.1f}), {90, 16}), ui::kInk.withAlpha(0.35f * near), 8);

        const gui::Scope scope;
        const Vec2 center = toScreen(quad.place);
        gui::scaleAround(Vec2(lerp(0.4f, 1.f, (kBlimpHeight - quad.place.y) / 0.3f)), center);
        gui::rotateAround(4 * std::sin(1.5f * quad.place.y), center);
        // Full above 0.8 and gone at 0.5, the height at which CheckWordQuads drops a missed word,
        // so it doesn't vanish at a stroke.
        gui::setColor(kWhite.withAlpha(clamp01((quad.place.y - 0.5f) / 0.3f)));
        const float width = std::clamp(font::width(quad.word, 58, true) + 44, 124.f, 230.f);
        ui::card(Rect::around(center, {width, 92}), quad.word, ui::Mark::Plain, 58);
    }
}

void Blimp::drawFlea() const {
    const bool posing = mPoseLeft > 0, hopping = walkTime < 1;
    // The pose is read only while posing, because mFleaPose is null until poseFlea has been
    // called.
    const bool cheering = posing && std::string_view(mFleaPose) == "cheer";
    // A walk has two hops, as the sine goes through a whole turn; a cheer of 1.4 s has four jumps
    // of 0.35 s.
    const float lift = hopping    ? 40 * std::abs(std::sin(2 * kPi * walkTime))
                       : cheering ? 26 * std::abs(std::sin(kPi * mPoseLeft / 0.35f))
                                  : 0;
    const Vec2 feet = toScreen({fleaX, -0.2f});
    gui::fill(Rect::around(feet - Vec2(0, 8), {104 - lift, 20}), ui::kInk.withAlpha(0.2f), 10);

    const gui::Scope scope;
    const float headShake = posing && !cheering ? 8 * std::sin(12 * mPoseLeft) : 0;
    gui::rotateAround(hopping ? std::copysign(10.f, fleaTargetPos - fleaLastPos) : headShake, feet);
    gui::scaleAround({1, 1 + 0.02f * std::sin(3 * Time::now())}, feet);
    // The pose is part of the texture's name, so a new pose for poseFlea needs its own "flea_"
    // picture.
    gui::picture({feet.x - 75, feet.y - 170 - lift, 150, 170},
                 assets::texture(std::string("wordgames/flea_") + (posing ? mFleaPose : "stand")));
}

void Blimp::drawStars() const {
    constexpr Rect kPlate{414, 26, 216, 60};
    gui::fill(kPlate.inset(-4), ui::kWood, 34);
    gui::fill(kPlate, ui::kPaper, 30);
    // With three stars the last ends at 566, just short of the total at 568; the plate has no room
    // for a fourth.
    for (int star = 0; star < PlayerData::HFWMAXPROGRESS; ++star)
        ui::icon({kPlate.x + 12 + 46 * star, kPlate.y + 5, 48, 48}, ui::Icon::Star,
                 star < CorrectHitCount ? Color::hex(0xFFB000) : ui::kInk.withAlpha(0.15f));
    ui::text({kPlate.right() - 62, kPlate.y, 52, kPlate.height}, std::to_string(CorrectHitCountAll), 36);
}

} // namespace blorvy
