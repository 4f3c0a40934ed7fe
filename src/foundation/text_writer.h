#pragma once

#include "engine/font.h"

namespace blorvy {

/// Scaled GUI text; the start screen's `Login` derives from it. The colour given replaces the style's, and every writer
/// leaves the GUI matrix and tint reset. For new layouts `ui::text` is simpler.
struct TextWriter {
    static constexpr float FONT_WIDTH = 16; ///< of an ordinary letter; it suits a style of size 30
    static constexpr int ALIGN_CENTER = 0, ALIGN_LEFT = 1;

    static constexpr float GetFontScale() { return 0.9f; }
    /// From a fixed table, in ordinary letters.
    static float GetLetterWidth(char32_t letter);
    /// Of the widest line, by that table.
    static float GetLineWidth(std::string_view text, float scale);

    /// A label at `scale` times the style's size. The style places it: `align` has no effect. Returns the table's width
    /// of the text, not scaled.
    static float Write(Rect rect, std::string_view text, float scale, int align, Color color, const TextStyle& style);
    /// Writes letter by letter with the first `word` in red. The two characters \n break the line, and so does a blank
    /// past 0.7 of the width. Returns the pen's last position, not scaled.
    static float WriteForWordPop(Rect rect, std::string_view text, std::string_view word, float scale, int align,
                                 Color color, const TextStyle& style);
    /// A label at the top centre, of size 48 times `scale`.
    static void PutLabel(Rect rect, std::string_view text, float scale, Color color, TextStyle style);
};

} // namespace blorvy
