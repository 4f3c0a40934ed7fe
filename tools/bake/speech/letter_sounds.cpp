#include "bake/bake.h"
#include "bake/sound/loudness.h"
#include "bake/speech/frames.h"
#include "bake/speech/hiss.h"
#include "bake/speech/voices.h"
#include "bake/speech/vowels.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace blorvy::bake {

namespace {

constexpr double kHeld = 0.5;
constexpr double kShortest = 0.2;
/// What is left of the vowel after a voiced stop: enough to hear the stop, too little to hear "buh".
constexpr double kVowelAfterVoiced = 0.03;
/// A "w", a "y" or a blend that ends in a voiced sound keeps the vowel that it used to.
constexpr double kVowelAfterGlide = 0.085;
constexpr double kVowelAfterVoiceless = 0.012;
constexpr double kHumBeforeVoiced = 0.02;

bool isOneOf(const std::string& phone, std::string_view list) {
    return list.find(' ' + phone + ' ') != std::string_view::npos;
}

bool isStop(const std::string& phone) {
    return isOneOf(phone, " b d g p t k ch jh ");
}

bool isVoiceless(const std::string& phone) {
    return isOneOf(phone, " p t k ch f th s sh hh ");
}

/// A voice and the place of its short vowels.
struct SoundVoice {
    EnglishVoice voice;
    VowelSpace space;
};

/// Says the phones as a word, with its short vowels set apart unless `isVowelHeard` is false, and keeps only the
/// segments of that word.
Utterance sayCarrier(SoundVoice voice, const std::vector<std::string>& phones, double stretch,
                     bool isVowelHeard = true) {
    Utterance said = sayWithClearVowels(voice.voice, voice.space, {{.after = ".", .phones = phones}}, stretch);
    if (isVowelHeard) clarifyVowels(said, voice.space);
    clarifyConsonants(said);
    std::erase_if(said.segments, [](const Segment& segment) { return segment.token < 0; });
    if (said.segments.size() != phones.size()) throw Error("the voice did not say the phones as given");
    return said;
}

/// Says the carrier so slowly that the part `from`..`to` of one phone lasts `seconds`, and cuts that out.
Audio hold(SoundVoice voice, const std::vector<std::string>& carrier, size_t index, double from, double to,
           double seconds) {
    double stretch = 2;
    Utterance said;
    for (int pass = 0; pass < 3; ++pass) {
        if (pass > 0) stretch *= seconds / ((said.segments[index].end - said.segments[index].start) * (to - from));
        said = sayCarrier(voice, carrier, std::clamp(stretch, 0.5, 16.0));
    }
    const Segment& phone = said.segments[index];
    const double length = phone.end - phone.start;
    return said.audio.slice(phone.start + from * length, phone.start + to * length);
}

Audio heldSound(SoundVoice voice, const std::string& phone, double stretch);

/// The voices speak at 16 kHz, which cuts off what tells "s" from "sh" and "f" from "th"; their held hiss is made
/// afresh at the letter sounds' rate: "s" high and sharp, "sh" low and full, "f" soft and in between, "th" soft, high
/// and flat.
const std::map<std::string, Hiss>& hisses() {
    static const std::map<std::string, Hiss> kHisses = {
        {"s", {{{7200, 2.2, 1}, {9000, 2.5, 0.6f}}}},
        {"sh", {{{2700, 2.4, 1}, {3800, 2.6, 0.7f}}}},
        {"f", {{{3000, 1.0, 0.7f}, {5500, 1.0, 0.6f}}}},
        {"th", {{{6500, 0.7, 1}, {9500, 1.2, 0.8f}}}},
    };
    return kHisses;
}

/// Noise through the hiss's bands, rising and falling smoothly; the same every time.
Audio madeHiss(const Hiss& hiss, double seconds) {
    Audio audio{kLetterSoundRate, bandNoise(hiss, kLetterSoundRate, size_t(seconds * kLetterSoundRate))};
    audio.fade(0.05, 0.08);
    audio.scaleToPeak(0.5f);
    return audio;
}

/// Held for long, the voices lose either the hum or the hiss of a "z" or a "v", so it is made of both.
Audio buzzingSound(SoundVoice voice, const std::string& voiceless, double stretch) {
    Audio hum = heldSound(voice, "n", stretch).resampled(kLetterSoundRate), hiss = heldSound(voice, voiceless, stretch);
    hum.level(0.1f);
    hiss.level(isOneOf(voiceless, " s sh ") ? 0.055f : 0.025f);
    hum.samples.resize(std::min(hum.samples.size(), hiss.samples.size()));
    // The hiss pulses with the voice, which makes the ear take them for one sound.
    for (size_t i = 0; i < hum.samples.size(); ++i)
        hum.samples[i] += hiss.samples[i] * (hum.samples[i] > 0 ? 1.3f : 0.5f);
    return hum;
}

Audio heldSound(SoundVoice voice, const std::string& phone, double stretch) {
    static const std::map<std::string, std::string> kVoiceless = {{"z", "s"}, {"v", "f"}, {"dh", "th"}, {"zh", "sh"}};
    if (kVoiceless.contains(phone)) return buzzingSound(voice, kVoiceless.at(phone), stretch);
    if (hisses().contains(phone)) return madeHiss(hisses().at(phone), kHeld * stretch);
    if (isVowel(phone)) return hold(voice, {phone}, 0, 0.08, 0.92, kHeld * stretch);
    // The edges of a consonant already lean towards the vowel beside it.
    if (phone == "ng") return hold(voice, {"ih1", phone}, 1, 0.15, 0.7, kHeld * stretch);
    if (phone == "hh") return hold(voice, {phone, "aa1"}, 0, 0.2, 0.8, kHeld * stretch / 2);
    Audio between = hold(voice, {"ax0", phone, "ah1"}, 1, 0.25, 0.75, kHeld * stretch);
    if (between.seconds() > kHeld * stretch * 0.8) return between;
    // One voice will only draw a consonant out at the end of a word.
    return hold(voice, {"ah1", phone}, 1, 0.2, 0.65, kHeld * stretch);
}

/// Where a sound that opens with a stop starts, at the latest `from`: at its burst, where the closure before it would
/// be heard as a delay, with a little of the hum that some voices put before a voiced one.
double atOpeningBurst(const Utterance& said, double from) {
    if (!isStop(said.segments.front().phone) || said.segments.size() < 2) return from;
    const Frames frames(said.audio, from, said.segments[1].start + 0.02);
    const double sharpest = frames.most(frames.sharpness);
    const double burst = frames.first([&](size_t i) { return frames.sharpness[i] > 0.25 * sharpest; });
    return std::max(from, burst - (isVoiceless(said.segments.front().phone) ? 0.004 : kHumBeforeVoiced));
}

/// Stops and glides exist only as a move into a vowel; this keeps as little of that vowel as lets them be heard.
Audio clippedSound(SoundVoice voice, std::vector<std::string> phones) {
    const std::string last = phones.back();
    phones.push_back("ah1");
    // Of the vowel only the move into it is kept, which is the consonant's: moved to the place of "u", its darker
    // start took the loudness from the second voice's bursts of "d", "g" and "j".
    const Utterance said = sayCarrier(voice, phones, isStop(last) ? 1.3 : 1.9, false);
    const double vowelStart = said.segments.back().start;
    double start = said.segments.front().start, end = vowelStart + kVowelAfterVoiceless;
    if (isStop(last) && phones.size() == 2) {
        const Frames frames(said.audio, start, vowelStart + 0.15);
        const double sharpest = frames.most(frames.sharpness), loudest = frames.most(frames.loudness);
        // The burst is where the sound turns sharp; the hum that some voices put before a "p" is smooth.
        const double burst = frames.first([&](size_t i) { return frames.sharpness[i] > 0.25 * sharpest; });
        if (isVoiceless(last)) {
            start = std::max(start, burst - 0.004);
        } else {
            // A little of the hum before a voiced burst tells it from a voiceless one; much of it is heard as "m".
            start = std::max(start, burst - kHumBeforeVoiced);
            // After the burst, and the hiss of a "j", the vowel sets in where the sound hums loudly.
            const double vowel = frames.first([&](size_t i) {
                return frames.start + i * frames.step >= burst && frames.loudness[i] > 0.25 * loudest &&
                       frames.sharpness[i] < 0.5 * frames.loudness[i];
            });
            end = std::min(vowel, vowelStart + 0.1) + kVowelAfterVoiced;
        }
    } else {
        if (!isVoiceless(last)) end = vowelStart + (isStop(last) ? kVowelAfterVoiced : kVowelAfterGlide);
        start = atOpeningBurst(said, start);
    }
    Audio audio = said.audio.slice(start, end);
    audio.fade(0.003, isVoiceless(last) ? 0.02 : 0.025);
    return audio;
}

/// A voiceless stop alone is a burst of noise where the mouth opens, coloured by where it was closed, and a puff of
/// breath that already has the shape of the vowel to come. The voices give a faint click for "p", and a "t" or a "k"
/// that is mostly hiss, so the stops are made afresh: "p" low and spread, "t" high, "k" gathered in the middle. The
/// breath lasts longer the further back the stop is made.
struct MadeStop {
    Hiss burst;
    double fall;   ///< of the burst, in seconds
    double breath; ///< seconds
};

const MadeStop& madeStopOf(const std::string& phone) {
    static const std::map<std::string, MadeStop> kStops = {
        {"p", {{{{500, 0.7, 1}, {1200, 0.8, 0.7f}, {2800, 1.0, 0.25f}}}, 0.004, 0.055}},
        {"t", {{{{4500, 1.2, 1}, {6500, 1.4, 0.8f}, {2800, 2.0, 0.25f}}}, 0.007, 0.065}},
        {"k", {{{{1900, 3.5, 1}, {2700, 3.0, 0.4f}, {900, 2.0, 0.15f}}}, 0.009, 0.075}},
    };
    return kStops.at(phone);
}

/// The breath of a neutral vowel: its formants in noise.
const Hiss kBreath = {{{550, 4, 0.5f}, {1400, 5, 1}, {2500, 6, 0.7f}, {3600, 5, 0.3f}}};

Audio madeStop(const std::string& phone) {
    const MadeStop& stop = madeStopOf(phone);
    constexpr double kRise = 0.0005, kBreathRise = 0.012, kBreathFall = 0.035, kBreathLevel = 0.22;
    const double length = stop.breath + 2 * stop.fall;
    const size_t count = size_t(length * kLetterSoundRate);
    const std::vector<float> burst = bandNoise(stop.burst, kLetterSoundRate, count);
    const std::vector<float> breath = bandNoise(kBreath, kLetterSoundRate, count);
    const auto rms = [](const std::vector<float>& noise) {
        double energy = 0;
        for (float sample : noise) energy += sample * sample;
        return energy > 0 ? std::sqrt(energy / noise.size()) : 1.0;
    };
    const double burstGain = 1 / rms(burst), breathGain = kBreathLevel / rms(breath);
    Audio audio{kLetterSoundRate, std::vector<float>(count)};
    for (size_t i = 0; i < count; ++i) {
        const double time = double(i) / kLetterSoundRate;
        const double bursting = std::min(1.0, time / kRise) * std::exp(-time / stop.fall);
        // The breath swells as the burst dies away, and fades into silence.
        const double breathing = std::min(1.0, time / kBreathRise) * std::min(1.0, (length - time) / kBreathFall);
        audio.samples[i] = float(bursting * burstGain * burst[i] + breathing * breathGain * breath[i]);
    }
    return audio;
}

bool isVoicelessStop(const std::string& phone) {
    return phone == "p" || phone == "t" || phone == "k";
}

/// Breath and hiss at a vowel's loudness would be harsh.
float shareOfLoudness(const std::vector<std::string>& phones) {
    if (!std::all_of(phones.begin(), phones.end(), isVoiceless)) return 0.9f;
    return isOneOf(phones.back(), " f th hh ") ? 0.35f : 0.55f;
}

/// How far, in LU, a clip of one sound or word may lie under a held sound that is levelled to the same loudness.
constexpr double kMostUnderHeld = 5;

} // namespace

void liftToBeHeard(Audio& audio, float loudness) {
    const double least = 20 * std::log10(loudness) - kMostUnderHeld, heard = loudnessOf(audio);
    if (heard < least) audio.amplify(float(std::pow(10, (least - heard) / 20)));
}

Audio letterSound(EnglishVoice english, VowelSpace space, const std::vector<std::string>& phones, double stretch,
                  float loudness) {
    const SoundVoice voice{english, space};
    const std::string& last = phones.back();
    const bool hasVowel = std::any_of(phones.begin(), phones.end(), isVowel);
    Audio audio;
    if (phones.size() == 1 && isVoicelessStop(last)) {
        audio = madeStop(last);
    } else if (!hasVowel && (isStop(last) || last == "w" || last == "y" || (phones.size() > 1 && !isVoiceless(last)))) {
        audio = clippedSound(voice, phones);
    } else if (phones.size() == 1) {
        audio = heldSound(voice, last, stretch);
        audio.fade(0.03, 0.09);
    } else if (!hasVowel) {
        std::vector<std::string> carrier = phones;
        carrier.insert(carrier.begin(), "eh1");
        const Utterance said = sayCarrier(voice, carrier, 1.6 * stretch);
        audio = said.audio.slice((said.segments[1].start + said.segments[1].end) / 2, said.segments.back().end);
    } else {
        // The voices' own pauses around a word are not quite silent.
        const Utterance said = sayCarrier(voice, phones, 1.3 * stretch);
        audio =
            said.audio.slice(atOpeningBurst(said, said.segments.front().start - 0.02), said.segments.back().end + 0.03);
    }
    audio.trimSilence();
    // A burst starts at once.
    audio.fade(phones.size() == 1 && isVoicelessStop(last) ? 0.0005 : 0.004, 0.015);
    audio.level(loudness * shareOfLoudness(phones));
    audio.padTo(kShortest);
    return audio;
}

} // namespace blorvy::bake
