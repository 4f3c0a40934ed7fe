/*
 * Recolours SVG by way of hue, saturation and lightness, so that a colour can change while its
 * shading stays. `toHsl` and `toText` convert in either direction, `shaded` moves the lightness
 * alone or nearly so, and `recoloured` finds quoted colours in the elements, keeps those that
 * `isShadeOf` accepts as shades of the old colour and rewrites them around the new one.
 */
#include "bake/composer/colour.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>

namespace blorvy::bake {

namespace {

struct Hsl {
    double hue; ///< degrees
    double saturation;
    double lightness;

    double chroma() const { return (1 - std::abs(2 * lightness - 1)) * saturation; }
};

Hsl toHsl(std::string_view colour) {
    // The short form doubles each digit: "#abc" reads as "aa", "bb" and "cc".
    const auto channel = [&](int index) {
        const std::string digits =
            colour.size() == 4 ? std::string(2, colour[1 + index]) : std::string(colour.substr(1 + 2 * index, 2));
        return std::stoi(digits, nullptr, 16) / 255.0;
    };
    const double r = channel(0), g = channel(1), b = channel(2);
    const double high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
    // A grey has no hue, and the divisions below would be by zero.
    if (range == 0) return {0, 0, high};
    // The 6 keeps reds that lean to blue positive: -0.5 becomes 5.5, which is 330 degrees.
    const double sector = high == r ? (g - b) / range + 6 : high == g ? (b - r) / range + 2 : (r - g) / range + 4;
    return {std::fmod(sector * 60, 360), range / (1 - std::abs(high + low - 1)), (high + low) / 2};
}

std::string toText(Hsl colour) {
    const auto channel = [&](int offset) {
        const double k = std::fmod(offset + colour.hue / 30, 12);
        return std::lround(255 *
                           (colour.lightness - colour.chroma() / 2 * std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0)));
    };
    return fmt::format("#{:02x}{:02x}{:02x}", channel(0), channel(8), channel(4));
}

bool isShadeOf(Hsl colour, Hsl base) {
    constexpr double kGrey = 0.13;
    const double lighter = std::abs(colour.lightness - base.lightness);
    // The hue of a near-grey means little, so greys are matched by lightness alone.
    if (base.chroma() < kGrey) return colour.chroma() < kGrey && lighter < 0.23;
    // The remainder measures around the circle: hues 350 and 10 are 20 apart, not 340.
    return colour.chroma() >= kGrey && std::abs(std::remainder(colour.hue - base.hue, 360)) < 24 && lighter < 0.32;
}

} // namespace

std::string namedColour(std::string_view word) {
    static const std::map<std::string_view, std::string> kColours = {
        {"red", "#f2453d"},    {"orange", "#ff8c32"}, {"yellow", "#ffd43b"}, {"green", "#2dbe6c"}, {"blue", "#2f8fef"},
        {"purple", "#8a63f2"}, {"pink", "#ff8fc0"},   {"brown", "#9c6644"},  {"black", "#413f4c"}, {"white", "#f5f5f7"},
        {"gray", "#a3a3ad"},   {"grey", "#a3a3ad"},   {"gold", "#f9c23c"},   {"teal", "#1fbfb8"},  {"tan", "#dfb583"}};
    const auto found = kColours.find(word);
    return found == kColours.end() ? "" : found->second;
}

std::string shaded(std::string_view colour, double change) {
    Hsl result = toHsl(colour);
    result.lightness = std::clamp(result.lightness + change, 0.0, 1.0);
    if (change < 0) result.saturation *= 0.85;
    return toText(result);
}

std::string recoloured(std::string elements, std::string_view from, std::string_view to) {
    const Hsl base = toHsl(from), wanted = toHsl(to);
    for (size_t at = elements.find("\"#"); at != std::string::npos; at = elements.find("\"#", at + 1)) {
        const size_t length = elements.find_first_not_of("0123456789abcdefABCDEF", at + 2) - at - 1;
        // The length includes the "#". Other lengths, or digits not closed by a quote, are no
        // colour.
        if ((length != 4 && length != 7) || elements[at + 1 + length] != '"') continue;
        const Hsl old = toHsl(std::string_view(elements).substr(at + 1, length));
        if (!isShadeOf(old, base)) continue;
        // Distances from the base shrink a little: with base 0.5, old 0.7 and wanted 0.4, the
        // result is 0.57.
        const double lightness = std::clamp(wanted.lightness + (old.lightness - base.lightness) * 0.85, 0.12, 0.98);
        elements.replace(at + 1, length, toText({wanted.hue, wanted.saturation, lightness}));
    }
    return elements;
}

} // namespace blorvy::bake
