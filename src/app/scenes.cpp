/*
 * Registers the scenes of the whole game by calling the registration function of one area after
 * another. The order of the calls counts, so a new area is best added at the end, where the scenes
 * before it keep their places.
 */
#include "startup/scenes.h"
#include "app/game.h"
#include "assessment/scenes.h"
#include "avatar/shop/scenes.h"
#include "games/race/scenes.h"
#include "games/rescue_dance/dance/dance_studio.h"
#include "games/rescue_dance/rescue/scenes.h"
#include "games/words/scenes.h"
#include "gameshow/scenes.h"
#include "hub/scenes.h"
#include "letters/scenes.h"
#include "rewards/scenes.h"
#include "stories/scenes.h"
#include "teaching/scenes.h"

namespace blorvy {

void addAllScenes() {
    // The start-up scenes come first: the game opens scene 0.
    addStartupScenes();
    addStoryScenes();
    addHubScenes();
    addShopScenes();
    addRewardScenes();
    addWordGameScenes();
    addRaceScenes();
    addDanceScenes();
    addRescueScenes();
    addGameShowScenes();
    addLetterScenes();
    addTeachingScenes();
    addAssessmentScenes();
}

} // namespace blorvy
