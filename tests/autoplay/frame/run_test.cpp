#include "autoplay/frame/run.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "support/folders.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(SimulatedChild, ReportsMissingAssetsErrorsAndAStall) {
    autoplay::Run run({.untilLesson = 1});
    run.watch(1);
    assets::texture("gfx/no_such_picture");
    log::error("a fault");
    log::error("a fault");
    EXPECT_FALSE(run.watchUntil([] { return false; }, 700)); // nobody signs in
    EXPECT_THAT(run.report().faults(),
                ElementsAre("missing gfx/no_such_picture", HasSubstr("a fault"), HasSubstr("without progress")));
}

TEST(SimulatedChild, GoesToItsSceneAlsoInADataFolderThatWasPlayedIn) {
    test::TemporaryFolder data;
    {
        accounts::AccountStore store(data.path());
        store.addAccount(kEmail, kPassword);
        store.addLearner(kEmail, {.name = "Sam", .gender = "F", .language = "en-US"});
    }
    autoplay::Run run({.scene = "PuxHome", .data = data.path().string()});
    ASSERT_TRUE(run.enterScene());
    EXPECT_THAT(run.report().scenes, testing::Contains("PuxHome"));
    EXPECT_LE(run.report().scenes.size(), 3u);
}

TEST(SimulatedChild, PlaysAlongALoopThatMakesTheStepsItselfAndFollowsEachStepOnce) {
    autoplay::Run run({.scene = "PuxHome"});
    long followed = 0, made = 0;
    run.afterStep = [&](double) { ++followed; };
    // As the window's loop, it also pumps the outside work between its steps, while it waits: a step is followed once.
    const bool played = run.playAlong([&] { return run.report().scenes.size() >= 2 && scene::name() == "PuxHome"; },
                                      [&] {
                                          while (!engine::isQuitRequested()) {
                                              // Faster than real time, it waits for what the outside owes.
                                              while (engine::pumpOutside())
                                                  std::this_thread::sleep_for(std::chrono::microseconds(200));
                                              engine::step(); // which pumps it too
                                              ++made;
                                          }
                                      });
    EXPECT_TRUE(played);
    EXPECT_THAT(run.report().scenes, testing::Contains("PuxHome"));
    EXPECT_EQ(followed, made - 1); // the step in which it was done is not followed
    EXPECT_EQ(run.report().steps, followed);
}

} // namespace
} // namespace blorvy::autoplay
