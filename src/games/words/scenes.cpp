#include "games/words/scenes.h"

#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/scene.h"
#include "games/words/vocab_mode.h"
#include "games/words/vocab_overlay/word_pop.h"

namespace blorvy {

void addWordGameScenes() {
    scene::add("wordpop", [] {
        scene::spawn<CurriculumHolder>();
        addGameHud();
        scene::spawn<VocabMode>();
        scene::spawn<wordpop>();
    });
}

} // namespace blorvy
