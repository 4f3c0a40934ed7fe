#include "bake/sound/biquad.h"
#include "bake/sound/loudness.h"
#include "bake/speech/frames.h"
#include "bake/speech/hiss.h"
#include "bake/speech/voices.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <set>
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
/// Under this, against the word's loudest stretch, a frame is taken for the silence of a closure.
constexpr double kSilent = 1e-4;
constexpr float kBurstLevel = 0.1f;
constexpr float kVoicedBurstLevel = 0.08f;
/// The hum of a voiced stop's closure is far softer than its vowel, and goes on fading into its release for this long.
constexpr float kMostClosureHum = 0.1f;
constexpr double kHumIntoRelease = 0.12;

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

/// How far under the middle of a vowel its end has faded where the voice falls silent before a voiceless stop.
constexpr double kFadedVoice = 0.1;
constexpr double kShortestFade = 0.01;

/// Where the vowel before a voiceless stop has faded away: the end of its last 20 ms that are no more than 20 dB under
/// its first 20 ms from a third of the way in. The coach's vowel can hum on faintly for its last 40 ms before the stop
/// is said to start, which is heard as the voice of a voiced stop's closure.
double voiceFades(const Audio& audio, const Segment& vowel, const Segment& stop) {
    const double length = vowel.end - vowel.start;
    const Frames frames(audio, vowel.start + 0.3 * length, stop.start);
    constexpr size_t kWindow = 4;
    if (frames.loudness.size() < kWindow + 2) return stop.start;
    const auto levelAt = [&](size_t first) {
        double energy = 0;
        for (size_t i = first; i < first + kWindow; ++i) energy += frames.loudness[i] * frames.loudness[i];
        return std::sqrt(energy / kWindow);
    };
    const double middle = levelAt(0);
    size_t last = 0;
    for (size_t i = 0; i + kWindow <= frames.loudness.size(); ++i)
        if (levelAt(i) >= kFadedVoice * middle) last = i;
    const double faded = frames.start + double(last + kWindow) * Frames::step;
    // A vowel that has faded only in the last few milliseconds before the stop is left as it is.
    return faded < stop.start - kShortestFade ? faded : stop.start;
}

/// Gives a stop before a pause a burst that can be heard, where the voice let it fade; a voiceless one falls silent
/// from `voiceEnd` on, up to its burst.
void releaseStop(Audio& audio, const Segment& stop, double voiceEnd, double silentUntil, const Burst& burst,
                 double loudest) {
    const double length = stop.end - stop.start;
    const Frames frames(audio, stop.start + 0.25 * length, stop.end + 0.06);
    // The voice's own burst is the noise after the last of its hum.
    size_t afterHum = 0;
    for (size_t i = 0; i < frames.loudness.size(); ++i)
        if (!frames.isNoise(i) && frames.loudness[i] > kAudibleHum * loudest) afterHum = i + 1;
    double strongest = 0;
    for (size_t i = afterHum; i < frames.loudness.size(); ++i)
        if (frames.isNoise(i)) strongest = std::max(strongest, frames.loudness[i]);
    const bool voiceless = isVoicelessStop(stop.phone);
    // The voices hum on into the closure of a voiceless stop, and the coach murmurs faintly for 50-80 ms before the
    // burst of a "p" or a "k", which is heard as a voiced stop: the hum falls silent over 15 ms where the vowel has
    // faded, and the closure stays so up to the voice's own burst, where the noise that the breath runs on into starts.
    if (voiceless) {
        size_t burstAt = afterHum;
        while (burstAt < frames.loudness.size() && !(frames.isNoise(burstAt) && frames.loudness[burstAt] == strongest))
            ++burstAt;
        if (burstAt == frames.loudness.size()) burstAt = afterHum;
        while (burstAt > afterHum && frames.isNoise(burstAt - 1) && frames.loudness[burstAt - 1] > kSilent * loudest)
            --burstAt;
        const size_t closure = audio.indexAt(voiceEnd), fall = audio.indexAt(0.015);
        const size_t until = std::min(audio.indexAt(frames.start + burstAt * Frames::step), audio.samples.size());
        for (size_t i = closure; i < until; ++i) audio.samples[i] *= std::max(0.f, 1 - float(i - closure) / fall);
    }
    if (strongest >= burst.audible * loudest) return;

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

    // The closure of a voiceless stop is silent, and from the release to the end of the pause only the burst sounds.
    // That of a voiced one hums softly, and the hum fades away through the burst: cut off at the release, a "d" or a
    // "b" was heard as a "t" or a "p".
    const double humming = Frames(audio, stop.start, at).loudest();
    const float quieter = voiceless ? 0 : humming > 0 ? float(std::min(1.0, kMostClosureHum * loudest / humming)) : 1;
    const size_t after = voiceless ? 0 : audio.indexAt(kHumIntoRelease);
    const size_t fall = audio.indexAt(0.015), fade = audio.indexAt(0.005);
    const size_t end = std::max(audio.indexAt(silentUntil), release + 2 * fade);
    for (size_t i = closure; i < std::min(end, audio.samples.size()); ++i) {
        float gain = 1 + (quieter - 1) * std::min(1.f, float(i - closure) / fall);
        if (i >= release) gain *= std::max(0.f, 1 - float(i - release) / (fade + after));
        if (i + fade >= end) gain += (1 - gain) * float(i + fade - end) / fade;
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

/// Where the hum of a closed mouth lies: the voice's lowest harmonics.
constexpr double kHumTop = 400;
/// A voiced closure's hum is drawn on from where the voice's own has fallen this many dB under the vowel's end, and
/// fades by as many again up to the burst, which it runs this far into.
constexpr double kHumDied = 6, kHumFade = 15;
constexpr double kHumIntoBurst = 0.02;

/// The part of `audio` from `from` to `to` above or below `corner`, by two passes of a filter that starts 50 ms early
/// so that it has settled.
std::vector<double> bandOf(const Audio& audio, size_t from, size_t to, double corner, bool below) {
    Biquad first = below ? Biquad::lowPass(audio.rate, corner) : Biquad::highPass(audio.rate, corner);
    Biquad second = first;
    std::vector<double> band(to - from);
    const size_t settle = audio.indexAt(0.05);
    for (size_t i = from > settle ? from - settle : 0; i < to; ++i) {
        const double value = second(first(audio.samples[i]));
        if (i >= from) band[i - from] = value;
    }
    return band;
}

double levelOf(const std::vector<double>& values, size_t from, size_t count) {
    double energy = 0;
    for (size_t i = from; i < from + count && i < values.size(); ++i) energy += values[i] * values[i];
    return std::sqrt(energy / double(std::max<size_t>(count, 1)));
}

/// The pitch of a voiced stretch, by the peak of its autocorrelation between 70 and 450 Hz; 0 where it has none.
double pitchOf(const std::vector<double>& voice, int rate) {
    const size_t shortest = size_t(rate / 450.0), longest = size_t(rate / 70.0);
    if (voice.size() < 2 * longest) return 0;
    double best = 0;
    size_t period = 0;
    for (size_t lag = shortest; lag <= longest; ++lag) {
        double together = 0, now = 0, then = 0;
        for (size_t i = lag; i < voice.size(); ++i) {
            together += voice[i] * voice[i - lag];
            now += voice[i] * voice[i];
            then += voice[i - lag] * voice[i - lag];
        }
        const double alike = now > 0 && then > 0 ? together / std::sqrt(now * then) : 0;
        if (alike > best) best = alike, period = lag;
    }
    return best > 0.6 ? double(rate) / double(period) : 0;
}

/// A voiced stop at the end of a word hums through its closure: the vocal folds go on at the vowel's pitch while the
/// mouth is shut, and the hum fades as the air behind the lips or the tongue stops flowing. The voices let it die
/// 20-130 ms before the burst, which left only the vowel's length to tell "pod" from "pot". Where the voice's own hum
/// dies, its two lowest harmonics, as they sounded just before, are drawn on at the vowel's pitch, fading, into the
/// burst.
void voiceClosure(Audio& audio, const Segment& stop, double loudest) {
    const int rate = audio.rate;
    const size_t closure = audio.indexAt(stop.start), lead = audio.indexAt(0.04), frame = audio.indexAt(0.005);
    const size_t until = std::min(audio.indexAt(stop.end + 0.06), audio.samples.size());
    if (closure < lead || until <= closure + audio.indexAt(0.03)) return;
    const size_t from = closure - lead;
    const std::vector<double> low = bandOf(audio, from, until, kHumTop, true);
    const double pitch = pitchOf({low.begin(), low.begin() + long(lead)}, rate);
    const double humming = levelOf(low, lead - audio.indexAt(0.02), audio.indexAt(0.02));
    if (pitch <= 0 || humming <= 0) return;
    size_t died = until;
    for (size_t at = closure; at + frame <= until && died == until; at += frame)
        if (levelOf(low, at - from, frame) < humming * std::pow(10, -kHumDied / 20)) died = at;
    if (died + 2 * frame >= until) return;

    // The burst is where the sound above 2 kHz, after the vowel, first comes near its strongest.
    const std::vector<double> high = bandOf(audio, died, until, 2000, false);
    const size_t width = audio.indexAt(0.0025);
    std::vector<double> levels;
    for (size_t at = 0; at + width <= high.size(); at += width) levels.push_back(levelOf(high, at, width));
    const double strongest = Frames::most(levels);
    size_t burst = until;
    for (size_t k = 0; k < levels.size() && burst == until && strongest > kFaintBurst * loudest; ++k)
        if (levels[k] > 0.3 * strongest) burst = died + k * width;
    if (died + 2 * frame >= burst) return;

    // The two harmonics over the last two periods before the hum died.
    const size_t span = size_t(2 * rate / pitch);
    if (died - from < span) return;
    std::complex<double> harmonics[2];
    for (size_t i = died - from - span; i < died - from; ++i) {
        const double time = (double(i) - double(died - from)) / rate;
        for (int k = 0; k < 2; ++k)
            harmonics[k] += low[i] * std::polar(2.0 / double(span), -2 * M_PI * (k + 1) * pitch * time);
    }
    const double level = std::hypot(std::abs(harmonics[0]), std::abs(harmonics[1])) / M_SQRT2;
    if (level <= 0) return;
    const double length = double(burst - died) / rate;
    const size_t rise = audio.indexAt(0.01), tail = audio.indexAt(kHumIntoBurst);
    const size_t end = std::min(audio.samples.size(), burst + tail);
    for (size_t i = died; i < end; ++i) {
        const double time = double(i - died) / rate;
        const double fading = std::min(1.0, time / length);
        const double wanted =
            std::min(humming * std::pow(10, -(kHumDied + kHumFade * fading) / 20), double(kMostClosureHum) * loudest);
        double gain = wanted / level * std::min(1.0, double(i - died) / double(rise));
        if (i >= burst) gain *= 1 - double(i - burst) / double(tail);
        const double phase = 2 * M_PI * pitch * time;
        audio.samples[i] += float(gain * (std::abs(harmonics[0]) * std::cos(phase + std::arg(harmonics[0])) +
                                          std::abs(harmonics[1]) * std::cos(2 * phase + std::arg(harmonics[1]))));
    }
}

/// A voiceless stop that opens a word after a pause opens at once, with a burst as loud as that against the word,
/// and heard no more than 14 LU under the word's loudest part.
constexpr float kOpeningBurstLevel = 0.14f;
constexpr double kMostBurstUnder = 14;

/// Opens a word that starts with a voiceless stop at its burst: the voices hum softly through its closure, which
/// is heard as a delay and a faint "m", and let the burst of a "p" or a "k" fade to a breath far under the vowel.
/// The pause and the closure are made silent, so that the clip is cut where the burst starts, and a weak burst and
/// breath are raised; where the voice gave none, one is made.
void openStop(Audio& audio, double silentFrom, const Segment& stop, double vowelStart, double wordEnd,
              const Burst& burst, double loudest) {
    const Frames frames(audio, stop.start, vowelStart);
    size_t release = frames.loudness.size();
    for (size_t i = 0; i < frames.loudness.size() && release == frames.loudness.size(); ++i)
        if (frames.isNoise(i) && frames.loudness[i] > kAudibleHum * loudest) release = i;
    // The burst and the breath are noise; where the voice sets in, before the vowel, it is not. The burst is heard in
    // the first 40 ms.
    double strongest = 0;
    for (size_t i = release; i < std::min(frames.loudness.size(), release + size_t(0.04 / Frames::step)); ++i)
        if (frames.isNoise(i)) strongest = std::max(strongest, frames.loudness[i]);
    const double sounding = 0.012 + burst.breath;
    const double at = release < frames.loudness.size() ? frames.start + release * Frames::step
                                                       : std::max(stop.start, vowelStart - sounding);
    const size_t closure = audio.indexAt(silentFrom), opening = audio.indexAt(at), vowel = audio.indexAt(vowelStart);
    const size_t fade = audio.indexAt(0.003);
    for (size_t i = closure; i < opening; ++i)
        audio.samples[i] *= i + fade >= opening ? float(i + fade - opening) / fade : 0;
    const float peak = float(loudest) * kOpeningBurstLevel;
    // A burst is heard against the loudest part of the word, as the ear weighs it and at the rate that the word is kept
    // at, which loses what a voice says above 8 kHz; it is measured from the silence before it, where the clip starts.
    const auto under = [&] {
        const Audio word =
            audio.slice(std::max(silentFrom, at - 0.05), wordEnd).resampled(std::min(audio.rate, kSpeechRate));
        return loudnessOf(word) - openingLoudnessOf(word);
    };
    float made = peak;
    if (release < frames.loudness.size()) {
        // The voice's own burst and breath, up to the vowel, where the gain falls back over 10 ms.
        const float gain = std::clamp(float(peak / strongest), 1.f, kMostLift);
        const size_t settle = audio.indexAt(0.01);
        for (size_t i = opening; i < vowel && gain > 1; ++i) {
            const float rise = std::min(1.f, float(i - opening) / fade),
                        fall = std::min(1.f, float(vowel - i) / settle);
            audio.samples[i] *= 1 + (gain - 1) * rise * fall;
        }
        // One that is still too faint once raised gets a burst of its own, which makes up the rest.
        const double faint = under();
        if (faint <= kMostBurstUnder) return;
        made = gain * float(strongest) * float(std::sqrt(std::pow(10, (faint - kMostBurstUnder) / 10) - 1));
    }
    const size_t count = std::min(audio.indexAt(at + sounding), audio.samples.size()) - opening;
    const std::vector<float> noise = levelledNoise(burst.hiss, audio.rate, count);
    std::vector<float> added(count);
    for (size_t i = 0; i < count; ++i) {
        const double time = double(i) / audio.rate;
        const double shape = std::min(1.0, time / 0.002) * (0.25 + 0.75 * std::exp(-time / 0.005)) *
                             std::min(1.0, (sounding - time) / 0.012);
        added[i] = float(shape) * made * noise[i];
        audio.samples[opening + i] += added[i];
    }
    // A made burst that is still heard too far under the word is raised as far again, by at most 12 dB.
    const double left = under();
    if (left <= kMostBurstUnder) return;
    const float more = std::min(3.f, float(std::pow(10, (left - kMostBurstUnder) / 20)) - 1);
    for (size_t i = 0; i < count; ++i) audio.samples[opening + i] += more * added[i];
}

/// How far the end of a vowel may swell over its middle.
constexpr double kMostSwell = 1.6;

/// The second voice swells far over its vowel, by 10-20 dB and mostly at its pitch, in the last few hundredths of a
/// second before a consonant that it says without voice, which is heard as a thud between them: such a swell is
/// brought down to the level of the vowel's middle. It may run 40 ms into the consonant.
void evenVowelEnd(Audio& audio, const Segment& vowel, double until) {
    const double length = vowel.end - vowel.start;
    Frames middle(audio, vowel.start + 0.2 * length, vowel.end - 0.3 * length);
    if (middle.loudness.empty()) return;
    std::vector<double>& levels = middle.loudness;
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    const double most = kMostSwell * levels[levels.size() / 2];
    const Frames end(audio, std::max(vowel.start + 0.5 * length, vowel.end - 0.08), until);
    std::vector<double> gains;
    for (double level : end.loudness) gains.push_back(level > most ? most / level : 1);
    if (std::all_of(gains.begin(), gains.end(), [](double gain) { return gain == 1; })) return;
    // Between the middles of the frames the gain changes in a straight line.
    const size_t first = audio.indexAt(end.start), last = audio.indexAt(end.start + gains.size() * Frames::step);
    for (size_t i = first; i < last && i < audio.samples.size(); ++i) {
        const double place = std::clamp(double(i - first) / audio.rate / Frames::step - 0.5, 0.0, gains.size() - 1.0);
        const size_t low = size_t(place), high = std::min(low + 1, gains.size() - 1);
        audio.samples[i] *= float(gains[low] + (gains[high] - gains[low]) * (place - double(low)));
    }
}

bool isVoicelessConsonant(const std::string& phone) {
    static const std::set<std::string> kVoiceless = {"p", "t", "k", "f", "th", "s", "sh", "ch", "hh"};
    return kVoiceless.contains(phone);
}

} // namespace

void clarifyConsonants(Utterance& said) {
    Audio& audio = said.audio;
    for (size_t index = 0; index + 1 < said.segments.size(); ++index) {
        const Segment &vowel = said.segments[index], &next = said.segments[index + 1];
        if (isVowel(vowel.phone) && vowel.token >= 0 && isVoicelessConsonant(next.phone))
            evenVowelEnd(audio, vowel, std::min(next.end, next.start + 0.05));
    }
    const double loudest = Frames(audio, 0, audio.seconds()).loudest();
    if (loudest == 0) return;
    for (size_t index = 0; index < said.segments.size(); ++index) {
        const Segment& segment = said.segments[index];
        if (const auto hiss = wordHisses().find(segment.phone); hiss != wordHisses().end()) {
            reshapeHiss(audio, segment, hiss->second, float(loudest) * hiss->second.level);
            continue;
        }
        const bool beforePause = index + 1 == said.segments.size() || said.segments[index + 1].token < 0;
        const bool afterPause = index == 0 || said.segments[index - 1].token < 0;
        if (const Burst* burst = burstOf(segment.phone);
            burst && isVoicelessStop(segment.phone) && afterPause && !beforePause && segment.token >= 0) {
            size_t last = index;
            while (last + 1 < said.segments.size() && said.segments[last + 1].token == segment.token) ++last;
            openStop(audio, index > 0 ? said.segments[index - 1].start : 0, segment, said.segments[index + 1].start,
                     said.segments[last].end, *burst, loudest);
        }
        if (const Burst* burst = burstOf(segment.phone); burst && beforePause && segment.token >= 0) {
            const bool afterVowel = index > 0 && isVowel(said.segments[index - 1].phone);
            releaseStop(
                audio, segment,
                afterVowel && isVoicelessStop(segment.phone) ? voiceFades(audio, said.segments[index - 1], segment)
                                                             : segment.start,
                index + 1 < said.segments.size() ? said.segments[index + 1].end : audio.seconds(), *burst, loudest);
            const Segment* before = index > 0 ? &said.segments[index - 1] : nullptr;
            if (!isVoicelessStop(segment.phone) && before && before->token >= 0 && !isVoicelessConsonant(before->phone))
                voiceClosure(audio, segment, loudest);
        }
    }
}

} // namespace blorvy::bake
