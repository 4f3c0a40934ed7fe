#pragma once

#include "autoplay/frame/run.h"
#include "autoplay/pool/pool_player.h"
#include "buckets/bucket_data.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {

/// A visit to the pool in which the scenario gives the answers.
class AtThePool : public testing::Test {
protected:
    void enter(Options options) {
        // Set BLORVY_SHOTS to a folder to see the screens that a scenario passes.
        if (const char* folder = std::getenv("BLORVY_SHOTS")) options.shots = folder;
        if (options.lesson > 0) options.scene = "assessment";
        run.emplace(std::move(options));
        ASSERT_TRUE(run->playUntilScene("assessment"));
    }

    /// The players see to everything else: the play button, the banner and the overlays.
    bool reachQuestion() {
        return run->playUntil([this] { return PoolPlayer::isAsked(child()); }, 200);
    }
    void answer(bool right, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(reachQuestion());
            PoolPlayer::answer(child(), right);
            run->watch();
            ASSERT_TRUE(hear("splash"));
        }
    }
    /// Waits for that clip to start.
    bool hear(const std::string& name, float seconds = 60) {
        const auto before = timesHeard(name);
        return run->watchUntil([&] { return timesHeard(name) > before; }, seconds);
    }
    long timesHeard(const std::string& name) {
        return std::ranges::count_if(run->clips(), [&](const std::string& path) { return path.ends_with("/" + name); });
    }
    void tap(std::string_view button) {
        ASSERT_TRUE(run->watchUntil([&] { return child().tapButton(button); })) << button;
        run->watch(0.2f);
    }
    /// Plays on, and gives the scene that the pool leaves for.
    std::string nextScene() {
        return run->playUntil([] { return scene::isLoading(); }, 1500) ? LoaderSceneFlags::mTargetScene : "";
    }
    void comeBack() {
        ASSERT_TRUE(run->watchUntil([] { return scene::name() == "ActivityBoard"; }));
        run->watch(1);
        scene::load("assessment");
        run->watch(1);
    }

    Child& child() { return run->child(); }

    void TearDown() override {
        if (run) {
            EXPECT_THAT(run->report().faults(), testing::IsEmpty());
        }
    }

    std::optional<autoplay::Run> run;
};

} // namespace blorvy::autoplay
