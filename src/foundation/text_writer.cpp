/*
 * Draws text through the gui and estimates its width from a table of relative letter widths. Whole
 * labels go to the gui in one piece, while the word-pop writer places letter by letter so that it
 * can colour one word red. Drawing shares the gui's matrix and colour, which resetGui puts back to
 * their defaults.
 */
#include "foundation/text_writer.h"

#include "engine/gui.h"
#include "engine/text.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr float kLinePitch = 38;

float tableWidth(std::string_view line) {
    float width = 0;
    for (const char32_t letter : text::decodeUtf8(line)) width += TextWriter::GetLetterWidth(letter);
    return width * TextWriter::FONT_WIDTH;
}

void label(Rect rect, std::string_view text, float scale, Color color, TextStyle style) {
    if (text.empty() || scale <= 0) return;
    // The style is a copy, so scaling it leaves the caller's untouched.
    style.size *= scale;
    style.outline *= scale;
    style.color = color;
    gui::label(rect, text, style);
}

void resetGui() {
    gui::setMatrix({});
    gui::setColor(kWhite);
}

bool isLetter(char32_t c) {
    // Everything beyond ASCII counts as a letter, so an accented character next to a match means
    // that it isn't a whole word.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'\'' || c > 0x7f;
}

/// The first place where it stands as a word of its own; else the first place where it stands at all.
size_t findIn(const std::u32string& letters, const std::u32string& word) {
    for (size_t at = letters.find(word); at != std::u32string::npos; at = letters.find(word, at + 1)) {
        const size_t after = at + word.size();
        if ((at == 0 || !isLetter(letters[at - 1])) && (after >= letters.size() || !isLetter(letters[after])))
            return at;
    }
    return letters.find(word);
}

/// Where the word stands, as it is or else with a capital. The "a" of "Pat has a cat" is the third word, not a letter
/// of the first.
size_t findWord(const std::u32string& letters, std::string_view word) {
    if (word.empty()) return std::u32string::npos;
    const size_t place = findIn(letters, text::decodeUtf8(word));
    if (place != std::u32string::npos) return place;
    return findIn(letters, text::decodeUtf8(text::upper(word.substr(0, 1)) + std::string(word.substr(1))));
}

} // namespace

float TextWriter::GetLetterWidth(char32_t letter) {
    static constexpr std::pair<std::u32string_view, float> kWidths[] = {
        {U"ABCDEFHJKLNPRSTUVXYZ", 1.25f},
        {U"GMO", 1.5f},
        {U"I", 0.85f},
        {U"Qw@", 1.6f},
        {U"W", 2.3f},
        {U"il'.", 0.7f},
        {U"k", 1.1f},
        {U"m", 1.45f},
        {U"z", 1.2f},
    };
    for (const auto& [letters, width] : kWidths)
        if (letters.find(letter) != std::u32string_view::npos) return width;
    // Letters outside the table have the width 1, the unit of the others.
    return 1;
}

float TextWriter::GetLineWidth(std::string_view lines, float scale) {
    float widest = 0;
    for (const std::string& line : text::split(lines, '\n')) widest = std::max(widest, tableWidth(line));
    return widest * scale;
}

float TextWriter::Write(Rect rect, std::string_view text, float scale, int, Color color, const TextStyle& style) {
    gui::setColor(kWhite);
    label(rect, text, scale, color, style);
    resetGui();
    // The scale affects the drawing but not this result.
    return tableWidth(text);
}

float TextWriter::WriteForWordPop(Rect rect, std::string_view line, std::string_view word, float scale, int align,
                                  Color color, const TextStyle& style) {
    if (line.starts_with(' ')) line.remove_prefix(1);
    const std::u32string letters = text::decodeUtf8(line);
    const size_t redFrom = findWord(letters, word), redCount = text::decodeUtf8(word).size();
    // The division is of whole numbers: no newline gives 1, three give 3. Centred text starts that
    // many line pitches, and half a pitch more, above the centre; other text is raised by that
    // many units only.
    const float raised = static_cast<float>((1 + std::ranges::count(line, '\n')) / 2 + 1);
    const Vec2 start = align == ALIGN_CENTER ? rect.center() - Vec2(font::measure(line, style).x * scale / 2,
                                                                    kLinePitch / 2 + kLinePitch * raised)
                                             : rect.position() - Vec2(0, raised);
    const TextStyle letterStyle{
        .size = style.size, .bold = style.bold, .outline = style.outline, .outlineColor = style.outlineColor};

    // The table decides where a line breaks; the font's own widths keep the letters evenly spaced.
    float pen = 0, inkX = 0, y = 0;
    const auto breakLine = [&] {
        pen = inkX = 0;
        y += kLinePitch;
    };
    gui::setColor(kWhite);
    for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == '\\') {
            // A backslash followed by "n" in the text is a line break and takes up both
            // characters; any other backslash is skipped without being drawn.
            if (letters.compare(i + 1, 1, U"n") != 0) continue;
            breakLine();
            ++i;
            continue;
        }
        const std::string letter = text::encodeUtf8(letters.substr(i, 1));
        const float width = GetLetterWidth(letters[i]) * FONT_WIDTH;
        const Rect cell{start.x + inkX * scale, start.y + y, width * 1.2f * scale, 45.6f * scale};
        // Two pens run side by side: this one, from the table, is tested for the break and
        // returned, while inkX, from the font, places the letters. Both restart at 0 on a new
        // line, so the result covers the last line alone, unscaled.
        pen += width;
        inkX += font::width(letter, style.size, style.bold);
        if (letter != " ")
            label(cell, letter, scale, i >= redFrom && i - redFrom < redCount ? Color{1, 0, 0, 1} : color, letterStyle);
        else if (rect.width > 0 && pen * scale >= 0.7f * rect.width)
            breakLine();
    }
    resetGui();
    return pen;
}

void TextWriter::PutLabel(Rect rect, std::string_view text, float scale, Color color, TextStyle style) {
    resetGui();
    style.anchor = Anchor::UpperCenter;
    style.size = std::trunc(scale * 48);
    // The size already includes the scale, so label gets 1; otherwise it would be applied twice.
    // The outline thus keeps its given thickness. A scale of 0.5 gives size 24.
    label(rect, text, 1, color, style);
}

} // namespace blorvy
