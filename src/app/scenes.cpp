#include "startup/scenes.h"
#include "app/game.h"

namespace blorvy {

void addAllScenes() {
    // The start-up scenes come first: the game opens scene 0.
    addStartupScenes();
}

} // namespace blorvy
