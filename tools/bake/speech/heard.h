#pragma once

#include "bake/bake.h"

namespace blorvy::bake {

/// A baked letter sound or blend, for the check that every one of them can be heard.
struct LetterSoundClip {
    std::string path;
    std::vector<std::string> phones; ///< what it says
    std::string voice;               ///< "coach's": the clips of a voice are weighed against each other
    Ticket clip;
    Where where;
    bool isWord = false; ///< a word is only checked for the burst that opens it
};

/// Whether the sounds open with a voiceless stop, whose burst must be heard at once.
bool opensWithStop(const std::vector<std::string>& phones);

/// The group of sounds that a letter sound is weighed against: "vowel", "consonant", "blend" (consonants together)
/// or "syllable" (more than one sound, one of them a vowel).
std::string kindOfSound(const std::vector<std::string>& phones);

/// Once the clips are made, measures each one and reports those more than 6 LU under the median of their voice's
/// sounds of that kind, the stops whose opening burst is more than 6 LU under the median opening of that kind, and
/// the syllables and words that open with a voiceless stop whose burst comes late or is weak against the clip.
void checkLetterSounds(Bake& bake, std::vector<LetterSoundClip> clips);

} // namespace blorvy::bake
