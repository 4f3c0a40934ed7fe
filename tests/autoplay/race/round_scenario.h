#pragma once

#include "autoplay/frame/run.h"
#include "autoplay/race/round_players.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "rounds/quest_manager.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {

/// A visit to a game of the round engine, with the answers given by the test.
class RoundScenario : public testing::Test {
protected:
    /// Opens the scene, listens to the round engine's events, and skips the introduction.
    void open(Options options) {
        run.emplace(std::move(options));
        ASSERT_TRUE(run->enterScene());
        Camera::main()->node().add<Listener>(events);
        ASSERT_TRUE(run->watchUntil([&] { return child().button("next").has_value(); }));
        run->watch(0.5f);
        child().tapButton("next");
        run->watch();
    }

    void TearDown() override {
        if (!run) return;
        EXPECT_THAT(run->report().faults(), testing::IsEmpty());
    }

    Child& child() { return run->child(); }

    /// Overlays that come up meanwhile are played.
    std::vector<Answer> waitForAnswers() {
        const auto isAsked = [&] {
            return !QuestManager::isBusy() && !IAFlags::IsWorking() && answersOnShow(child()).size() == 3;
        };
        const auto isCovered = [] { return IAFlags::mWorking; };
        while (run->watchUntil([&] { return isAsked() || isCovered(); }) && isCovered())
            if (!run->playUntil([&] { return !isCovered(); }, 120)) break;
        run->watch(0.1f);
        return answersOnShow(child());
    }

    Answer answer(bool right) {
        const Answer chosen = pickAnswer(waitForAnswers(), right);
        child().tap(chosen.place);
        run->watch(0.1f);
        return chosen;
    }

    bool hear(const std::string& clip) {
        const long before = timesHeard(clip);
        return run->watchUntil([&] { return timesHeard(clip) > before; });
    }
    long timesHeard(const std::string& clip) const {
        return std::ranges::count_if(run->clips(), [&](const std::string& path) { return path.ends_with("/" + clip); });
    }
    long timesSent(const char* event) const { return std::ranges::count(events, event); }

    std::vector<std::string> events;
    std::optional<autoplay::Run> run;

private:
    struct Listener final : Component {
        explicit Listener(std::vector<std::string>& list) : events(list) {}
        void onMessage(const Message& message) override {
            events.push_back(message.name == "OnQuestManagerEvent" ? message.text() : std::string(message.name));
        }
        std::vector<std::string>& events;
    };
};

} // namespace blorvy::autoplay
