#include "hub/scenes.h"

#include "coach/options.h"
#include "curriculum/curriculum_holder.h"
#include "engine/scene.h"
#include "flow/calls.h"
#include "hub/activity_board.h"
#include "hub/lesson_select.h"

namespace blorvy {

void addHubScenes() {
    scene::add("ActivityBoard", [] {
        scene::spawn<CurriculumHolder>();
        scene::spawn<Options>();
        BoardHooks::addStorySelection(scene::spawn<activityboard>().node());
    });
    scene::add("LessonSelect", [] {
        scene::spawn<CurriculumHolder>();
        scene::spawn<lessonselect>();
    });
}

void connectHub() {
    calls::addRewardTime.connect(activityboard::AddRewardTime);
    calls::updateRewardTime.connect(activityboard::UpdateRewardTime);
    calls::refreshHFW.connect(activityboard::RefreshHFW);
}

} // namespace blorvy
