/*
 * Registers the two teaching scenes and links outside calls to the page player and the movies.
 * Both scenes share the curriculum holder, the classroom backdrop and a main camera, whose node
 * carries the Teaching component.
 */
#include "teaching/scenes.h"

#include "coach/hooks.h"
#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "flow/calls.h"
#include "teaching/classroom.h"
#include "teaching/interactive.h"
#include "teaching/movies.h"
#include "teaching/teaching.h"
#include "teaching/web/page_driver.h"
#include "teaching/workbook.h"

namespace blorvy {
namespace {

class Backdrop final : public Component {
public:
    void onCreate() override { guiDepth = 10; }
    void onGui() override {
        // IA2 draws the classroom itself while it works, so the backdrop stays out of its way.
        if (!IA2::mWorking) teaching::drawClassroomAround(GameSelector::kDefaultFrame);
    }
};

/// Gives the main camera's node.
Node& buildClassroom() {
    scene::spawn<CurriculumHolder>();
    scene::create("bg").add<Backdrop>();
    return Camera::createMain({0, 0, -10}, {0, 0, 0}).node();
}

void buildWorkbook() {
    Node& camera = buildClassroom();
    addGameHud({.scoreBoard = false});
    auto& pagePlayer = camera.add<Teaching>();
    pagePlayer.IsWorkbook = true;
    camera.add<WorkbookMain>(pagePlayer, camera.add<IA2>());
}

void buildBucketPage() {
    // Teaching::start looks for this node by name, and does not start a bucket's page by itself
    // without it.
    scene::create("canvas");
    buildClassroom().add<Teaching>();
}

} // namespace

void addTeachingScenes() {
    scene::add("Workbook", buildWorkbook);
    scene::add("Teaching", buildBucketPage);
}

void connectTeachingHooks() {
    calls::pauseLessonPage.connect([](bool paused) {
        if (GameSelector::SP) GameSelector::SP->Pause(paused);
    });
    CoachHooks::playMovie.connect([](const std::string& movie) { AB::PlayMovieSafe(movie); });
}

} // namespace blorvy
