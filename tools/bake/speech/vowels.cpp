#include "bake/speech/vowels.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace blorvy::bake {

namespace {

using Spectrum = std::vector<std::complex<double>>;

constexpr size_t kFrame = 512;
constexpr size_t kHop = kFrame / 4;
/// How far a formant may be moved, as a ratio, so that the voice stays a voice.
constexpr double kMostMove = 1.7;
constexpr double kOvershoot = 0.5;
/// The move is whole but for the first and last twentieth of the vowel, where it meets the consonants.
constexpr double kEdgeSharpness = 6;

void transform(Spectrum& values, bool inverse) {
    const size_t count = values.size();
    for (size_t i = 1, j = 0; i < count; ++i) {
        size_t bit = count >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(values[i], values[j]);
    }
    for (size_t length = 2; length <= count; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, (inverse ? 2 : -2) * M_PI / double(length));
        for (size_t start = 0; start < count; start += length) {
            std::complex<double> turn = 1;
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> a = values[start + k], b = values[start + k + length / 2] * turn;
                values[start + k] = a + b;
                values[start + k + length / 2] = a - b;
                turn *= step;
            }
        }
    }
    if (inverse)
        for (auto& value : values) value /= double(count);
}

double hann(size_t i) {
    return 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFrame);
}

/// The windowed frame that starts at `start`.
Spectrum spectrumAt(const Audio& audio, long start) {
    Spectrum frame(kFrame);
    for (size_t i = 0; i < kFrame; ++i) {
        const long at = start + long(i);
        frame[i] = at >= 0 && at < long(audio.samples.size()) ? audio.samples[at] * hann(i) : 0.0;
    }
    transform(frame, false);
    return frame;
}

/// The natural log of the smoothed magnitude of the bins up to half the rate: the spectrum of the linear prediction
/// of the frame (pre-emphasised, as the formants of a voice are found), whose peaks are its formants.
std::vector<double> envelopeAt(const Audio& audio, long start) {
    const int order = 2 + audio.rate / 1000;
    std::vector<double> frame(kFrame);
    for (size_t i = 0; i < kFrame; ++i) {
        const long at = start + long(i);
        const auto sample = [&](long index) {
            return index >= 0 && index < long(audio.samples.size()) ? double(audio.samples[index]) : 0.0;
        };
        frame[i] = (sample(at) - 0.97 * sample(at - 1)) * hann(i);
    }
    std::vector<double> correlation(order + 1, 0);
    for (int lag = 0; lag <= order; ++lag)
        for (size_t i = size_t(lag); i < kFrame; ++i) correlation[lag] += frame[i] * frame[i - lag];
    // Levinson and Durbin's recursion for the predictor.
    std::vector<double> predictor(order + 1, 0);
    predictor[0] = 1;
    double error = correlation[0] * (1 + 1e-9) + 1e-12;
    for (int i = 1; i <= order; ++i) {
        double sum = correlation[i];
        for (int j = 1; j < i; ++j) sum += predictor[j] * correlation[i - j];
        const double reflection = -sum / error;
        std::vector<double> previous = predictor;
        for (int j = 1; j < i; ++j) predictor[j] = previous[j] + reflection * previous[i - j];
        predictor[i] = reflection;
        error *= 1 - reflection * reflection;
    }
    Spectrum inverse(kFrame);
    for (int i = 0; i <= order; ++i) inverse[i] = predictor[i];
    transform(inverse, false);
    std::vector<double> envelope(kFrame / 2 + 1);
    for (size_t i = 0; i < envelope.size(); ++i)
        envelope[i] = 0.5 * std::log(error) - std::log(std::abs(inverse[i]) + 1e-12);
    return envelope;
}

struct Peak {
    double frequency, level;
};

/// The peaks of the envelope between two frequencies, lowest first.
std::vector<Peak> peaksBetween(const std::vector<double>& envelope, double rate, double low, double high) {
    const double bin = rate / kFrame;
    std::vector<Peak> peaks;
    for (size_t i = std::max<size_t>(1, size_t(low / bin)); i + 1 < envelope.size() && double(i) * bin <= high; ++i)
        if (envelope[i] >= envelope[i - 1] && envelope[i] > envelope[i + 1]) {
            // Between the bins, where a parabola through the three tops out.
            const double a = envelope[i - 1], b = envelope[i], c = envelope[i + 1], bend = a - 2 * b + c;
            peaks.push_back({(double(i) + (bend < 0 ? 0.5 * (a - c) / bend : 0)) * bin, b});
        }
    return peaks;
}

/// The first peak that is no more than `within` (natural log) under the strongest; `low` when there is none.
double firstStrongPeak(const std::vector<double>& envelope, double rate, double low, double high, double within) {
    const std::vector<Peak> peaks = peaksBetween(envelope, rate, low, high);
    double strongest = -1e300;
    for (const Peak& peak : peaks) strongest = std::max(strongest, peak.level);
    for (const Peak& peak : peaks)
        if (peak.level >= strongest - within) return peak.frequency;
    return low;
}

/// Maps each frequency of the new spectrum to the one of the old that lands there: formants move, the rest follows
/// in straight pieces, and nothing above the third formant moves.
class Warp {
public:
    Warp(Formants from, Formants to, double rate)
        : mPoints{{0, 0}, {to.first, from.first}, {to.second, from.second}, {3000, 3000}, {rate / 2, rate / 2}} {}

    double sourceOf(double frequency) const {
        for (size_t i = 1; i < mPoints.size(); ++i)
            if (frequency <= mPoints[i].first) {
                const auto [x0, y0] = mPoints[i - 1];
                const auto [x1, y1] = mPoints[i];
                return x1 > x0 ? y0 + (y1 - y0) * (frequency - x0) / (x1 - x0) : y1;
            }
        return frequency;
    }

private:
    std::vector<std::pair<double, double>> mPoints;
};

double valueAt(const std::vector<double>& envelope, double frequency, double rate) {
    const double place = std::clamp(frequency / (rate / kFrame), 0.0, double(envelope.size() - 1));
    const size_t low = size_t(place);
    const size_t high = std::min(low + 1, envelope.size() - 1);
    return envelope[low] + (envelope[high] - envelope[low]) * (place - double(low));
}

std::string plainVowel(const std::string& phone) {
    std::string plain = phone;
    while (!plain.empty() && std::isdigit(static_cast<unsigned char>(plain.back()))) plain.pop_back();
    return plain;
}

/// Reshapes the frames of one vowel; `amount` of the move at each frame rises and falls with the vowel.
void moveVowel(Audio& audio, const Segment& vowel, Formants from, Formants to) {
    const double length = vowel.end - vowel.start;
    const long first = long(vowel.start * audio.rate) - long(kFrame / 2), last = long(vowel.end * audio.rate);
    std::vector<double> changed(audio.samples.size() + kFrame, 0), weight(audio.samples.size() + kFrame, 0);
    const Audio original = audio;
    for (long start = first; start < last; start += long(kHop)) {
        const double time = (double(start) + kFrame / 2.0) / audio.rate;
        const double into = std::clamp((time - vowel.start) / length, 0.0, 1.0);
        const double amount = std::min(1.0, kEdgeSharpness * std::sin(M_PI * into));
        const Formants now{from.first + amount * (to.first - from.first),
                           from.second + amount * (to.second - from.second)};
        const Warp warp(from, now, audio.rate);
        Spectrum spectrum = spectrumAt(original, start);
        const std::vector<double> envelope = envelopeAt(original, start);
        for (size_t i = 0; i <= kFrame / 2; ++i) {
            const double frequency = double(i) * audio.rate / kFrame;
            // The new envelope at f is the old one where f came from.
            const double lift =
                std::clamp(valueAt(envelope, warp.sourceOf(frequency), audio.rate) - envelope[i], -2.5, 2.5);
            spectrum[i] *= std::exp(lift);
            if (i > 0 && i < kFrame / 2) spectrum[kFrame - i] = std::conj(spectrum[i]);
        }
        transform(spectrum, true);
        for (size_t i = 0; i < kFrame; ++i) {
            const long at = start + long(i);
            if (at < 0 || at >= long(audio.samples.size())) continue;
            changed[at] += spectrum[i].real() * hann(i);
            weight[at] += hann(i) * hann(i);
        }
    }
    // Overlapping frames add up to the sound; where few overlap, at the edges, the original fades in.
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        if (weight[i] <= 0) continue;
        const double share = std::min(1.0, weight[i] / 1.5);
        audio.samples[i] = float(share * changed[i] / weight[i] + (1 - share) * original.samples[i]);
    }
}

} // namespace

const std::map<std::string, Formants>& shortVowelTargets(VowelSpace space) {
    // Spread a little wider than in plain speech, as one speaks to a child who learns them.
    static const std::map<std::string, Formants> kLow = {
        {"ih", {360, 2200}}, {"eh", {570, 1850}}, {"ae", {730, 1680}}, {"aa", {780, 1050}}, {"ah", {600, 1350}}};
    static const std::map<std::string, Formants> kHigh = {
        {"ih", {400, 2650}}, {"eh", {640, 2250}}, {"ae", {880, 2000}}, {"aa", {900, 1200}}, {"ah", {720, 1550}}};
    return space == VowelSpace::Low ? kLow : kHigh;
}

Formants measureFormants(const Audio& audio, double from, double to) {
    std::vector<double> sum(kFrame / 2 + 1, 0);
    int frames = 0;
    for (long start = long(from * audio.rate); start + long(kFrame) <= long(to * audio.rate) || frames == 0;
         start += long(kHop)) {
        const std::vector<double> envelope = envelopeAt(audio, start);
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += envelope[i];
        ++frames;
    }
    Formants formants;
    // Ripples of the smoothed spectrum are no formants: a formant stands within 20 dB of the strongest around it.
    for (double& level : sum) level /= frames;
    constexpr double kWithin = 2.3;
    formants.first = firstStrongPeak(sum, audio.rate, 250, 1100, kWithin);
    formants.second = firstStrongPeak(sum, audio.rate, std::max(700.0, formants.first + 250), 3000, kWithin);
    return formants;
}

namespace {

/// The phone that the voices say for a short vowel, where their own is heard as another: both say "ih" nearly as
/// they say "eh", and "iy", moved to the place of "ih", is heard as it.
const std::string& unitFor(VowelSpace space, const std::string& vowel) {
    static const std::map<std::string, std::string> kLow = {{"ih", "iy"}}, kHigh = {{"ih", "iy"}};
    const std::map<std::string, std::string>& units = space == VowelSpace::Low ? kLow : kHigh;
    const auto unit = units.find(vowel);
    return unit == units.end() ? vowel : unit->second;
}

} // namespace

Utterance sayWithClearVowels(EnglishVoice voice, VowelSpace space, const std::vector<Token>& words, double stretch) {
    std::vector<Token> units = words;
    for (Token& word : units)
        for (std::string& phone : word.phones) {
            const std::string vowel = plainVowel(phone);
            if (shortVowelTargets(space).contains(vowel)) phone = unitFor(space, vowel) + phone.substr(vowel.size());
        }
    Utterance said = voice(units, stretch);
    for (int token = 0; token < int(words.size()); ++token) {
        std::vector<Segment*> own;
        for (Segment& segment : said.segments)
            if (segment.token == token) own.push_back(&segment);
        if (own.size() != words[token].phones.size()) continue;
        for (size_t i = 0; i < own.size(); ++i)
            if (units[token].phones[i] != words[token].phones[i]) own[i]->phone = plainVowel(words[token].phones[i]);
    }
    return said;
}

void clarifyVowels(Utterance& said, VowelSpace space) {
    const std::map<std::string, Formants>& targets = shortVowelTargets(space);
    for (const Segment& segment : said.segments) {
        const auto target = targets.find(plainVowel(segment.phone));
        if (target == targets.end() || segment.token < 0 || segment.end - segment.start < 0.04) continue;
        const double length = segment.end - segment.start, half = kFrame / 2.0 / said.audio.rate;
        const Formants now =
            measureFormants(said.audio, segment.start + 0.3 * length - half, segment.end - 0.3 * length - half);
        // A reshaped spectrum keeps some pull of the old formants, so the move aims half as far again.
        const auto aim = [](double from, double goal) {
            return std::clamp(goal + (goal - from) * kOvershoot, from / kMostMove, from * kMostMove);
        };
        moveVowel(said.audio, segment, now,
                  {aim(now.first, target->second.first), aim(now.second, target->second.second)});
    }
}

} // namespace blorvy::bake
