/*
 * Lays out a word letter by letter and draws it centred in a box. SetText gives each letter its
 * colour, width and offset from the word's left edge, all unscaled. GetLineWidth and Write both
 * start from that record, so what is measured agrees with what is drawn. GetFontScale supplies a
 * scale by exercise type.
 */
#include "teaching/board/lettering.h"

#include "coach/letter_table.h"
#include "curriculum/dataset.h"
#include "engine/gui.h"
#include "foundation/palette.h"

namespace blorvy::teaching {
namespace {

/// The em at which the letters fill their widths.
constexpr float kFontSize = 80;

// Widths in units of FONT_WIDTH. A letter in none of the groups, such as "b", gets 1.
constexpr std::pair<std::string_view, float> kWidths[] = {
    {"ABCDEFHJKLNPRSTUVXYZ", 1.25f},
    {"GMO", 1.5f},
    {"Qw", 1.6f},
    {"W", 2.3f},
    {"Il'", 0.5f},
    {"a", 0.89f},
    {"cdjv", 0.9f},
    {"e", 0.875f},
    {"goqx", 1.1f},
    {"i", 0.55f},
    {"kst", 0.85f},
    {"m", 1.85f},
};

} // namespace

int TextStructure::GetLength() const {
    return static_cast<int>(DataSet::getWord(text).Phonemes.size());
}

float GetLetterWidth(char letter) {
    for (const auto& [letters, width] : kWidths)
        if (letters.find(letter) != letters.npos) return width;
    return 1;
}

TextStructure SetText(const std::string& s) {
    constexpr float kFullLine = 9 * FONT_WIDTH, kSmallTextWidth = 0.36f;
    TextStructure record{s};
    for (const char letter : s) {
        // The offset is the width summed so far, so it must be stored before the next line adds to
        // it. In "am" the "a" is 42.72 wide, and "m" starts there.
        record.letters.push_back({letter, GetLetterColor(letter), GetLetterWidth(letter) * FONT_WIDTH, record.width});
        record.width += record.letters.back().width;
    }
    const float share = record.width / kFullLine;
    // A word filling half of the full line has a share of 0.5, and the blend of 0.5 and 2 gives
    // 1.25 before the last factor. The test for an empty string avoids dividing by zero.
    record.scale = lerp(share, s.empty() ? 0 : 1 / share, share) * kSmallTextWidth / kFullLine;
    return record;
}

float GetLineWidth(const std::string& line, float scale) {
    return SetText(line).width * scale;
}

float Write(Rect pos, const std::string& text, float scale) {
    const TextStructure record = SetText(text);
    const gui::Scope scope;
    // With the origin at the centre of the box, the offsets below run from minus half the width,
    // and scaling leaves the word centred.
    gui::translate(pos.center());
    gui::scaleAround(Vec2(scale), Vec2(0));
    for (const IALetterStructure& letter : record.letters) {
        // The rim keeps the bright colours readable on paper.
        gui::label({letter.offset - record.width / 2, -kFontSize, letter.width, 2 * kFontSize},
                   std::string(1, letter.letter),
                   {.size = kFontSize,
                    .color = letter.color,
                    .anchor = Anchor::MiddleCenter,
                    .bold = true,
                    .outline = 2,
                    .outlineColor = ui::kInk});
    }
    return record.width;
}

float GetFontScale(int interactiveType) {
    constexpr float kScales[] = {0.35f, 0.35f, 1.2f, 0.7f, 0.8f, 0.9f, 0.7f, 0.9f, 0.9f, 0.7f};
    // A type outside 1 to 10, such as 11, takes the second entry, 0.35.
    return kScales[interactiveType >= 1 && interactiveType <= 10 ? interactiveType - 1 : 1];
}

float GetFontHeight(int interactiveType) {
    return GetFontScale(interactiveType) * 125;
}

} // namespace blorvy::teaching
