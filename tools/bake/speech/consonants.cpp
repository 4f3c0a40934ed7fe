#include "bake/sound/biquad.h"
#include "bake/speech/frames.h"
#include "bake/speech/hiss.h"
#include "bake/speech/voices.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace blorvy::bake {

namespace {

/// How a fricative is set apart in a word: the voice's own hiss is kept above `above` and below `below` (0: no
/// limit), and raised to at least `level` against the loudest stretch of the word.
struct WordHiss {
    double above, below;
    float level;
};

/// "s" high, "sh" low and strong, "f" as the voices make it, "th" higher; "f" and "th" soft but heard.
const std::map<std::string, WordHiss>& wordHisses() {
    static const std::map<std::string, WordHiss> kHisses = {
        {"s", {4000, 0, 0.25f}},
        {"sh", {1500, 4800, 0.28f}},
        {"f", {0, 0, 0.04f}},
        {"th", {5000, 0, 0.03f}},
    };
    return kHisses;
}

/// A hiss is raised at most this much, so that a voice's faint rustle is not made into a roar.
constexpr float kMostLift = 8;

/// A stop's burst: where its noise lies, how long the breath after a voiceless one lasts, and how loud it must be,
/// against the loudest stretch of the word, to be heard (a burst of the lips is weaker than one of the tongue).
struct Burst {
    Hiss hiss;
    double breath;
    double audible;
};

const Burst* burstOf(const std::string& phone) {
    static const Burst kAlveolar{{{{5000, 0.8, 1}}}, 0.02, 0.05};
    static const Burst kVelar{{{{1800, 3.0, 1}, {3000, 2.0, 0.4f}}}, 0.025, 0.05};
    static const Burst kLabial{{{{800, 0.7, 1}, {2000, 0.8, 0.6f}}}, 0.02, 0.025};
    static const std::map<std::string, const Burst*> kBursts = {{"t", &kAlveolar}, {"d", &kAlveolar}, {"k", &kVelar},
                                                                {"g", &kVelar},    {"p", &kLabial},   {"b", &kLabial}};
    const auto found = kBursts.find(phone);
    return found == kBursts.end() ? nullptr : found->second;
}

bool isVoicelessStop(const std::string& phone) {
    return phone == "p" || phone == "t" || phone == "k";
}

/// A burst that is too weak but above this is raised; below it, one is made.
constexpr double kFaintBurst = 0.004;
constexpr double kAudibleHum = 0.015;
constexpr float kBurstLevel = 0.1f;
constexpr float kVoicedBurstLevel = 0.08f;
/// The hum of a voiced stop's closure is far softer than its vowel.
constexpr float kMostClosureHum = 0.1f;

/// 1 inside, rising and falling over `edge` at both ends.
double plateau(double time, double from, double to, double edge) {
    if (time <= from || time >= to) return 0;
    const double rise = std::min({(time - from) / edge, (to - time) / edge, 1.0});
    return 0.5 - 0.5 * std::cos(M_PI * rise);
}

/// Unit-loudness noise through the bands.
std::vector<float> levelledNoise(const Hiss& hiss, int rate, size_t count) {
    std::vector<float> noise = bandNoise(hiss, rate, count);
    double energy = 0;
    for (float sample : noise) energy += sample * sample;
    const float gain = energy > 0 ? float(1 / std::sqrt(energy / std::max<size_t>(count, 1))) : 0;
    for (float& sample : noise) sample *= gain;
    return noise;
}

/// What lies below a hiss: the voice of a vowel beside it.
std::vector<float> lowPart(const Audio& audio, size_t from, size_t to) {
    std::vector<float> low(to - from);
    // Two one-pole low passes at about 1.2 kHz.
    const double a = std::exp(-2 * M_PI * 1200.0 / audio.rate);
    double first = 0, second = 0;
    for (size_t i = from; i < to; ++i) {
        first = (1 - a) * audio.samples[i] + a * first;
        second = (1 - a) * first + a * second;
        low[i - from] = float(second);
    }
    return low;
}

/// Sets the voice's hiss in a segment apart by its shape, keeping what sounds below it.
void reshapeHiss(Audio& audio, const Segment& segment, const WordHiss& hiss, float level) {
    const double edge = std::min(0.02, (segment.end - segment.start) / 4);
    const size_t from = audio.indexAt(segment.start), to = audio.indexAt(segment.end);
    if (to <= from) return;
    const std::vector<float> low = lowPart(audio, from, to);
    // The hiss is what lies above that, so that the two add up to the voice where nothing is changed.
    std::vector<float> own(to - from);
    for (size_t i = from; i < to; ++i) own[i - from] = audio.samples[i] - low[i - from];
    for (int pass = 0; pass < 2; ++pass) {
        if (hiss.above > 0)
            std::transform(own.begin(), own.end(), own.begin(), Biquad::highPass(audio.rate, hiss.above));
        if (hiss.below > 0)
            std::transform(own.begin(), own.end(), own.begin(), Biquad::lowPass(audio.rate, hiss.below));
    }
    double energy = 0;
    for (float sample : own) energy += sample * sample;
    const double loudness = std::sqrt(energy / own.size());
    const float gain = loudness > 0 ? std::clamp(float(level / loudness), 1.f, kMostLift) : 1;
    for (size_t i = from; i < to; ++i) {
        const float weight = float(plateau(double(i) / audio.rate, segment.start, segment.end, edge));
        audio.samples[i] = audio.samples[i] * (1 - weight) + weight * (low[i - from] + gain * own[i - from]);
    }
}

/// Gives a stop before a pause a burst that can be heard, where the voice let it fade.
void releaseStop(Audio& audio, const Segment& stop, double silentUntil, const Burst& burst, double loudest) {
    const double length = stop.end - stop.start;
    const Frames frames(audio, stop.start + 0.25 * length, stop.end + 0.06);
    // The voice's own burst is the noise after the last of its hum.
    size_t afterHum = 0;
    for (size_t i = 0; i < frames.loudness.size(); ++i)
        if (!frames.isNoise(i) && frames.loudness[i] > kAudibleHum * loudest) afterHum = i + 1;
    double strongest = 0;
    for (size_t i = afterHum; i < frames.loudness.size(); ++i)
        if (frames.isNoise(i)) strongest = std::max(strongest, frames.loudness[i]);
    if (strongest >= burst.audible * loudest) return;

    const bool voiceless = isVoicelessStop(stop.phone);
    const float peak = float(loudest) * (voiceless ? kBurstLevel : kVoicedBurstLevel);
    const double sounding = voiceless ? 0.012 + burst.breath : 0.02;
    if (strongest >= kFaintBurst * loudest) {
        // A voiceless stop's breath is raised with its burst; after a voiced one, a raised rustle would sound like "j".
        const double onset = frames.start + afterHum * Frames::step;
        const double until = voiceless ? stop.end + 0.06 : std::min(stop.end + 0.06, onset + sounding);
        const size_t from = audio.indexAt(onset), to = audio.indexAt(std::min(silentUntil, until));
        const size_t ramp = audio.indexAt(0.003);
        const float gain = std::min(kMostLift, float(peak / strongest));
        for (size_t i = from; i < to; ++i)
            audio.samples[i] *= 1 + (gain - 1) * std::min({1.f, float(i - from) / ramp, float(to - i) / ramp});
        return;
    }

    // The burst ends well before the clip is cut, a little after the stop.
    const double at = std::min(stop.start + std::clamp(0.5 * length, 0.05, 0.08), stop.end + 0.03 - sounding);
    const size_t closure = audio.indexAt(stop.start), release = audio.indexAt(at);
    if (release <= closure) return;

    // The closure of a voiceless stop is silent, that of a voiced one hums softly; from the release to the end of the
    // pause only the burst sounds.
    const double humming = Frames(audio, stop.start, at).loudest();
    const float quieter = voiceless ? 0 : humming > 0 ? float(std::min(1.0, kMostClosureHum * loudest / humming)) : 1;
    const size_t fall = audio.indexAt(0.015), fade = audio.indexAt(0.005);
    const size_t end = std::max(audio.indexAt(silentUntil), release + 2 * fade);
    for (size_t i = closure; i < std::min(end, audio.samples.size()); ++i) {
        float gain = 1 + (quieter - 1) * std::min(1.f, float(i - closure) / fall);
        if (i >= release) gain *= std::max(0.f, 1 - float(i - release) / fade);
        if (i + fade >= end) gain = float(i + fade - end) / fade;
        audio.samples[i] *= gain;
    }

    const size_t count = audio.indexAt(at + sounding) - release;
    const std::vector<float> noise = levelledNoise(burst.hiss, audio.rate, count);
    for (size_t i = 0; i < count; ++i) {
        const double time = double(i) / audio.rate;
        double shape =
            std::min(1.0, time / 0.002) * (voiceless ? 0.25 + 0.75 * std::exp(-time / 0.005) : std::exp(-time / 0.006));
        shape *= std::min(1.0, (sounding - time) / 0.012);
        audio.samples[release + i] += float(shape) * peak * noise[i];
    }
}

} // namespace

void clarifyConsonants(Utterance& said) {
    Audio& audio = said.audio;
    const double loudest = Frames(audio, 0, audio.seconds()).loudest();
    if (loudest == 0) return;
    for (size_t index = 0; index < said.segments.size(); ++index) {
        const Segment& segment = said.segments[index];
        if (const auto hiss = wordHisses().find(segment.phone); hiss != wordHisses().end()) {
            reshapeHiss(audio, segment, hiss->second, float(loudest) * hiss->second.level);
            continue;
        }
        const bool beforePause = index + 1 == said.segments.size() || said.segments[index + 1].token < 0;
        if (const Burst* burst = burstOf(segment.phone); burst && beforePause && segment.token >= 0)
            releaseStop(audio, segment,
                        index + 1 < said.segments.size() ? said.segments[index + 1].end : audio.seconds(), *burst,
                        loudest);
    }
}

} // namespace blorvy::bake
