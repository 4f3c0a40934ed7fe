#pragma once

#include "autoplay/frame/learner_setup.h"
#include "autoplay/frame/run.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "profile/pux_main.h"
#include "server/session.h"

#include <gmock/gmock.h>

#include <set>

namespace blorvy::autoplay {

/// A run across many scenes, which keeps the way that the child took.
class Journey : public testing::Test {
protected:
    void begin(Options options) {
        run.emplace(std::move(options));
        run->afterStep = [this](double) { noteStop(); };
    }

    /// Whether a practice game is on, as against a test in the same pool.
    static bool isInGame() {
        static const std::set<std::string> kGames{"MotionReading", "Snowboard", "dogrun",
                                                  "foursquare",    "gokart_02", "bicyclegame"};
        return kGames.contains(scene::name()) || (scene::name() == "assessment" && !PoolFlags::IsAssessment);
    }
    static bool isOnBoard() { return scene::name() == "ActivityBoard"; }

    bool playUntilLesson(int lesson) {
        return run->playUntil([=] { return Duvazuz::loginOK && PuxMain::GetLesson() == lesson; }) &&
               run->playUntilScene("movie_lesson_intro") && settle();
    }
    bool playUntilBoard() { return run->playUntil(isOnBoard) && settle(); }

    /// By the back key, as far as the choice of learners.
    void signOut() {
        run->watch();
        run->child().pressKey(Key::Back);
        run->watch(0.2f);
        coinsAtSignOut = Standing::now().coins;
        if (!isOnBoard()) {
            ASSERT_TRUE(run->child().tapButton("logout"));
            run->watch(0.2f);
        }
        ASSERT_TRUE(run->child().tapButton("yes"));
        ASSERT_TRUE(run->watchUntil([] { return scene::name() == "StartScreen"; }));
    }
    bool signIn() {
        return run->playUntil([] { return Duvazuz::loginOK && scene::name() == "LoaderScene"; }, 60);
    }

    void TearDown() override {
        if (run) {
            EXPECT_THAT(run->report().faults(), testing::IsEmpty());
        }
    }

    std::optional<autoplay::Run> run;
    /// The scenes since the start screen, each followed by a blank. "AB" is the activity board, "RB" the reward board,
    /// "GAME" any practice game and "TEST" a test in the pool. What reward time is spent on is left out.
    std::string way;
    int coinsAtSignOut = 0;

private:
    bool settle() {
        run->watch(0.5f);
        return true;
    }

    void noteStop() {
        if (std::exchange(mVisit, scene::visit()) != scene::visit()) mStepsInScene = 0;
        if (!Duvazuz::loginOK || scene::name() == "LoaderScene" || scene::name() == "StartScreen") return;
        if (++mStepsInScene != 3 && !(mStepsInScene > 3 && isOnBoard() && !scene::isLoading())) return;

        std::string stop = isInGame() ? "GAME" : scene::name() == "assessment" ? "TEST" : scene::name();
        if (isOnBoard()) stop = ActivityBoardFlags::boardType == 0 ? "AB" : "RB";
        if (mLastStop == "RB" ? stop != "AB" : stop == "AB" && mLastStop == "AB") return;
        way += (mLastStop = stop) + " ";
    }

    int mVisit = 0, mStepsInScene = 0;
    std::string mLastStop;
};

} // namespace blorvy::autoplay
