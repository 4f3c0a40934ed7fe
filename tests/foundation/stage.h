/*
 * Gives a test a running engine with a small scene and a content folder of its own. Stage points
 * the global folders at a temporary one, opens a scene and puts a Probe on its camera; the probe
 * notes messages and can draw in the GUI pass. Tests add files, tap and step, and the destructor
 * shuts the engine down and restores the content folder for the next test.
 */
#pragma once

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "support/folders.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>

namespace blorvy {

using Texts = std::vector<std::string>;

/// Notes the messages to its node, and runs a test's drawing in the GUI pass.
struct Probe final : Component {
    Texts heard;
    std::function<void()> draw;

    void onMessage(const Message& message) override {
        heard.push_back(std::string(message.name) + (message.text().empty() ? "" : " " + message.text()));
    }
    void onGui() override {
        if (draw) draw();
    }
};

/// A scene with a probe on its camera, over an empty content folder.
class Stage : public testing::Test {
protected:
    Stage() {
        // The scenes are added once per program, not once per test. Their builders are empty,
        // because open supplies the camera.
        static const bool added = [] {
            for (const char* name : {"StartScreen", "LoaderScene", "Game"}) scene::add(name, [] {});
            return true;
        }();
        (void)added;
        files::setDataFolder(folder.path() / "data");
        useContent(folder.path());
        LocaleSettings::LANGUAGE = "en";
        open("Game");
    }
    ~Stage() override {
        // The engine goes down while the folder, the log and the probe still exist, since members
        // are destroyed only after this body.
        engine::shutDown();
        endLifetime(Lifetime::Scene);
        endLifetime(Lifetime::Learner);
        useContent(bakedContent);
    }

    static void useContent(const std::filesystem::path& content) {
        files::setContentFolder(content);
        // Otherwise assets loaded from the former folder could still be handed out.
        assets::clear();
    }
    void open(std::string_view name) {
        scene::load(name);
        // The load takes effect in this step, so the camera is made after it; made earlier, it
        // would go with the old scene.
        engine::step();
        probe = Camera::createMain({0, 0, -5}, {0, 0, 0}).node().add<Probe>();
    }
    static void tap(Vec2 position) {
        input::feedPress(position);
        // Press and release each get a frame of their own.
        engine::step();
        input::feedRelease(position);
        engine::step();
    }

    void addFile(const std::string& path, std::string_view bytes) { files::write(folder.path() / path, bytes); }
    /// The size is in logical units.
    void addPicture(const std::string& path, int width = 1, int height = 1) {
        // Writing the empty file creates the folders of the path; savePng then replaces it.
        addFile(path + ".png", "");
        // One logical unit is two pixels.
        Image(2 * width, 2 * height).savePng(folder.path() / (path + ".png"));
    }
    void addClip(const std::string& path, float seconds = 1) {
        const AudioClip::Samples silence(static_cast<size_t>(seconds * 8000));
        addFile(path + ".ogg", AudioClip::fromSamples(path, silence, 8000)->toWav());
    }

    // Read before the constructor's body changes the content folder, so that the destructor can
    // put it back.
    const std::filesystem::path bakedContent = files::contentFolder();
    test::TemporaryFolder folder;
    test::LogCapture log;
    Handle<Probe> probe;
};

} // namespace blorvy
