/*
 * Registers the dance studio's scene and its stop call, and holds the builder that puts the scene
 * together. The room is made first because the lights, the music player, the flea and the camera
 * are all placed by named nodes inside it.
 */
#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/animation.h"
#include "engine/scene.h"
#include "flow/calls.h"
#include "foundation/buttons.h"
#include "games/rescue_dance/dance/dance_studio.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

void addLights(Node& room) {
    scene::environment().skyLight = {0.62f, 0.60f, 0.68f};
    scene::environment().groundLight = {0.52f, 0.48f, 0.58f};
    room.require("napfeny").add<Light>().intensity = 0.26f;
    Light& lamp = room.require("light").add<Light>();
    lamp.kind = Light::Kind::Point;
    lamp.color = kWhite;
    lamp.intensity = 0.36f;
    lamp.range = 30;
}

void buildStudio() {
    scene::spawn<CurriculumHolder>();
    // The lesson chooses room and music player together. Both rooms need the same node names:
    // "napfeny", "light", "radioPos", "fleaPos" and "camPos".
    const bool onTheRoof = PuxMain::GetLesson() >= DanceStudio::kFirstLessonOnTheRoof;
    Node& room = scene::instantiate(onTheRoof ? "dance/dance_studio_uj" : "dance/dance_studio");
    room.animation().play("idle");
    addLights(room);
    scene::instantiate(onTheRoof ? "dance/jukebox" : "dance/radio", &room.require("radioPos"));
    Node& flea = scene::instantiate("films/flea", &room.require("fleaPos"));
    // The sphere reaches from 0.10 below the flea's origin to 0.80 above it.
    flea.collider = Collider::sphere({0, 0.35f, 0}, 0.45f);
    flea.animation().play("idle");

    const Node& camPos = room.require("camPos");
    // The second point lies one unit ahead of the marker, so turning "camPos" in the model turns
    // the view.
    Camera& camera = Camera::createMain(camPos.position(), camPos.position() + camPos.forward());
    camera.fieldOfView = 45;
    camera.backgroundTop = Color::hex(0x1D1A4F);
    camera.backgroundBottom = Color::hex(0x7A4FC9);

    ScoreBoard::onlyWelding = true;
    addGameHud();
    scene::spawn<SkipButton>();
    // Added last, when the room, the music player, the flea and the HUD are already there.
    camera.node().add<DanceStudio>();
}

} // namespace

void addDanceScenes() {
    scene::add("DanceStudio", buildStudio);
}

void connectDanceStudio() {
    calls::stopDanceStudio.connect(DanceStudio::Stop);
}

} // namespace blorvy
