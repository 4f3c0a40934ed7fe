#include "bake/bake.h"
#include "bake/speech/voices.h"

#include <algorithm>

namespace blorvy::bake {

namespace {

constexpr double kHeld = 0.5;
constexpr double kShortest = 0.2;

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

/// Held for long, the voices lose either the hum or the hiss of a "z" or a "v", so it is made of both.
Audio buzzingSound(EnglishVoice voice, const std::string& voiceless, double stretch) {
    Audio hum = heldSound(voice, "n", stretch), hiss = heldSound(voice, voiceless, stretch);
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
    const double vowel = isVoiceless(last) ? 0.012 : 0.085;
    Audio audio = said.audio.slice(said.segments.front().start, said.segments.back().start + vowel);
    audio.fade(0, isVoiceless(last) ? 0.02 : 0.06);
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
