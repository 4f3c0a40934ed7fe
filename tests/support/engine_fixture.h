#pragma once

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/scene.h"
#include "support/folders.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace blorvy::test {

/// A component whose hooks a test fills in.
struct Scripted final : Component {
    std::function<void()> starting, updating, drawing, ending;

    void start() override { run(starting); }
    void update() override { run(updating); }
    void onGui() override { run(drawing); }
    void onDestroy() override { run(ending); }

private:
    static void run(const std::function<void()>& hook) {
        if (hook) hook();
    }
};

/// An empty scene, a fresh data folder and a captured log.
class EngineTest : public testing::Test {
protected:
    EngineTest() {
        files::setDataFolder(data.path());
        assets::clear();
        scene::add("empty", [] {});
        scene::load("empty");
        engine::step();
    }
    void TearDown() override { engine::shutDown(); }

    TemporaryFolder data;
    LogCapture logged;
};

} // namespace blorvy::test
