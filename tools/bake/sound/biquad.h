#pragma once

#include <cmath>

namespace blorvy::bake {

/// A two-pole, two-zero filter, in direct form 1; its coefficients are divided by the output's first.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    /// The audio cookbook's low pass or high pass at a q of 1/sqrt 2.
    static Biquad lowPass(double rate, double corner) { return pass(rate, corner, true); }
    static Biquad highPass(double rate, double corner) { return pass(rate, corner, false); }

private:
    static Biquad pass(double rate, double corner, bool low) {
        const double w = 2 * M_PI * corner / rate, alpha = std::sin(w) / (2 * M_SQRT1_2), a0 = 1 + alpha;
        const double c = std::cos(w), b0 = (low ? 1 - c : 1 + c) / 2 / a0;
        return {b0, (low ? 1 - c : -(1 + c)) / a0, b0, -2 * c / a0, (1 - alpha) / a0};
    }
};

} // namespace blorvy::bake
