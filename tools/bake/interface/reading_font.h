#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <string_view>

namespace blorvy::bake {

/// The installed Andika files that the game sets its text in: the regular face and the bold one.
inline constexpr const char* kAndikaFiles[] = {"/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                                               "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"};

/// The glyph names of a TrueType font, by glyph number. Throws for a font that is damaged or keeps no names.
std::map<std::string, int> glyphNames(std::string_view font);

/// The glyph that the font draws for each character, from its Unicode character map.
std::map<char32_t, uint32_t> characterMapOf(std::string_view font);

/// The font with other glyphs for some characters: what `glyphs` names (by glyph name) is drawn for each character.
/// Only the character map changes; the rest of the font is kept as it is.
std::string withGlyphs(std::string_view font, const std::map<char32_t, std::string>& glyphs);

/// Andika as a child must read it: an "l" with a tail, which is the font's own alternate, so that "l" is never the bare
/// stroke of "I", and "1" keeps its flag and foot.
std::string readingFont(std::string_view andika);

/// The reading font of the installed Andika for cairo, made once in each process; null when it is not installed.
cairo_font_face_t* readingFace(bool bold);

} // namespace blorvy::bake
