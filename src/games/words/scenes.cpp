/*
 * Registers the word games' scenes by name, either with a class's own build function or with a
 * lambda that spawns the components.
 */
#include "games/words/scenes.h"

#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/scene.h"
#include "games/words/blimp/blimp.h"
#include "games/words/bump/motion_manager.h"
#include "games/words/vocab_mode.h"
#include "games/words/vocab_overlay/word_pop.h"
#include "games/words/word_wall/word_wall.h"

namespace blorvy {

void addWordGameScenes() {
    scene::add("MotionReading", MotionManager::build);
    scene::add("Blimp", Blimp::build);
    scene::add("Cleartheboard", ClearTheBoard::build);
    // The scene needs its own VocabMode, since the overlay's starts give false without an
    // instance.
    scene::add("wordpop", [] {
        scene::spawn<CurriculumHolder>();
        addGameHud();
        scene::spawn<VocabMode>();
        scene::spawn<wordpop>();
    });
}

} // namespace blorvy
