#include "app/game.h"

namespace blorvy {

void connectAllHooks() {
    // Each area connects the hooks whose far end it owns.
}

} // namespace blorvy
