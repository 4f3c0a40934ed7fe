#include "bake/speech/heard.h"

#include "bake/sound/loudness.h"
#include "bake/speech/markup.h"
#include "bake/speech/voices.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <set>

namespace blorvy::bake {

namespace {

/// As far under the others as a letter sound may be: a child who hears them one after another hears it as missing.
constexpr double kMostUnder = 6;

bool isStopPhone(const std::string& phone) {
    return phone == "p" || phone == "t" || phone == "k" || phone == "b" || phone == "d" || phone == "g" ||
           phone == "ch" || phone == "jh";
}

/// A word's opening burst sounds this soon after the clip starts, and no more than this far under the clip: the
/// voices' own "p" came 80-130 ms late and 19-27 LU under.
constexpr double kLatestBurst = 0.04;
constexpr double kMostUnderItself = 18;

/// A letter sound sounds as soon as it is played, where the second voice's syllables that open with "b" or "g" hummed
/// faintly for 70-80 ms first, heard as a delay. A breath or a soft hiss that opens a sound lies far under its vowel,
/// and is not taken for silence.
constexpr double kLatestSound = 0.06;

bool opensWithBreath(const std::vector<std::string>& phones) {
    static const std::set<std::string> kSoft = {"hh", "th", "dh", "f", "v"};
    return !phones.empty() && kSoft.contains(phones[0]);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

struct Measured {
    const LetterSoundClip* clip;
    std::string group;
    double loudness, burst, opens;
    int rate;
};

void check(Bake& bake, const std::vector<LetterSoundClip>& clips) {
    std::vector<Measured> measured;
    for (const LetterSoundClip& clip : clips)
        bake.attempt(clip.where, [&] {
            const Audio audio = decodeAudio(bake.bytes(clip.clip));
            measured.push_back({&clip, clip.voice + ' ' + (clip.isWord ? "word" : kindOfSound(clip.phones)),
                                loudnessOf(audio), openingLoudnessOf(audio), openingTimeOf(audio), audio.rate});
        });
    std::map<std::string, std::vector<double>> loudness, bursts;
    for (const Measured& sound : measured) {
        loudness[sound.group].push_back(sound.loudness);
        bursts[sound.group].push_back(sound.burst);
    }
    std::map<std::string, std::pair<double, double>> medians;
    for (const auto& [group, values] : loudness) medians[group] = {median(values), median(bursts[group])};

    for (const Measured& sound : measured) {
        const auto [usual, usualBurst] = medians[sound.group];
        const LetterSoundClip& clip = *sound.clip;
        if (clip.phones.size() > 1 && opensWithStop(clip.phones) &&
            (sound.opens > kLatestBurst || sound.burst < sound.loudness - kMostUnderItself))
            bake.error(clip.where,
                       fmt::format("the \"{}\" that opens \"{}\" cannot be heard: its burst sounds {:.0f} ms "
                                   "after the start, {:.1f} LU under the clip",
                                   clip.phones[0], clip.path, 1000 * sound.opens, sound.loudness - sound.burst));
        if (clip.isWord) continue;
        // Fragments of speech are kept at a lower rate, which would lose the hiss that tells "s" from "sh".
        if (sound.rate != kLetterSoundRate)
            bake.error(clip.where,
                       fmt::format("the letter sound \"{}\" is kept at {} Hz, where the others are at {} Hz", clip.path,
                                   sound.rate, kLetterSoundRate));
        if (!opensWithStop(clip.phones) && !opensWithBreath(clip.phones) && sound.opens > kLatestSound)
            bake.error(clip.where, fmt::format("the letter sound \"{}\" starts late: it is silent for {:.0f} ms",
                                               clip.path, 1000 * sound.opens));
        if (sound.loudness < usual - kMostUnder)
            bake.error(clip.where, fmt::format("the letter sound \"{}\" is too quiet to be heard among the others: "
                                               "{:.1f} LUFS, {:.1f} LU under the median of the {} sounds",
                                               clip.path, sound.loudness, usual - sound.loudness, sound.group));
        else if (clip.phones.size() == 1 && isStopPhone(clip.phones[0]) && sound.burst < usualBurst - kMostUnder)
            bake.error(clip.where, fmt::format("the burst of the letter sound \"{}\" cannot be heard: its opening is "
                                               "{:.1f} LUFS at most, {:.1f} LU under the median of the {} sounds",
                                               clip.path, sound.burst, usualBurst - sound.burst, sound.group));
    }
}

} // namespace

bool opensWithStop(const std::vector<std::string>& phones) {
    return !phones.empty() && (phones[0] == "p" || phones[0] == "t" || phones[0] == "k");
}

std::string kindOfSound(const std::vector<std::string>& phones) {
    const bool hasVowel = std::any_of(phones.begin(), phones.end(), [](const std::string& p) { return isVowel(p); });
    if (phones.size() == 1) return hasVowel ? "vowel" : "consonant";
    return hasVowel ? "syllable" : "blend";
}

void checkLetterSounds(Bake& bake, std::vector<LetterSoundClip> clips) {
    bake.later([&bake, clips = std::move(clips)] { check(bake, clips); });
}

} // namespace blorvy::bake
