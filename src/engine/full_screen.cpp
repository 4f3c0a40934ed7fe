/*
 * Passes both calls on to the one World, keeping no state itself.
 */
#include "engine/full_screen.h"

#include "engine/inner/world.h"

namespace blorvy::fullScreen {

void giveTo(Node& node) {
    World::get().interruptFor(node);
}

bool isTaken() {
    return World::get().isInterrupted();
}

} // namespace blorvy::fullScreen
