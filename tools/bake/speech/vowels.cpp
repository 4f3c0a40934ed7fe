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
constexpr double kMostMove = 2;
/// Moved formants keep some pull of the old ones in the consonants' transitions: the move aims a quarter further.
constexpr double kOvershoot = 0.25;
/// A frame's formants, moved, pull its neighbours' part of the sound along only partly: the move is measured again
/// and made again, and lands within a few per cent of its aim by the third.
constexpr int kPasses = 3;
/// An open vowel is about 4 dB louder than a close one.
constexpr double kMostGrowth = 2.5;
/// The move is whole but for the first and last twentieth of the vowel, where it meets the consonants.
constexpr double kEdgeSharpness = 6;
/// Before an "l", whose back the tongue already reaches for, the higher voice's "eh" moved to its usual place was heard
/// as "ih" (bell, fell, sell): there it is aimed this much lower in the mouth, at a higher first formant.
constexpr double kLowerBeforeL = 120;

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

/// The formants are found as a phonetician finds them: in the sound brought down to a rate that holds the first five
/// formants of the voice and little above them, by a predictor with a pair of roots for each. At the voice's own rate
/// a predictor of the order that fills it has roots to spare, which it lays between the formants or on the harmonics
/// of the pitch, and a frame's second formant was taken from one of those.
int analysisRate(VowelSpace space) {
    return space == VowelSpace::Low ? 10000 : 11025;
}

constexpr int kOrder = 10;
/// About 29 ms, two or three periods of the lower voice.
constexpr double kWindow = 0.029;
/// Where the first formants of a voice may lie: below it is the rise of the glottal source.
constexpr double kLowest = 180, kHighest = 4000;

/// The linear prediction of a frame, pre-emphasised as the formants of a voice are found: the coefficients of its
/// inverse filter, 1 first, and the power of what it leaves.
struct Prediction {
    std::vector<double> coefficients;
    double error = 0;
};

/// The prediction of the frame of `audio`, at the analysis rate, that is centred at `time`.
Prediction predictionAt(const Audio& audio, double time) {
    const size_t length = size_t(kWindow * audio.rate);
    const long start = std::lround(time * audio.rate) - long(length / 2);
    const auto sample = [&](long index) {
        return index >= 0 && index < long(audio.samples.size()) ? double(audio.samples[index]) : 0.0;
    };
    std::vector<double> frame(length);
    for (size_t i = 0; i < length; ++i) {
        const long at = start + long(i);
        frame[i] = (sample(at) - 0.97 * sample(at - 1)) * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(length)));
    }
    std::vector<double> correlation(kOrder + 1, 0);
    for (int lag = 0; lag <= kOrder; ++lag)
        for (size_t i = size_t(lag); i < length; ++i) correlation[lag] += frame[i] * frame[i - lag];
    // Levinson and Durbin's recursion for the predictor.
    std::vector<double> predictor(kOrder + 1, 0);
    predictor[0] = 1;
    double error = correlation[0] * (1 + 1e-9) + 1e-12;
    for (int i = 1; i <= kOrder; ++i) {
        double sum = correlation[i];
        for (int j = 1; j < i; ++j) sum += predictor[j] * correlation[i - j];
        const double reflection = -sum / error;
        std::vector<double> previous = predictor;
        for (int j = 1; j < i; ++j) predictor[j] = previous[j] + reflection * previous[i - j];
        predictor[i] = reflection;
        error *= 1 - reflection * reflection;
    }
    return {predictor, error};
}

/// The roots of the polynomial z^n + c1 z^(n-1) + ... + cn, by Durand and Kerner's iteration.
std::vector<std::complex<double>> rootsOf(const std::vector<double>& coefficients) {
    const size_t count = coefficients.size() - 1;
    std::vector<std::complex<double>> roots(count);
    for (size_t i = 0; i < count; ++i) roots[i] = std::pow(std::complex<double>(0.4, 0.9), double(i));
    const auto value = [&](std::complex<double> z) {
        std::complex<double> sum = 1;
        for (size_t i = 1; i <= count; ++i) sum = sum * z + coefficients[i];
        return sum;
    };
    for (int pass = 0; pass < 500; ++pass) {
        double change = 0;
        for (size_t i = 0; i < count; ++i) {
            std::complex<double> divisor = 1;
            for (size_t j = 0; j < count; ++j)
                if (j != i) divisor *= roots[i] - roots[j];
            if (std::abs(divisor) < 1e-300) divisor = 1e-12;
            const std::complex<double> step = value(roots[i]) / divisor;
            roots[i] -= step;
            change = std::max(change, std::abs(step));
        }
        if (change < 1e-12) break;
    }
    return roots;
}

/// A resonance of the voice: a root of the inverse filter in the upper half plane. A formant that lies close to
/// its neighbour, as the second does to the first in a back vowel, may be 1-1.5 kHz wide, and is kept; a root wider
/// than this shapes the tilt of the spectrum, not a peak.
struct Resonance {
    size_t root;
    double frequency;
};

constexpr double kWidest = 2000;

std::vector<Resonance> resonancesOf(const std::vector<std::complex<double>>& roots, double rate) {
    std::vector<Resonance> found;
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i].imag() <= 0) continue;
        const double frequency = std::arg(roots[i]) * rate / (2 * M_PI);
        const double bandwidth = -std::log(std::abs(roots[i])) * rate / M_PI;
        if (frequency > kLowest && frequency < kHighest && bandwidth < kWidest) found.push_back({i, frequency});
    }
    std::sort(found.begin(), found.end(),
              [](const Resonance& a, const Resonance& b) { return a.frequency < b.frequency; });
    return found;
}

std::string plainVowel(const std::string& phone) {
    std::string plain = phone;
    while (!plain.empty() && std::isdigit(static_cast<unsigned char>(plain.back()))) plain.pop_back();
    return plain;
}

/// Moves the first two formants of each frame of a vowel, and the third where its place has one, by the distance from
/// its middle to its place, so that the moves into and out of the consonants keep their shape, by moving the roots of
/// each frame's prediction; `amount` of the move at each frame rises and falls with the vowel.
void shiftVowel(Audio& audio, VowelSpace space, const Segment& vowel, Formants middle, Formants to) {
    const double length = vowel.end - vowel.start;
    const long first = long(vowel.start * audio.rate) - long(kFrame / 2), last = long(vowel.end * audio.rate);
    std::vector<double> changed(audio.samples.size() + kFrame, 0), weight(audio.samples.size() + kFrame, 0);
    const Audio original = audio, heard = original.resampled(analysisRate(space));
    for (long start = first; start < last; start += long(kHop)) {
        const double time = (double(start) + kFrame / 2.0) / audio.rate;
        const double into = std::clamp((time - vowel.start) / length, 0.0, 1.0);
        const double amount = std::min(1.0, kEdgeSharpness * std::sin(M_PI * into));
        const Spectrum unchanged = spectrumAt(original, start);
        Spectrum spectrum = unchanged;
        const std::vector<std::complex<double>> roots = rootsOf(predictionAt(heard, time).coefficients);
        const std::vector<Resonance> found = resonancesOf(roots, heard.rate);
        if (found.size() >= 2) {
            double first = found[0].frequency + amount * (to.first - middle.first);
            double second = found[1].frequency + amount * (to.second - middle.second);
            first = std::clamp(first, 200.0, 1100.0);
            second = std::clamp(second, first + 300,
                                std::max(first + 300, found.size() > 2 ? found[2].frequency - 150 : 3500.0));
            const bool isThirdMoved = to.third > 0 && middle.third > 0 && found.size() > 2;
            double third = 0;
            if (isThirdMoved)
                third = std::clamp(found[2].frequency + amount * (to.third - middle.third), second + 300,
                                   std::max(second + 300, found.size() > 3 ? found[3].frequency - 150 : kHighest));
            const double moved[] = {first, second, third};
            // The envelope is one over the inverse filter, the product of z less each root: moving some roots and
            // their mirrors below the axis multiplies it by the ratio of those factors alone. Above the band that
            // was analysed the change is what it is at its top, where it has all but died away.
            for (size_t i = 0; i <= kFrame / 2; ++i) {
                const double frequency = std::min(double(i) * audio.rate / kFrame, heard.rate / 2.0);
                const std::complex<double> z = std::polar(1.0, 2 * M_PI * frequency / heard.rate);
                double lift = 0;
                for (int k = 0; k < (isThirdMoved ? 3 : 2); ++k) {
                    const std::complex<double> old = roots[found[k].root];
                    const std::complex<double> fresh = std::polar(std::abs(old), 2 * M_PI * moved[k] / heard.rate);
                    lift += std::log(std::abs(z - old) * std::abs(z - std::conj(old)) + 1e-12) -
                            std::log(std::abs(z - fresh) * std::abs(z - std::conj(fresh)) + 1e-12);
                }
                spectrum[i] *= std::exp(std::clamp(lift, -3.0, 3.0));
                if (i > 0 && i < kFrame / 2) spectrum[kFrame - i] = std::conj(spectrum[i]);
            }
            // A resonance that the prediction found in a faint or noisy frame, moved, would make a peak where the
            // sound has none, heard as a click: a frame may grow no louder than an open vowel is beside a close one.
            double before = 0, after = 0;
            for (size_t i = 0; i < kFrame; ++i) {
                before += std::norm(unchanged[i]);
                after += std::norm(spectrum[i]);
            }
            if (after > kMostGrowth * before)
                for (auto& value : spectrum) value *= std::sqrt(kMostGrowth * before / after);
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
    // Where each vowel of the voice is heard as itself most often, measured on the words of lessons 3-17 and as many
    // other frames. The lower voice's lie about where a man says them in plain speech; in the higher voice, the first
    // formant tells the front vowels apart more than the second, and "ah" lies lower than a woman's. The lower voice's
    // "ax", which stands for its "ah", has its third formant near 2.4 kHz, where its front vowels have theirs, and in
    // its longer words it was heard as "eh" or "ae"; with that raised it is heard as itself, and raised further it lets
    // the first formant be opener, as a man's u is, where at 480 Hz it was heard as the oo of book or the oa of boat.
    // Its "iy", which stands for its "ih", is long: as close as "iy" it was heard as the "ey" of bait.
    static const std::map<std::string, Formants> kLow = {
        {"ih", {390, 2200}}, {"eh", {550, 1800}}, {"ae", {760, 1600}}, {"aa", {780, 1050}}, {"ah", {520, 1300, 2750}}};
    static const std::map<std::string, Formants> kHigh = {
        {"ih", {380, 2100}}, {"eh", {620, 2000}}, {"ae", {880, 2000}}, {"aa", {900, 1200}}, {"ah", {560, 1450}}};
    return space == VowelSpace::Low ? kLow : kHigh;
}

Formants measureFormants(const Audio& audio, VowelSpace space, double from, double to) {
    const Audio heard = audio.resampled(analysisRate(space));
    std::vector<double> firsts, seconds, thirds;
    const double hop = double(kHop) / audio.rate;
    for (double time = from; time <= to || firsts.empty(); time += hop) {
        const std::vector<Resonance> found = resonancesOf(rootsOf(predictionAt(heard, time).coefficients), heard.rate);
        if (found.size() >= 2) {
            firsts.push_back(found[0].frequency);
            seconds.push_back(found[1].frequency);
            if (found.size() > 2) thirds.push_back(found[2].frequency);
        }
        if (time > to) break;
    }
    if (firsts.empty()) return {};
    // The middle of each, as a frame here or there may lose a formant or find one too many.
    std::nth_element(firsts.begin(), firsts.begin() + firsts.size() / 2, firsts.end());
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    std::nth_element(thirds.begin(), thirds.begin() + thirds.size() / 2, thirds.end());
    return {firsts[firsts.size() / 2], seconds[seconds.size() / 2], thirds.empty() ? 0 : thirds[thirds.size() / 2]};
}

namespace {

/// The phone that the voices say for a short vowel, where their own is heard as another: both say "ih" nearly as
/// they say "eh", and "iy", moved to the place of "ih", is heard as it; the lower voice's "ah" is long and dark, and
/// is heard as "aa", where its short "ax", moved to the place of "ah", is heard as "ah".
const std::string& unitFor(VowelSpace space, const std::string& vowel) {
    static const std::map<std::string, std::string> kLow = {{"ih", "iy"}, {"ah", "ax"}}, kHigh = {{"ih", "iy"}};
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
    for (size_t index = 0; index < said.segments.size(); ++index) {
        const Segment& segment = said.segments[index];
        const auto target = targets.find(plainVowel(segment.phone));
        if (target == targets.end() || segment.token < 0 || segment.end - segment.start < 0.04) continue;
        // Its steady middle.
        const double length = segment.end - segment.start;
        const auto middle = [&] {
            return measureFormants(said.audio, space, segment.start + 0.3 * length, segment.end - 0.3 * length);
        };
        const Formants now = middle();
        if (now.first <= 0) continue;
        const auto aim = [](double from, double goal) {
            return std::clamp(goal + (goal - from) * kOvershoot, from / kMostMove, from * kMostMove);
        };
        Formants place = target->second;
        if (space == VowelSpace::High && target->first == "eh" && index + 1 < said.segments.size() &&
            said.segments[index + 1].phone == "l")
            place.first += kLowerBeforeL;
        const Formants goal{aim(now.first, place.first), aim(now.second, place.second),
                            place.third > 0 && now.third > 0 ? aim(now.third, place.third) : 0};
        for (int pass = 0; pass < kPasses; ++pass) {
            const Formants at = pass == 0 ? now : middle();
            if (at.first <= 0) break;
            shiftVowel(said.audio, space, segment, at, goal);
        }
    }
}

} // namespace blorvy::bake
