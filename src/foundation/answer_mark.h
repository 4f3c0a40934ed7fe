#pragma once

#include "engine/math.h"

#include <vector>

namespace blorvy {
class Node;
}

/// The sign over a chosen answer: a green disc with a tick and a bright chime when it is right, a coral disc with a
/// cross and a soft "uh-oh" when it is wrong, so that the two differ by shape and sound as well as by colour.
namespace blorvy::answers {

/// Pops up at that point of the screen, stays a moment and fades. It ends with the scene.
void showMark(Vec2 where, bool right);
/// Over that point of the world, as the main camera sees it, moved by `beside` on the screen.
void showMarkOver(Vec3 world, bool right, Vec2 beside = {});
/// Beside what the chosen node shows, as the main camera sees it, on the first side of right, left, above and below
/// where it covers neither that nor what the others show; over its middle when it shows nothing.
void showMarkBeside(const Node& chosen, const std::vector<const Node*>& others, bool right);
/// How many marks of that kind are on show.
int marksShown(bool right);

} // namespace blorvy::answers
