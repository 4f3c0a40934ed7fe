#pragma once

#include "bake/sound/score.h"
#include "bake/speech/speech.h"

namespace blorvy::bake {

/// The dog's singing voice: one word of the text (marked up as for speech, without pauses) to each note of the tune,
/// its syllables sharing the note. The first word falls on its note's time, so the sound lies in time with a score of
/// that tempo. Notes from C4 to C5 suit it. Slow: call it in a job.
Spoken sing(std::string_view text, const Track& tune, double tempo);
/// Everything that `sing` depends on, for a job's recipe.
std::string singingRecipe(std::string_view text, const Track& tune, double tempo);

} // namespace blorvy::bake
