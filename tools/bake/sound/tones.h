/*
 * Renders one Tone from its own start, without applying `at`.
 */
#pragma once

#include "bake/sound/score.h"

namespace blorvy::bake {

Audio renderTone(const Tone& tone);

} // namespace blorvy::bake
