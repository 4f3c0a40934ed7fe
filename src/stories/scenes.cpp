#include "stories/scenes.h"

#include "avatar/figure.h"
#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "foundation/movers.h"
#include "server/session.h"
#include "stories/recording/studio.h"
#include "stories/storybot/pump.h"
#include "stories/storybot/reader.h"
#include "teaching/teaching.h"

namespace blorvy {
namespace {

Camera& cameraAt(const Node& marker, float fieldOfView) {
    Camera& camera = Camera::createMain(marker.position(), marker.position() + marker.forward());
    camera.fieldOfView = fieldOfView;
    return camera;
}

void buildPump() {
    scene::spawn<CurriculumHolder>();
    Node& set = scene::instantiate("stories/pump_room");
    cameraAt(set.require("camera"), 42);
    set.add<storybot_pump>();
}

void buildStoryBot() {
    scene::spawn<CurriculumHolder>();
    Node& set = scene::instantiate("stories/reading_room");
    set.localScale = Vec3(viru::kSetScale);
    Node& camera = cameraAt(set.require("VIruCamTrgOut"), 35).node();
    camera.add<VIruCamera>();
    camera.add<Teaching>();
    addGameHud({.scoreBoard = false});
    set.add<viru>();
}

void buildStudio() {
    scene::spawn<CurriculumHolder>();
    Node& set = scene::instantiate("stories/studio");
    addCoach(&Figure::spawn(Cast::Coach, &set.require("coach_pos")).node());
    scene::spawn<PauseOverlay>();
    cameraAt(set.require("camera"), 37).node().add<RecordingMain>();
}

} // namespace

void addStoryScenes() {
    scene::add("movie_storybot_pump", buildPump);
    scene::add("viru", buildStoryBot);
    scene::add("Recording_fgc", buildStudio);
}

void connectStoryHooks() {
    SessionHooks::stopRecording.connect(RecordingMain::StopRecording);
}

} // namespace blorvy
