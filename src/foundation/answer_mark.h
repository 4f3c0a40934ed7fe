#pragma once

#include "engine/math.h"

/// The sign over a chosen answer: a green disc with a tick and a bright chime when it is right, a coral disc with a
/// cross and a soft "uh-oh" when it is wrong, so that the two differ by shape and sound as well as by colour.
namespace blorvy::answers {

/// Pops up at that point of the screen, stays a moment and fades. It ends with the scene.
void showMark(Vec2 where, bool right);
/// Over that point of the world, as the main camera sees it, moved by `beside` on the screen.
void showMarkOver(Vec3 world, bool right, Vec2 beside = {});
/// How many marks of that kind are on show.
int marksShown(bool right);

} // namespace blorvy::answers
