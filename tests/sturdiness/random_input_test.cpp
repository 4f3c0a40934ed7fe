/*
 * Throws random taps, drags and key presses at a scene, then checks that the game can still be
 * played. For each scene name the test enters the scene, lets playWildly alternate bursts of
 * gestures with stretches of proper play, restarts the game and waits for the learner's progress
 * to change. The gestures draw their chances from the run's Child, and the run is given a seed. At
 * the end the faults gathered in the run's report must be empty, apart from those that say a
 * player failed.
 */
#include "app/game.h"
#include "autoplay/frame/learner_setup.h"
#include "autoplay/frame/run.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "server/session.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

// The usual value also stands in when the variable is set but toInt finds no number in it.
int setting(const char* variable, int usual) {
    const char* value = std::getenv(variable);
    return value ? text::toInt(value).value_or(usual) : usual;
}

/// Now and then in the margin beside the picture.
Vec2 anywhere(Child& child) {
    return {child.pick(kScreenWidth + 40) - 20, child.pick(kScreenHeight + 40) - 20};
}

/// Only while a learner plays, because on the start screen the key quits.
void pressBack(Run& run) {
    run.watch();
    if (Duvazuz::loginOK) run.child().pressKey(Key::Back);
}

void makeRandomGesture(Run& run) {
    Child& child = run.child();
    const auto buttons = child.buttons();
    const int kind = child.pick(20);
    // With no button on the screen, kinds 0 to 3 go on to the tap anywhere below, since they are
    // also less than 10.
    if (kind < 4 && !buttons.empty()) {
        child.tap(buttons[child.pick(buttons.size())].rect.center());
    } else if (kind < 10) {
        child.tap(anywhere(child));
    } else if (kind < 13) {
        for (int count = 2 + child.pick(6); count > 0; --count) { // drumming, a step apart
            child.press(anywhere(child));
            child.release();
        }
    } else if (kind < 16) {
        child.drag({anywhere(child), anywhere(child), anywhere(child)}, child.pick(15) / 10.f);
    } else if (kind < 17) {
        child.pressKey(child.chance(0.5f) ? Key::Left : Key::Right, child.pick(10) / 10.f);
    } else if (kind < 19) {
        const bool whileTouching = child.chance(0.3f);
        if (whileTouching) child.press(anywhere(child));
        // A touch may still be held here, so the key can arrive in the middle of a press; the
        // release comes after the second key.
        pressBack(run);
        child.wait(child.pick(10) / 10.f);
        if (child.chance(0.7f)) pressBack(run);
        if (whileTouching) child.release();
    } else {
        child.wait(child.pick(20) / 10.f);
    }
}

/// Spells of random input, between which the players take the scene further than chance would.
void playWildly(Run& run, int seconds) {
    Child& child = run.child();
    const auto never = [] { return false; };
    // Fifteen seconds make 900 steps. A stall in the report ends the loop early.
    for (long stepsLeft = seconds * 60; stepsLeft > 0 && run.report().stalls.empty();) {
        const long before = run.report().steps;
        for (int count = 1 + child.pick(20); count > 0; --count) {
            makeRandomGesture(run);
            run.watch();
        }
        // Only the steps of the gestures are taken off; those of playUntil below come on top, so
        // the whole can last longer than the seconds asked for.
        stepsLeft -= run.report().steps - before;
        if (Common::IsPaused()) pressBack(run);
        run.playUntil(never, child.pick(12));
    }
}

std::vector<std::string> scenesWithALearner() {
    // The scenes must be added before their names are asked for.
    addAllScenes();
    auto names = scene::names();
    for (const char* passage : {"LoadNewScene", "LoaderScene"}) std::erase(names, passage);
    return names;
}

class RandomInput : public testing::TestWithParam<std::string> {};

TEST_P(RandomInput, BreaksNothingAndTheCourseGoesOn) {
    const unsigned seed = setting("BLORVY_SEED", 1);
    const char* shots = std::getenv("BLORVY_SHOTS");
    // The length of the name shifts the seed: a name of 8 letters under seed 1 plays with 8001,
    // and names of equal length share a seed.
    autoplay::Run run({.lesson = Plays::find(GetParam()) ? 0 : 3,
                       .scene = GetParam(),
                       .accuracy = 0.8f,
                       .seed = seed + unsigned(GetParam().size()) * 1000,
                       .shots = shots ? shots : ""});
    ASSERT_TRUE(run.enterScene());
    playWildly(run, setting("BLORVY_RANDOM_SECONDS", 15));

    // The players have lost track, so they get a new start, and with it whatever was saved.
    run.restartGame();
    ASSERT_TRUE(run.playUntil([] { return Duvazuz::loginOK; }, 120)) << text::join(run.report().faults(), "\n");
    run.watch(5);
    // Taken after the sign-in and a further watch, so that what changes it is the play that
    // follows and not the restart.
    const std::string mark = progressMark();
    EXPECT_TRUE(run.playUntil([&] { return progressMark() != mark; }));

    auto faults = run.report().faults();
    std::erase_if(faults, [](const std::string& fault) { return text::contains(fault, "The player failed"); });
    EXPECT_THAT(faults, testing::IsEmpty()) << text::join(run.report().scenes, " ");
}

INSTANTIATE_TEST_SUITE_P(, RandomInput, testing::ValuesIn(scenesWithALearner()),
                         [](const auto& scene) { return scene.param; });

} // namespace
} // namespace blorvy::autoplay
