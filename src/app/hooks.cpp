/*
 * Joins the hooks that lower layers call to the code in higher layers that answers them, so the
 * lower layers need not include the higher ones. Most areas do this in a connect function of their
 * own, and the rest is connected here directly. The Game constructor calls it before it loads the
 * first scene.
 */
#include "teaching/hooks.h"
#include "app/game.h"
#include "assessment/scenes.h"
#include "avatar/shop/scenes.h"
#include "coach/hooks.h"
#include "curriculum/game_exit.h"
#include "curriculum/learner_calls.h"
#include "games/rescue_dance/dance/dance_studio.h"
#include "gameshow/story_selection.h"
#include "hub/activity_board.h"
#include "hub/scenes.h"
#include "letters/overlay/overlay.h"
#include "letters/scenes.h"
#include "rewards/scenes.h"
#include "rounds/quest_manager.h"
#include "server/content_loader.h"
#include "startup/scenes.h"
#include "stories/scenes.h"
#include "teaching/hooks.h"
#include "teaching/movies.h"
#include "teaching/scenes.h"

namespace blorvy {

void connectAllHooks() {
    // Each area connects the hooks whose far end it owns.
    connectSession();
    connectStoryHooks();
    connectLearnerCalls();
    connectHub();
    connectDogClick();
    connectDanceStudio();
    connectRewardBook();
    connectLetterOverlay();
    connectRounds();
    connectTeachingHooks();
    TeachingHooks::setOverlayBackdrop.connect([](bool dims) { IA::mBGScreen = dims; });
    BoardHooks::addStorySelection.connect([](Node& board) { board.add<StorySelection>(); });
    // This hook and the next go through StorySelection::The, so a StorySelection must exist by the
    // time either is called; the hook above adds one to a board.
    BoardHooks::startStorySelection.connect([] { StorySelection::The->StartStorySelection(); });
    BoardHooks::stopStorySelection.connect([] { StorySelection::The->Stop(); });
    CoachHooks::playMovie.connect([](const std::string& movie) { AB::PlayMovieSafe(movie); });
    GameExitHooks::UnloadSGSBundle.connect(AB::UnloadSGSBundle);
    GameExitHooks::UnloadClothesIcons.connect(AB::UnloadClothesIcons);
    GameExitHooks::SetAssetBundle.connect(AB::SetAssetBundle);
    connectAssessment();
}

} // namespace blorvy
