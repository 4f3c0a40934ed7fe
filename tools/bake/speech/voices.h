#pragma once

#include "bake/sound/audio.h"
#include "bake/speech/markup.h"

namespace blorvy::bake {

struct Segment {
    std::string phone;
    int token = -1; ///< index of the token that it belongs to; -1 for a pause
    double start = 0;
    double end = 0;
};

/// A synthesiser's raw output for a run of words.
struct Utterance {
    Audio audio;
    std::vector<Segment> segments;
};

/// The short vowels of a voice, placed where a listener tells them apart: a lower voice has lower formants.
enum class VowelSpace { Low, High };

/// An English voice; a `stretch` above 1 is slower.
using EnglishVoice = Utterance (*)(const std::vector<Token>& words, double stretch);

Utterance fliteVoice(const std::vector<Token>& words, double stretch);
Utterance festivalVoice(const std::vector<Token>& words, double stretch);
/// Spanish or Korean, by espeak-ng's name for the voice. It gives no segments.
Utterance foreignVoice(const std::string& voice, const std::string& text, double stretch);

/// Makes the hiss of "s", "sh", "f" and "th" of the shape that tells them apart, and gives a stop before a pause a
/// burst that can be heard, in the voice's own output.
void clarifyConsonants(Utterance& said);

/// Speech is kept at 16 kHz, and letter sounds at a rate that holds the high hiss of "s" and "f".
constexpr int kSpeechRate = 16000;
constexpr int kLetterSoundRate = 22050;

/// Levelled by its audible part, a sound as short as a stop, or a word whose vowel is soft beside its hiss, is still
/// heard as far quieter than a held sound: this raises a clip of one sound or word to within 5 LU of one.
void liftToBeHeard(Audio& audio, float loudness);

/// The sound of a letter or a blend on its own, levelled against speech of the given loudness; its short vowels are
/// set apart in the voice's space as those of a word said alone.
Audio letterSound(EnglishVoice voice, VowelSpace space, const std::vector<std::string>& phones, double stretch,
                  float loudness);

} // namespace blorvy::bake
