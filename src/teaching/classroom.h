#pragma once

#include "engine/math.h"

/// The room in which all teaching takes place. Both draw from a GUI pass.
namespace blorvy::teaching {

void drawClassroom();
/// The room with a wooden rail above and below the band that a page will cover.
void drawClassroomAround(Rect page);

} // namespace blorvy::teaching
