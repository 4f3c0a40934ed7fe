#pragma once

#include <string>
#include <string_view>

/// Colours are written "#rrggbb".
namespace blorvy::bake {

/// The colour of a word such as "red"; empty for any other word.
std::string namedColour(std::string_view word);

/// Darker below 0 and lighter above, by so much of the range of lightness.
std::string shaded(std::string_view colour, double change);

/// Repaints the colour `from` and its shades in SVG elements, keeping their light and dark.
std::string recoloured(std::string elements, std::string_view from, std::string_view to);

} // namespace blorvy::bake
