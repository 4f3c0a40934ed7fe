#pragma once

#include "bake/sound/audio.h"

namespace blorvy::bake {

/// How loud a short clip sounds, such as a letter sound, in LUFS: the energy of its loudest 0.2 s, weighted as the
/// ear hears it. A sound shorter than that is heard as quieter than a held one of the same level, as the ear sums
/// about that long; silence after it changes nothing. -70 for silence.
double loudnessOf(const Audio& audio);

/// The loudest 10 ms of the first 40 ms after a clip turns audible (30 LU under its loudest 10 ms), weighted as
/// above, in LUFS: how well the burst that opens a stop is heard.
double openingLoudnessOf(const Audio& audio);

/// When, in seconds from its start, a clip turns audible as above.
double openingTimeOf(const Audio& audio);

} // namespace blorvy::bake
