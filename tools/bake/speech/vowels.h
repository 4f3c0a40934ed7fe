#pragma once

#include "bake/speech/voices.h"

#include <map>

namespace blorvy::bake {

/// Where a voice's vowel has its first formants, in Hz; a third of 0 is not known, or left where the voice has it.
struct Formants {
    double first = 0, second = 0, third = 0;
};

const std::map<std::string, Formants>& shortVowelTargets(VowelSpace space);

/// The first three formants of the steady middle of a stretch of voiced sound, from `from` to `to` seconds, in a voice
/// of the given space: the resonances of its smoothed spectrum.
Formants measureFormants(const Audio& audio, VowelSpace space, double from, double to);

/// Says a lone word with the voice's clearest unit for each of its short vowels: of the vowel itself and its closer
/// neighbour ("iy" for "ih", "ih" for "eh"), the one whose formants, measured in a fixed frame, lie nearer to the
/// vowel's place in the space. Each segment keeps the name of the vowel that it stands for, for `clarifyVowels`.
Utterance sayWithClearVowels(EnglishVoice voice, VowelSpace space, const std::vector<Token>& words, double stretch);

/// Moves each short vowel of the words (a, e, i, o, u as in bat, bet, bit, hot, but) towards its place in the space,
/// and so away from the others, by reshaping the spectrum of its middle; its pitch and its edges are kept. Synthetic
/// voices blur these five into one, which a child who learns to read by them cannot hear apart.
void clarifyVowels(Utterance& said, VowelSpace space);

} // namespace blorvy::bake
