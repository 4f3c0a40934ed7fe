/*
 * Registers builders for the two scenes under the names that Common::ChangeScene is given. Each
 * builder makes a main camera, puts the component that runs the scene on its node and adds the
 * pause overlay.
 */
#include "games/rescue_dance/rescue/scenes.h"

#include "coach/hud.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "foundation/fade.h"
#include "foundation/movers.h"
#include "games/rescue_dance/rescue/animal_rescue.h"
#include "games/rescue_dance/rescue/select_costume.h"

namespace blorvy {
namespace {

void buildCostumeAward() {
    scene::instantiate("rescue/podium");
    Camera& camera = Camera::createMain({0, 2, -8.4f}, {0, 1.4f, 0});
    camera.fieldOfView = 45;
    camera.backgroundTop = Color::hex(0x4A3AA8);
    camera.backgroundBottom = Color::hex(0xB58CF7);
    camera.node().add<SelectCostume>();
    scene::spawn<PauseOverlay>();
}

void buildRescue() {
    Node& camera = Camera::createMain({0, 4, -10}, {0, 4, 0}).node();
    // AnimalRescue moves the view through VIruCamera::setMainTarget, so this camera needs the
    // component; the costume award never moves its own.
    camera.add<VIruCamera>();
    camera.add<ScreenFade>();
    camera.add<AnimalRescue>();
    scene::spawn<PauseOverlay>();
}

} // namespace

void addRescueScenes() {
    scene::add("SelectCostume", buildCostumeAward);
    scene::add("AnimalRescue", buildRescue);
}

} // namespace blorvy
