/*
 * Registers a builder for the game show's scene. It lays out the set, hangs the spotlights and the
 * host on places found in it, and puts the show and its display on the main camera's node.
 */
#include "gameshow/scenes.h"

#include "avatar/avatar.h"
#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "foundation/movers.h"
#include "gameshow/display.h"
#include "gameshow/game_show.h"

namespace blorvy {
namespace {

void buildStudio() {
    scene::spawn<CurriculumHolder>();
    addCoach();
    scene::environment().skyLight = {0.82f, 0.80f, 0.86f};
    scene::environment().groundLight = {0.68f, 0.62f, 0.70f};

    // Has to come before the host and the camera, as both take their positions from nodes of the
    // set.
    Node& set = scene::instantiate("gameshow/set");
    for (const char* spot : {"SPOTLIGHT1", "SPOTLIGHT2"}) scene::instantiate("gameshow/spotlight", set.find(spot));

    Node& host = scene::instantiate("gameshow/host", set.find("hostPos"));
    Avatar::AddSpeakingMouth(host, 1);
    host.name = "Host";
    host.collider = Collider::box({0, 1.15f, 0}, {1.4f, 2.3f, 1.2f});

    Camera& camera = Camera::createMain(set.require("FarTarget").position(), {0, 0, 0});
    camera.node().setRotation(set.require("FarTarget").rotation());
    camera.fieldOfView = 40;
    camera.backgroundTop = camera.backgroundBottom = Color::hex(0x6A4BD8);
    camera.node().add<VIruCamera>();
    // GameShow::Init leaves out the tuxedo when no host is set.
    camera.node().add<GameShow>().host = host;
    camera.node().add<SGSDisplay>();
}

} // namespace

void addGameShowScenes() {
    scene::add("GameShow", buildStudio);
}

} // namespace blorvy
