#pragma once

#include "engine/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace blorvy {

/// What a veil blended over a picture scaled leaves of each pixel: each colour times `keep` 255ths, rounded, and `add`
/// (red, green and blue); the alpha as it is.
struct ScaledDimming {
    int keep = 255;
    Pixel add{0, 0, 0, 0};

    bool operator==(const ScaledDimming&) const = default;
};

/// Scales a picture up or down on the processor, pixel for pixel as a software driver's sampler does between the four
/// nearest pixels of each pixel's centre, with the edges clamped: that driver takes several times as long to draw the
/// same as a quad, and copies a picture of the window's size and format as plain memory.
class Scaler {
public:
    /// With that many threads beside the caller's.
    explicit Scaler(int helpers);
    Scaler(const Scaler&) = delete;
    ~Scaler();

    /// A picture's pixels in memory: `origin` is the place in the whole picture of the pixel at `pixels`, and each row
    /// lies `stride` pixels after the one above it, or before it where negative.
    struct Pixels {
        Pixel* pixels;
        long stride;
        glm::ivec2 origin{0};
    };
    /// The columns and rows of a picture of `from` pixels, as the first and the end of each, that its scaling to `to`
    /// reads to make `part` of it (first column and row from the top, end column and row).
    static glm::ivec4 readFor(glm::ivec2 from, glm::ivec2 to, glm::ivec4 part);
    using Dimming = ScaledDimming;
    /// Writes `part` of the picture `from`, of that size, scaled to `to`, into `into`, whose origin is in the picture
    /// scaled; with `swapRedAndBlue`, in the order blue, green, red, alpha. Of `part`, what lies within the picture
    /// scaled. `from` holds at least what `readFor` says.
    /// With `sampled` 2, `from` holds two by two samples of each of its pixels, rounded to the nearest as they are
    /// averaged to it: its origin is in its pixels, its stride in samples.
    void scale(const Pixels& from, glm::ivec2 fromSize, glm::ivec2 to, glm::ivec4 part, const Pixels& into,
               bool swapRedAndBlue, Dimming dimming = {}, int sampled = 1);
    /// As `scale`, but the helpers start on it and the caller goes on, until `finish`, which takes what of it is left
    /// and returns once all is written. `from` and `into` must stay as they are until then; one at a time.
    void start(const Pixels& from, glm::ivec2 fromSize, glm::ivec2 to, glm::ivec4 part, const Pixels& into,
               bool swapRedAndBlue, Dimming dimming = {}, int sampled = 1);
    void finish();

private:
    /// What `start` was given, and the taps and weights of the sizes, which the next job of the same sizes keeps.
    struct Job;
    /// The rows of the job's `band`th band.
    static void scaleBand(const Job& job, int band);

    std::vector<std::thread> mHelpers;
    std::mutex mMutex;
    std::condition_variable mWork, mDone;
    std::unique_ptr<Job> mJob;
    int mBands = 0, mNextBand = 0, mBandsLeft = 0;
    bool mEnding = false;
};

} // namespace blorvy
