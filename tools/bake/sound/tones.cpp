/*
 * Turns one Tone into samples at kMusicRate. For each sample the glide gives a frequency, vibrato
 * bends it, and either the summed phase drives a wave or the frequency steers a noise filter;
 * envelope and tremolo then scale the result. Phase and filter state carry over between samples,
 * so they must be computed in order.
 */
#include "bake/sound/tones.h"

#include <cmath>
#include <numbers>
#include <random>

namespace blorvy::bake {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

double hertzAt(const Tone& tone, double share) {
    // Needs at least one frequency; a single one gives a steady pitch.
    const double place = share * (tone.hertz.size() - 1);
    const size_t from = size_t(place), to = std::min(from + 1, tone.hertz.size() - 1);
    // Glides by ratio, so equal times cover equal intervals: halfway from 200 to 800 Hz is 400,
    // not 500.
    return tone.hertz[from] * std::pow(tone.hertz[to] / tone.hertz[from], place - from);
}

double envelopeAt(Tone::Shape shape, double share) {
    switch (shape) {
    // The second factor brings the end to zero, where the exponential alone would still leave
    // 0.05.
    case Tone::Shape::Decay: return std::exp(-3 * share) * (1 - share * share);
    case Tone::Shape::Swell: return std::pow(std::sin(share * kTurn / 2), 2);
    case Tone::Shape::Flat: break;
    }
    return 1;
}

/// A few harmonics only, which keeps even a square wave soft and free of aliasing.
double waveAt(Tone::Wave wave, double phase, double hertz, double share) {
    // Partials from 9922.5 Hz up are dropped: a 2000 Hz square keeps 2000 and 6000 but loses
    // 10000.
    const auto partial = [&](double n) { return n * hertz < kMusicRate * 0.45 ? std::sin(n * phase) : 0; };
    double sum = 0;
    switch (wave) {
    case Tone::Wave::Triangle: return partial(1) - partial(3) / 9 + partial(5) / 25;
    case Tone::Wave::Bell:
        return partial(1) + 0.4 * partial(2.76) * std::exp(-4 * share) + 0.2 * partial(5.4) * std::exp(-9 * share);
    case Tone::Wave::Square:
        for (int n = 1; n <= 9; n += 2) sum += partial(n) / n;
        return sum;
    case Tone::Wave::Saw:
        for (int n = 1; n <= 14; ++n) sum += 0.7 * partial(n) / n;
        return sum;
    default: return partial(1);
    }
}

/// White noise through a band-pass filter whose centre may move.
class NoiseBand {
public:
    explicit NoiseBand(unsigned seed) : mRandom(seed) {}

    double next(double hertz) {
        const double white = mRandom() * 2.0 / std::minstd_rand::max() - 1;
        // The cap keeps the tangent finite, short of half the sample rate.
        const double g = std::tan(kTurn / 2 * std::min(hertz / kMusicRate, 0.45));
        const double band = (mBand + g * (white - mLow)) / (1 + g * (g + 1));
        mLow += 2 * g * band;
        mBand = 2 * band - mBand;
        // A low centre passes less of the noise, so it is boosted more.
        return band * std::sqrt((1 + g) / g);
    }

private:
    std::minstd_rand mRandom;
    double mBand = 0;
    double mLow = 0;
};

} // namespace

Audio renderTone(const Tone& tone) {
    Audio audio{kMusicRate};
    audio.padTo(tone.seconds);
    // Seeded by start time, so a tone renders the same each time.
    NoiseBand noise(unsigned(1 + tone.at * 7919));
    double phase = 0;
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        const double share = double(i) / audio.samples.size(), time = double(i) / kMusicRate;
        const double hertz = hertzAt(tone, share) * (1 + 0.06 * std::sin(kTurn * tone.vibrato * time));
        // Summed step by step, since phase taken from time times a changing frequency would jump.
        phase += kTurn * hertz / kMusicRate;
        const double value =
            tone.wave == Tone::Wave::Noise ? noise.next(hertz) : waveAt(tone.wave, phase, hertz, share);
        // Swings between 0.2 and 1; a tremolo of 0 stays at 1.
        const double tremolo = 0.6 + 0.4 * std::cos(kTurn * tone.tremolo * time);
        audio.samples[i] = float(0.3 * tone.volume * value * envelopeAt(tone.shape, share) * tremolo);
    }
    audio.fade(0.003, 0.008);
    return audio;
}

} // namespace blorvy::bake
