#pragma once

#include <cstddef>
#include <vector>

namespace blorvy::bake {

/// A two-pole band-pass filter (the audio cookbook's, with a peak gain of 1).
class BandPass {
public:
    BandPass(double rate, double centre, double q);
    float operator()(float x);

private:
    double mB0, mA1, mA2, mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

/// Where a noise has its energy: bands, each a centre in Hz, a width (the filter's q) and a weight.
struct Hiss {
    struct Band {
        double centre, q;
        float weight;
    };
    std::vector<Band> bands;
};

/// Noise through the bands that lie below the rate's limit; the same every time for the same arguments.
std::vector<float> bandNoise(const Hiss& hiss, int rate, size_t count);

} // namespace blorvy::bake
