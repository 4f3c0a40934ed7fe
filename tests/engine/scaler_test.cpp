#include "engine/inner/scaler.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace blorvy {
namespace {

/// Of a place along an axis of the scaled picture, the first pixel read and the second's weight of 256, at the pixel's
/// centre in single precision with the edges clamped, as a software driver samples between two pixels.
std::pair<int, int> plainTap(int at, int from, int to) {
    const float place = (at + 0.5f) / to * from - 0.5f;
    const float low = std::floor(place);
    int first = int(low), weight = int(std::lround((place - low) * 256));
    if (weight == 256) ++first, weight = 0;
    if (from < 2 || first < 0) return {0, 0};
    if (first >= from - 1) return {from - 2, 256};
    return {first, weight};
}

int plainMix(int a, int b, int weight) {
    return (a * (256 - weight) + b * weight + 128) >> 8;
}

/// The scaled picture, a pixel and a channel at a time: mixed along each row read, each mixed row rounded, then
/// between two of those; averaged first where sampled, dimmed last.
std::vector<Pixel> plainScale(const std::vector<Pixel>& from, glm::ivec2 size, int sampled, glm::ivec2 to, bool swap,
                              ScaledDimming dimming) {
    const auto channel = [](const Pixel& p, int c) { return c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.a; };
    const auto sample = [&](int x, int y, int c) {
        x = std::min(x, size.x - 1);
        y = std::min(y, size.y - 1);
        if (sampled == 1) return int(channel(from[size_t(y) * size.x + x], c));
        int sum = 2;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) sum += channel(from[size_t(2 * y + dy) * 2 * size.x + 2 * x + dx], c);
        return sum >> 2;
    };
    std::vector<Pixel> scaled(size_t(to.x) * to.y);
    for (int y = 0; y < to.y; ++y) {
        const auto [row, rowWeight] = plainTap(y, size.y, to.y);
        for (int x = 0; x < to.x; ++x) {
            const auto [column, weight] = plainTap(x, size.x, to.x);
            int out[4];
            for (int c = 0; c < 4; ++c) {
                const int upper = plainMix(sample(column, row, c), sample(column + 1, row, c), weight);
                const int lower = plainMix(sample(column, row + 1, c), sample(column + 1, row + 1, c), weight);
                out[c] = plainMix(upper, lower, rowWeight);
            }
            if (swap) std::swap(out[0], out[2]);
            if (dimming != ScaledDimming{}) {
                const int adds[3] = {swap ? dimming.add.b : dimming.add.r, dimming.add.g,
                                     swap ? dimming.add.r : dimming.add.b};
                for (int c = 0; c < 3; ++c) out[c] = std::min(255, (out[c] * dimming.keep + 127) / 255 + adds[c]);
            }
            scaled[size_t(y) * to.x + x] = {std::uint8_t(out[0]), std::uint8_t(out[1]), std::uint8_t(out[2]),
                                            std::uint8_t(out[3])};
        }
    }
    return scaled;
}

// Every part of the picture scaled, in bands at any column and row, with or without helpers, the channels swapped,
// dimmed or supersampled, is the plain sampling's pixel for pixel: the ratios of the world's shares of the window
// (all of it, 0.85, half: exactly twice, and just off twice), up and down, and pictures of a few pixels.
TEST(Scaler, EveryPartScaledAtAnyRatioIsThePlainSamplingPixelForPixel) {
    struct Ratio {
        glm::ivec2 from, to;
    };
    const Ratio ratios[] = {
        {{320, 480}, {640, 960}}, {{321, 479}, {640, 960}}, {{320, 480}, {641, 961}}, {{544, 816}, {640, 960}},
        {{640, 960}, {640, 960}}, {{100, 37}, {256, 300}},  {{300, 200}, {128, 90}},  {{1, 1}, {5, 3}},
        {{2, 2}, {4, 4}},         {{3, 5}, {6, 10}},        {{7, 6}, {14, 12}},       {{13, 9}, {26, 18}},
    };
    std::mt19937 random(7);
    for (const Ratio& ratio : ratios)
        for (const int sampled : {1, 2}) {
            std::vector<Pixel> picture(size_t(ratio.from.x) * ratio.from.y * sampled * sampled);
            for (Pixel& p : picture)
                p = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
            const glm::ivec2 to = ratio.to;
            for (const bool swap : {false, true})
                for (const ScaledDimming dimming : {ScaledDimming{}, ScaledDimming{64, {30, 20, 10, 0}}}) {
                    const std::vector<Pixel> expected = plainScale(picture, ratio.from, sampled, to, swap, dimming);
                    // The whole, a band of odd columns and rows, and a single column and row.
                    const glm::ivec4 parts[] = {{0, 0, to.x, to.y},
                                                {to.x / 3 | 1, to.y / 4 | 1, to.x - (to.x / 5 | 1), to.y / 2 + 1},
                                                {to.x - 1, 0, to.x, to.y},
                                                {0, to.y - 1, to.x, to.y}};
                    for (const glm::ivec4 part : parts)
                        for (const int helpers : {0, 2}) {
                            const std::string what = fmt::format(
                                "{}x{} to {}x{}, sampled {}, {}, {}, part {},{}-{},{}, {} helpers", ratio.from.x,
                                ratio.from.y, to.x, to.y, sampled, swap ? "swapped" : "in order",
                                dimming.keep < 255 ? "dimmed" : "clear", part.x, part.y, part.z, part.w, helpers);
                            if (part.x >= part.z || part.y >= part.w) continue;
                            // Only what the part reads, as the renderer hands it over.
                            const glm::ivec4 reads = Scaler::readFor(ratio.from, to, part);
                            const int readWidth = (reads.z - reads.x) * sampled;
                            std::vector<Pixel> read(size_t(readWidth) * (reads.w - reads.y) * sampled);
                            for (int y = 0; y < (reads.w - reads.y) * sampled; ++y)
                                std::copy_n(&picture[size_t(reads.y * sampled + y) * ratio.from.x * sampled +
                                                     reads.x * sampled],
                                            readWidth, &read[size_t(y) * readWidth]);
                            const int width = part.z - part.x, height = part.w - part.y;
                            std::vector<Pixel> scaled(size_t(width) * height, Pixel{1, 2, 3, 4});
                            Scaler scaler(helpers);
                            // Twice, so that what one scaling reckons is right for the next.
                            for (int time = 0; time < 2; ++time)
                                scaler.scale({read.data(), readWidth, {reads.x, reads.y}}, ratio.from, to, part,
                                             {scaled.data(), width, {part.x, part.y}}, swap, dimming, sampled);
                            int wrong = 0;
                            for (int y = 0; y < height; ++y)
                                for (int x = 0; x < width; ++x)
                                    if (!(scaled[size_t(y) * width + x] ==
                                          expected[size_t(part.y + y) * to.x + part.x + x]) &&
                                        wrong++ == 0)
                                        ADD_FAILURE() << what << ": first wrong at " << part.x + x << "," << part.y + y;
                            EXPECT_EQ(wrong, 0) << what;
                        }
                }
        }
}

} // namespace
} // namespace blorvy
