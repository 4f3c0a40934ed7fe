/*
 * Brings the whole game up in a fixed order and takes it down again; the first scene is requested
 * last, once hooks, server address and services are in place.
 */
#include "app/game.h"

#include "coach/hud.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/scene.h"
#include "flow/lifetime.h"
#include "server/endpoints.h"
#include "server/session.h"
#include "startup/loader_scene.h"

#include <mutex>

namespace blorvy {

Game::Game(const std::string& serverUrl) {
    static std::once_flag once;
    // A later Game in the same process does not register these again.
    std::call_once(once, [] {
        addAllScenes();
        scene::onEnded([] { endLifetime(Lifetime::Scene); });
        scene::onSetUpFailed(LoaderScene::leaveFailedScene);
    });
    files::removeInterruptedWrites(files::dataFolder());
    connectAllHooks();
    Endpoints::overrideForThisRun(serverUrl);
    Duvazuz::create();
    startCoachServices();
    scene::load(0);
}

Game::~Game() {
    engine::shutDown();
    endLifetime(Lifetime::Learner);
}

} // namespace blorvy
