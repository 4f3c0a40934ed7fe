// The score board's picture series: the clock running down, and the bubble in which sounds join into a word.

#include "bake/bake.h"
#include "bake/pictures/pictures.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace blorvy::bake {
namespace {

constexpr int kFullFace = 90;
constexpr int kLastFace = 92;
constexpr int kLongestWord = 15;
constexpr int kBubbleFrames = 14;

/// A dark dial, for the orange time written over it, in a ring that empties as the time does.
std::string clockFace(int index) {
    constexpr double kRadius = 40;
    const double share = std::min(index, kFullFace) / double(kFullFace);
    const double ring = 2 * std::numbers::pi * kRadius;
    const char* colour = share > 0.4 ? "$go" : share > 0.14 ? "$sun" : "$again";
    std::string svg = R"(<circle cx="52" cy="54" r="50" fill="#A96B2C"/><circle cx="52" cy="52" r="49" fill="$paper"/>)"
                      R"(<circle cx="52" cy="52" r="40" fill="$ink" stroke="#E6DCC4" stroke-width="11"/>)";
    if (index > 0) {
        svg += fmt::format(R"svg(<circle cx="52" cy="52" r="{}" fill="none" stroke="{}" stroke-width="11" )svg"
                           R"svg(stroke-dasharray="{:.2f} 999" transform="rotate(-90 52 52)"/>)svg",
                           kRadius, colour, ring * share);
    }
    return svg;
}

std::string pill(double left, double right, const char* colour) {
    return fmt::format(R"(<rect x="{:.1f}" y="85" width="{:.1f}" height="180" rx="{:.1f}" fill="{}"/>)", left,
                       right - left, std::min((right - left) / 2, 60.0), colour);
}

/// Each letter starts on a pill of its own; a golden one swallows them from the left as the word is said slowly.
std::string bubbleFrame(int letters, int frame) {
    const double slot = 640.0 / (letters + 1);
    const double half = std::min(slot * 0.47, 90.0);
    std::string svg =
        R"svg(<g transform="scale(0.5)"><rect x="3" y="40" width="634" height="274" rx="70" fill="#5FA8D8"/>)svg"
        R"(<path d="M470 40L530 4L545 40Z" fill="$paper" stroke="$paper" stroke-width="6" stroke-linejoin="round"/>)"
        R"(<rect x="3" y="34" width="634" height="270" rx="70" fill="$paper"/>)";
    for (int letter = 1; letter <= letters; ++letter)
        svg += pill(slot * letter - half, slot * letter + half, "#DDF2FF");
    if (frame > 0) {
        const double joined = (frame - 1.0) / (kBubbleFrames - 2);
        svg += pill(slot - half, slot + half + joined * slot * (letters - 1), "#FFE699");
    }
    return svg + "</g>";
}

void bakeScoreBoardFrames(Bake& bake) {
    for (int index = 0; index <= kLastFace; ++index)
        addPicture(bake, {fmt::format("scoreboard/clock/clock_{}", index)}, {104, 104}, clockFace(index));

    // Half size: a word's frames are all in memory while it is joined.
    for (int letters = 1; letters <= kLongestWord; ++letters)
        for (int frame = 0; frame < kBubbleFrames; ++frame)
            addPicture(bake, {fmt::format("scoreboard/bubbles/{0}/bubbleanim_{0}_{1}", letters, frame)}, {320, 160},
                       bubbleFrame(letters, frame));
}

const Step kStep("scoreboard", bakeScoreBoardFrames);

} // namespace
} // namespace blorvy::bake
