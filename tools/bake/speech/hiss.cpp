/*
 * Makes repeatable noise by sending a fixed pseudo-random sequence through filters for each band
 * and adding up the weighted results.
 */
#include "bake/speech/hiss.h"

#include <cmath>
#include <cstdint>

namespace blorvy::bake {

BandPass::BandPass(double rate, double centre, double q) {
    const double w = 2 * M_PI * centre / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    mB0 = alpha / a0;
    mA1 = -2 * std::cos(w) / a0;
    mA2 = (1 - alpha) / a0;
}

float BandPass::operator()(float x) {
    // The filter remembers two inputs and two outputs, so samples must come in order and each
    // signal needs its own instance.
    const double y = mB0 * (x - mX2) - mA1 * mY1 - mA2 * mY2;
    mX2 = mX1;
    mX1 = x;
    mY2 = mY1;
    mY1 = y;
    return float(y);
}

std::vector<float> bandNoise(const Hiss& hiss, int rate, size_t count) {
    std::vector<Hiss::Band> bands;
    // At 16000 Hz the limit is 7840 Hz, so a band at 9000 Hz is left out.
    for (const Hiss::Band& band : hiss.bands)
        if (band.centre < 0.49 * rate) bands.push_back(band);
    std::vector<BandPass> filters;
    for (const Hiss::Band& band : bands)
        for (int pass = 0; pass < 2; ++pass) filters.emplace_back(rate, band.centre, band.q);
    std::vector<float> samples(count);
    // The xorshift seed must not be zero, or it would stay zero.
    uint32_t seed = 2463534242u;
    for (float& sample : samples) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const float noise = float(seed) / float(UINT32_MAX) * 2 - 1;
        float sum = 0;
        for (size_t band = 0; band < bands.size(); ++band)
            sum += bands[band].weight * filters[2 * band + 1](filters[2 * band](noise));
        sample = sum;
    }
    return samples;
}

} // namespace blorvy::bake
