/*
 * Builds a small game scene with a coach and a score board, and gives tests the means to add
 * content, step frames, press buttons and read the screen. The constructor switches to a temporary
 * content folder and starts the coach's services before it opens the scene; TearDown undoes this
 * shared state for the next test. Clips are noted as they start, and messages to the game collect
 * in its Listener. What is on screen is read from the last recorded frame, so a change shows after
 * a step.
 */
#pragma once

#include "coach/hud.h"
#include "curriculum/curriculum.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "foundation/timers.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy::test {

using Texts = std::vector<std::string>;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// Notes the messages that a game's controller would get.
struct Listener final : Component {
    Texts heard;

    void onMessage(const Message& message) override {
        // A message without text is noted by its name, so tests can look for either in one list.
        heard.push_back(message.text().empty() ? std::string(message.name) : message.text());
    }
};

/// A game scene with its coach, board and pause menu, over a content folder that holds only what the test adds.
class HudTest : public EngineTest {
protected:
    HudTest() {
        files::setContentFolder(content.path());
        LocaleSettings::LANGUAGE = LocaleSettings::SUBTITLE_LANGUAGE = "en";
        LocaleSettings::subtitlesEnabled = LocaleSettings::showSubtitles = false;
        audio::setListener([this](const AudioSource& source) { played.push_back(text::lower(source.clip()->name())); });
        startCoachServices();
        open("game");
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before anything else is torn down.
        audio::setListener({});
        EngineTest::TearDown();
        Curriculum::The = nullptr;
        endLifetime(Lifetime::Scene);
        endLifetime(Lifetime::Learner);
        files::setContentFolder(mBakedContent);
    }

    // May be called again to change scenes: the game, coach and board handles then point to the
    // new ones. The old scene's lifetime is ended after the load has had its step and before the
    // new objects are made, so that their state is not wiped with it.
    void open(const std::string& name) {
        if (!scene::exists(name)) scene::add(name, [] {});
        scene::load(name);
        engine::step();
        endLifetime(Lifetime::Scene);
        game = Camera::createMain({0, 0, -5}, {0, 0, 0}).node().add<Listener>();
        Messaging::AddListener(*game);
        const GameHud hud = addGameHud();
        coach = hud.coach;
        board = hud.board;
        engine::step();
    }

    void addClip(const std::string& path, float seconds = 0.5f) {
        // The samples start at zero: the default half second makes 4000 of them. The file holds
        // WAV data under an .ogg name.
        const AudioClip::Samples silence(static_cast<size_t>(seconds * 8000));
        files::write(content.path() / (path + ".ogg"), AudioClip::fromSamples(path, silence, 8000)->toWav());
    }
    void addCoachClips(const std::string& names) {
        for (const std::string& name : text::words(names)) addClip("sfx/coach/" + name);
    }
    void showCaptions(const std::string& file, const std::string& resource = "vocontent") {
        files::write(content.path() / (resource + ".txt"), file);
        LocaleSettings::subtitlesEnabled = LocaleSettings::showSubtitles = true;
    }

    /// Steps until it holds; gives the seconds that took.
    static float waitFor(const std::function<bool()>& done) {
        // The condition is tested before a step, so one that already holds takes 0 seconds. It is
        // asked again after the loop and should therefore change nothing itself. After 5400 steps
        // the test fails, but the call still returns.
        int steps = 0;
        for (; !done() && steps < 60 * 90; ++steps) engine::step();
        EXPECT_TRUE(done()) << "still waiting";
        return steps * Time::kStep;
    }
    void letCoachFinish() {
        waitFor([this] { return !coach->IsTalking(); });
    }

    static Texts buttons() {
        Texts names;
        for (const auto& button : gui::recordedFrame().buttons)
            if (button.enabled && !button.covered) names.push_back(button.name);
        return names;
    }
    static void tap(Vec2 position) {
        // Press and release fall in separate steps, so the interface sees the button held for a
        // frame.
        input::feedPress(position);
        engine::step();
        input::feedRelease(position);
        engine::step();
    }
    static void tap(const std::string& name) {
        // Brings the recorded frame up to date before the button is looked up by name; covered
        // buttons are passed over.
        engine::step();
        for (const auto& button : gui::recordedFrame().buttons)
            if (button.name == name && !button.covered) return tap(button.rect.center());
        ADD_FAILURE() << "no button " << name;
    }
    /// The visible texts whose middle is in the area, joined.
    static std::string textIn(Rect area) {
        std::string shown;
        for (const auto& item : gui::recordedFrame().items)
            if (area.contains(item.screenRect().center())) shown += item.text;
        return shown;
    }

    TemporaryFolder content;
    Texts played; ///< the names of the clips that have started
    Handle<Listener> game;
    Handle<Coach> coach;
    Handle<ScoreBoard> board;

private:
    // Initialised before the constructor's body runs, so it keeps the folder that was set before
    // the switch.
    const std::filesystem::path mBakedContent = files::contentFolder();
};

} // namespace blorvy::test
