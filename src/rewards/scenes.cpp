/*
 * Registers the builders of the three reward scenes by name and routes the story code's hooks to
 * the reward book. Both award scenes spawn a `CurriculumHolder` before their own part starts.
 */
#include "rewards/scenes.h"

#include "curriculum/curriculum_holder.h"
#include "engine/scene.h"
#include "rewards/awards/ceremony.h"
#include "rewards/awards/level_award.h"
#include "rewards/room/reward_room.h"
#include "stories/hooks.h"

namespace blorvy {

void addRewardScenes() {
    scene::add("Rewardroom", rewardroom::build);
    scene::add("movie_award", [] {
        scene::spawn<CurriculumHolder>();
        scene::spawn<Award_triggers>();
    });
    scene::add("movie_RewardRoomGetDVD", [] {
        scene::spawn<CurriculumHolder>();
        playLevelAward();
    });
}

void connectRewardBook() {
    // The book is looked up on each call, so connecting may come before it exists. Without one the
    // mode reads as 0 and the other two hooks do nothing.
    RewardBookHooks::GetMode.connect([] { return RRBook::mInstance ? RRBook::mInstance->GetMode() : 0; });
    RewardBookHooks::AddParticles.connect([](const NWord& word) {
        if (RRBook::mInstance) RRBook::mInstance->AddParticles(word);
    });
    RewardBookHooks::WordHasArrived.connect([](int index) {
        if (RRBook::mInstance) RRBook::mInstance->WordHasArrived(index);
    });
}

} // namespace blorvy
