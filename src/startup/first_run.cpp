/*
 * Copies packaged files into the data folder, at most one in each update, and then opens the start
 * screen. `start` builds the list, `update` works through it and `onGui` shows how far it is. The
 * stored flag is set only after the last file, so an interrupted run starts over and skips the
 * copies already there.
 */
#include "startup/first_run.h"

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/ui.h"

namespace blorvy {
namespace {

const std::string kDone = "LoadNewSceneDone";

/// An existing copy is never replaced.
bool CopyStreamingAsset(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::exists(files::dataFolder() / path, ignored)) return true;
    const auto bytes = assets::readFile(text::lower(path));
    return bytes && files::write(files::dataFolder() / path, *bytes);
}

} // namespace

void LoadNewScene::start() {
    if (DevicePrefs::getInt(kDone) == 1) return;
    for (const std::string& piece : text::split(assets::findText("tables/first_run_files").value_or(""), ';')) {
        const std::string name = text::trim(piece);
        if (name.empty()) continue;
        if (files::isConfined(name))
            paths.push_back("public/" + name);
        else
            log::error("The list of packaged files names \"{}\", which lies outside their folder.", name);
    }
}

void LoadNewScene::update() {
    if (handled == paths.size()) {
        DevicePrefs::setInt(kDone, 1);
        scene::load("StartScreen");
    } else if (CopyStreamingAsset(paths[handled])) {
        ++handled;
    } else if (--maxerrors == 0) {
        // A failed file is tried again at the next update; the hundredth failure in all asks the
        // game to quit.
        log::error("The packaged file {} could not be copied.", paths[handled]);
        engine::requestQuit();
        enabled = false;
    }
}

void LoadNewScene::onGui() {
    ui::meadow();
    // An empty list would divide by zero.
    if (!paths.empty()) ui::progressBar({170, 460, 300, 40}, static_cast<float>(handled) / paths.size());
}

} // namespace blorvy
