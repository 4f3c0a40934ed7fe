/*
 * Animates and draws the scenery around the balloons. update moves the clouds and turns each gate
 * towards open or shut by its timer, and the drawing reads those positions and angles. It is split
 * in two so that the caller can draw balloons between drawSky and draw. A tap on the flea is taken
 * while drawing and starts a timer that update counts down.
 */
#include "games/words/vocab_overlay/machine.h"

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/random.h"
#include "games/words/vocab_overlay/design_space.h"

namespace blorvy::vocab {
namespace {

struct Cloud {
    float y, width, speed;
};
constexpr Cloud kClouds[] = {{190, 120, 8}, {110, 160, 20}, {30, 200, 25}};

/// A part that turns with one of the gates, around a point of the design space.
struct Turning {
    const char* picture;
    float x, y, size;
    bool upper;
    float sense;
};
// The right-hand arms have a negative size, so they reach left from their pivot, and the opposite
// sense makes each pair swing as mirror images.
constexpr Turning kArms[] = {{"vocab/arm", 140, 208, 168, true, 1},
                             {"vocab/arm", 500, 208, -168, true, -1},
                             {"vocab/arm", 140, 648, 168, false, 1},
                             {"vocab/arm", 500, 648, -168, false, -1}};
constexpr Turning kGears[] = {{"vocab/gear1", 94, 178, 78, true, -1},  {"vocab/gear2", 94, 238, 50, true, 1},
                              {"vocab/gear3", 140, 208, 50, true, 1},  {"vocab/gear3", 500, 208, 50, true, -1},
                              {"vocab/gear1", 546, 178, 78, true, 1},  {"vocab/gear2", 546, 238, 50, true, -1},
                              {"vocab/gear3", 140, 648, 50, false, 1}, {"vocab/gear3", 500, 648, 50, false, -1}};

} // namespace

Machine::Machine() {
    // The positions have no value before this. Random ones spread the clouds from the first frame.
    for (float& x : mCloudX) x = Random::value() * kScreenWidth;
}

void Machine::update() {
    const float dt = Time::delta();
    for (size_t i = 0; i < mCloudX.size(); ++i) {
        mCloudX[i] += kClouds[i].speed * dt;
        // A cloud that has left on the right starts again by its full width beyond the left edge,
        // so it slides in and does not pop up.
        if (mCloudX[i] > kScreenWidth) mCloudX[i] = -kClouds[i].width;
    }
    for (Gate* gate : {&mUpper, &mLower}) {
        gate->openFor -= dt;
        // Opening and closing take time from the same clock: at 70 degrees a second the 100
        // degrees need about 1.4 seconds. A gate opened for 6 seconds therefore stands wide open
        // for about 4.6 and then swings shut. The timer may run below zero, since opening sets it
        // afresh.
        gate->angle = moveTowards(gate->angle, gate->openFor > 0 ? gate->openAngle : 0, 70 * dt);
    }
    mFleaLooksFor -= dt;
}

void Machine::drawSky() const {
    gui::picture(kScreen, assets::texture("vocab/back"));
    for (size_t i = 0; i < mCloudX.size(); ++i)
        gui::picture({mCloudX[i], kClouds[i].y, kClouds[i].width, kClouds[i].width / 2},
                     assets::texture("wordgames/cloud"));
}

void Machine::draw() {
    const auto drawTurned = [this](const Turning& part, Rect aroundPivot) {
        // Each part has a scope of its own, or its turn would add to that of the next part.
        const gui::Scope scope;
        const Vec2 pivot{GetX(part.x), part.y};
        gui::rotateAround(part.sense * (part.upper ? mUpper : mLower).angle, pivot);
        gui::picture(aroundPivot.moved(pivot.x, pivot.y), assets::texture(part.picture));
    };
    gui::picture(GetRect(568, 615, 80, 344), assets::texture("vocab/ladder"));
    // The arm's rectangle starts at the pivot and is centred on it in height, so it swings from
    // its end. Arms lie behind the stand, gears in front.
    for (const Turning& arm : kArms) drawTurned(arm, {0, -16, arm.size, 32});
    gui::picture(GetRect(65, 160, 514, 512), assets::texture("vocab/stand"));
    gui::picture(GetRect(60, 672, 526, 288), assets::texture("vocab/base"));
    for (const Turning& gear : kGears) drawTurned(gear, Rect::around({0, 0}, Vec2(gear.size)));
    drawFlea();
}

void Machine::drawFlea() {
    constexpr Rect kFlea{452, 790, 150, 170};
    const Vec2 hand{586, 868};
    {
        const gui::Scope scope;
        gui::rotateAround(12 * std::sin(3 * Time::now()), hand);
        // The rectangle's bottom middle is the hand, so the balloon swings from where it is held.
        gui::picture({hand.x - 40, hand.y - 170, 80, 170}, assets::texture("vocab/flea_balloon"));
    }
    gui::picture(kFlea, assets::texture(mFleaLooksFor > 0 ? "wordgames/flea_look" : "wordgames/flea_wave"));
    if (gui::button(kFlea, "flea")) mFleaLooksFor = 1.5f;
}

} // namespace blorvy::vocab
