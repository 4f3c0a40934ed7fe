#pragma once

#include "bake/sound/audio.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace blorvy::bake {

/// The loudness and the sharpness (the loudness of the change from sample to sample) of the 5 ms frames of a stretch of
/// a clip.
struct Frames {
    Frames(const Audio& audio, double from, double to) : start(from) {
        const size_t width = std::max<size_t>(size_t(audio.rate * step), 1);
        for (size_t begin = std::max<size_t>(audio.indexAt(from), 1); begin + width <= audio.indexAt(to);
             begin += width) {
            double loud = 0, sharp = 0;
            for (size_t i = begin; i < begin + width; ++i) {
                loud += audio.samples[i] * audio.samples[i];
                sharp += std::pow(audio.samples[i] - audio.samples[i - 1], 2);
            }
            loudness.push_back(std::sqrt(loud / width));
            sharpness.push_back(std::sqrt(sharp / width));
        }
    }

    /// The time of the first frame that passes the test; the end when none does.
    template <class Test>
    double first(Test test) const {
        size_t i = 0;
        while (i < loudness.size() && !test(i)) ++i;
        return start + i * step;
    }

    static double most(const std::vector<double>& values) {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }

    double loudest() const { return most(loudness); }

    /// More change from sample to sample than loudness: a hiss or a burst rather than a voice.
    bool isNoise(size_t i) const { return sharpness[i] > 0.5 * loudness[i]; }

    static constexpr double step = 0.005;
    double start;
    std::vector<double> loudness, sharpness;
};

} // namespace blorvy::bake
