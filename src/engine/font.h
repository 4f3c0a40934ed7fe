#pragma once

#include "engine/texture.h"

namespace blorvy {

enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// How text is set. The face is Andika; a line with Hangul is set in Nanum.
struct TextStyle {
    float size = 30; ///< the em; a capital is about 0.7 of it
    Color color = Color::hex(0x2B2650);
    Anchor anchor = Anchor::UpperLeft;
    bool bold = false;
    bool wrap = false; ///< break lines at blanks to fit the rectangle's width
    bool fit = false;  ///< shrink until the text fits the rectangle
    float outline = 0; ///< width of a rim around the letters
    Color outlineColor = kWhite;

    bool operator==(const TextStyle&) const = default;
};

/// Measuring and printing text. Needs no window.
namespace font {

/// Both in ems: the distance between lines, and from the top of a line to its baseline.
inline constexpr float kLineHeight = 1.25f, kBaseline = 0.95f;

struct Line {
    std::string text;
    Rect rect;
};
struct Layout {
    float size = 0; ///< the style's, or less when it had to shrink
    std::vector<Line> lines;
};

float width(std::string_view line, float size, bool bold = false);
/// The size of the text; with `style.wrap`, when broken to `maxWidth`.
Vec2 measure(std::string_view text, const TextStyle& style, float maxWidth = 0);
Layout layout(std::string_view text, const TextStyle& style, Rect rect);
bool canDraw(std::string_view text);

/// The text on a transparent picture of that size, placed and fitted by the style. Named "text:" and the text.
TexturePtr picture(std::string_view text, const TextStyle& style, Vec2 size);

} // namespace font
} // namespace blorvy
