#include "app/game.h"
#include "startup/scenes.h"

namespace blorvy {

void connectAllHooks() {
    // Each area connects the hooks whose far end it owns.
    connectSession();
}

} // namespace blorvy
