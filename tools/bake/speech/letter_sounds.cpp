#include "bake/bake.h"
#include "bake/speech/frames.h"
#include "bake/speech/hiss.h"
#include "bake/speech/voices.h"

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

bool isOneOf(const std::string& phone, std::string_view list) {
    return list.find(' ' + phone + ' ') != std::string_view::npos;
}

bool isStop(const std::string& phone) {
    return isOneOf(phone, " b d g p t k ch jh ");
}

bool isVoiceless(const std::string& phone) {
    return isOneOf(phone, " p t k ch f th s sh hh ");
}

/// Says the phones as a word, and keeps only the segments of that word.
Utterance sayCarrier(EnglishVoice voice, const std::vector<std::string>& phones, double stretch) {
    Utterance said = voice({{.after = ".", .phones = phones}}, stretch);
    clarifyConsonants(said);
    std::erase_if(said.segments, [](const Segment& segment) { return segment.token < 0; });
    if (said.segments.size() != phones.size()) throw Error("the voice did not say the phones as given");
    return said;
}

/// Says the carrier so slowly that the part `from`..`to` of one phone lasts `seconds`, and cuts that out.
Audio hold(EnglishVoice voice, const std::vector<std::string>& carrier, size_t index, double from, double to,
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

Audio heldSound(EnglishVoice voice, const std::string& phone, double stretch);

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
Audio buzzingSound(EnglishVoice voice, const std::string& voiceless, double stretch) {
    Audio hum = heldSound(voice, "n", stretch).resampled(kLetterSoundRate), hiss = heldSound(voice, voiceless, stretch);
    hum.level(0.1f);
    hiss.level(isOneOf(voiceless, " s sh ") ? 0.055f : 0.025f);
    hum.samples.resize(std::min(hum.samples.size(), hiss.samples.size()));
    // The hiss pulses with the voice, which makes the ear take them for one sound.
    for (size_t i = 0; i < hum.samples.size(); ++i)
        hum.samples[i] += hiss.samples[i] * (hum.samples[i] > 0 ? 1.3f : 0.5f);
    return hum;
}

Audio heldSound(EnglishVoice voice, const std::string& phone, double stretch) {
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

/// Stops and glides exist only as a move into a vowel; this keeps as little of that vowel as lets them be heard.
Audio clippedSound(EnglishVoice voice, std::vector<std::string> phones) {
    const std::string last = phones.back();
    phones.push_back("ah1");
    const Utterance said = sayCarrier(voice, phones, isStop(last) ? 1.3 : 1.9);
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
            // After the burst, and the hiss of a "j", the vowel sets in where the sound hums loudly.
            const double vowel = frames.first([&](size_t i) {
                return frames.start + i * frames.step >= burst && frames.loudness[i] > 0.25 * loudest &&
                       frames.sharpness[i] < 0.5 * frames.loudness[i];
            });
            end = std::min(vowel, vowelStart + 0.1) + kVowelAfterVoiced;
        }
    } else if (!isVoiceless(last)) {
        end = vowelStart + (isStop(last) ? kVowelAfterVoiced : kVowelAfterGlide);
    }
    Audio audio = said.audio.slice(start, end);
    audio.fade(0.003, isVoiceless(last) ? 0.02 : 0.025);
    return audio;
}

/// Breath and hiss at a vowel's loudness would be harsh.
float shareOfLoudness(const std::vector<std::string>& phones) {
    if (!std::all_of(phones.begin(), phones.end(), isVoiceless)) return 0.9f;
    return isOneOf(phones.back(), " f th hh ") ? 0.35f : 0.55f;
}

} // namespace

Audio letterSound(EnglishVoice voice, const std::vector<std::string>& phones, double stretch, float loudness) {
    const std::string& last = phones.back();
    const bool hasVowel = std::any_of(phones.begin(), phones.end(), isVowel);
    Audio audio;
    if (!hasVowel && (isStop(last) || last == "w" || last == "y" || (phones.size() > 1 && !isVoiceless(last)))) {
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
        audio = sayCarrier(voice, phones, 1.3 * stretch).audio;
    }
    audio.trimSilence();
    audio.fade(0.004, 0.015);
    audio.level(loudness * shareOfLoudness(phones));
    audio.padTo(kShortest);
    return audio;
}

} // namespace blorvy::bake
