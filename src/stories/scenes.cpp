/*
 * Registers three scene builders by name and links the session's stop hook to the recording
 * studio. Each builder spawns a curriculum holder, instantiates a set, aims the main camera from a
 * marker in that set and attaches the components that run the scene. addStoryScenes hands the
 * builders over without running them.
 */
#include "stories/scenes.h"

#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "foundation/movers.h"
#include "server/session.h"
#include "stories/recording/play_recording.h"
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

/// They would stand in front of the words that are to be read.
void hideNameLabels() {
    // One pass over the components present now, so a label created later is not touched. The
    // builders that need this call it last.
    for (Component* component : scene::components())
        if (auto* label = dynamic_cast<PuxName*>(component)) label->visible = false;
}

void buildPump() {
    scene::spawn<CurriculumHolder>();
    Node& set = scene::instantiate("stories/pump_room");
    cameraAt(set.require("camera"), 42);
    // The component goes on the set because it looks up markers such as "bot_pos" and "StartPos"
    // through its own node.
    set.add<storybot_pump>();
    hideNameLabels();
}

void buildStoryBot() {
    scene::spawn<CurriculumHolder>();
    Node& set = scene::instantiate("stories/reading_room");
    // Scaled before the camera marker is read, since cameraAt takes the marker's position once.
    set.localScale = Vec3(viru::kSetScale);
    Node& camera = cameraAt(set.require("VIruCamTrgOut"), 35).node();
    camera.add<VIruCamera>();
    camera.add<Teaching>();
    addGameHud({.scoreBoard = false});
    set.add<viru>();
    hideNameLabels();
}

void buildStudio() {
    scene::spawn<CurriculumHolder>();
    Node& set = scene::instantiate("stories/studio");
    addCoach(&Figure::spawn(Cast::Coach, &set.require("coach_pos")).node());
    scene::spawn<PauseOverlay>();
    Node& camera = cameraAt(set.require("camera"), 37).node();
    camera.add<PlayRecording>();
    camera.add<RecordingMain>();
}

} // namespace

void addStoryScenes() {
    scene::add("movie_storybot_pump", buildPump);
    scene::add("viru", buildStoryBot);
    scene::add("Recording_fgc", buildStudio);
}

void connectStoryHooks() {
    // This is a static member, so it can be connected before a studio exists.
    SessionHooks::stopRecording.connect(RecordingMain::StopRecording);
}

} // namespace blorvy
