#include "bake/sound/loudness.h"

#include "bake/sound/biquad.h"

#include <algorithm>
#include <cmath>

namespace blorvy::bake {

namespace {

constexpr double kSilence = -70;

/// The ear's weighting: a shelf that lifts what lies above about 1.7 kHz by 4 dB, and a high pass at 38 Hz, at any
/// sample rate.
std::vector<double> weighted(const Audio& audio) {
    double k = std::tan(M_PI * 1681.974450955533 / audio.rate), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(M_PI * 38.13547087602444 / audio.rate);
    q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    std::vector<double> squares(audio.samples.size());
    for (size_t i = 0; i < squares.size(); ++i) squares[i] = std::pow(highPass(shelf(audio.samples[i])), 2);
    return squares;
}

double lufs(double meanSquare) {
    return meanSquare > 0 ? std::max(kSilence, -0.691 + 10 * std::log10(meanSquare)) : kSilence;
}

/// The mean square of each block of `seconds`, a block every `hop` seconds; one block when the clip is shorter.
std::vector<double> blocks(const std::vector<double>& squares, int rate, double seconds, double hop) {
    const size_t width = std::max<size_t>(1, std::min(squares.size(), size_t(seconds * rate)));
    const size_t step = std::max<size_t>(1, size_t(hop * rate));
    std::vector<double> means;
    for (size_t start = 0; start + width <= squares.size(); start += step) {
        double sum = 0;
        for (size_t i = start; i < start + width; ++i) sum += squares[i];
        means.push_back(sum / width);
    }
    return means;
}

} // namespace

double loudnessOf(const Audio& audio) {
    if (audio.samples.empty()) return kSilence;
    const std::vector<double> means = blocks(weighted(audio), audio.rate, 0.2, 0.01);
    return lufs(*std::max_element(means.begin(), means.end()));
}

namespace {

constexpr double kHop = 0.0025;

/// The 10 ms blocks of a clip, and the first that is audible: no more than 30 LU under the loudest.
std::pair<std::vector<double>, size_t> opening(const Audio& audio) {
    constexpr double kAudible = 30;
    std::vector<double> means = blocks(weighted(audio), audio.rate, 0.01, kHop);
    const double loudest = lufs(*std::max_element(means.begin(), means.end()));
    const auto opens = std::find_if(means.begin(), means.end(),
                                    [&](double mean) { return lufs(mean) > std::max(kSilence, loudest - kAudible); });
    const size_t index = opens - means.begin();
    return {std::move(means), index};
}

} // namespace

double openingTimeOf(const Audio& audio) {
    return audio.samples.empty() ? 0 : double(opening(audio).second) * kHop;
}

double openingLoudnessOf(const Audio& audio) {
    if (audio.samples.empty()) return kSilence;
    constexpr double kOpening = 0.04;
    const auto [means, index] = opening(audio);
    const auto opens = means.begin() + long(index);
    const auto end = opens + std::min<long>(means.end() - opens, long(kOpening / kHop));
    return opens == means.end() ? kSilence : lufs(*std::max_element(opens, end));
}

} // namespace blorvy::bake
