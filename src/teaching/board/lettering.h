#pragma once

#include "engine/math.h"

#include <string>
#include <vector>

/// Words on the board, set letter by letter: vowels red, consonants blue, each with a width of its own.
namespace blorvy::teaching {

/// The letter unit, in which widths are given.
inline constexpr float FONT_WIDTH = 48;

struct IALetterStructure {
    char letter;
    Color color;
    float width, offset;
};

struct TextStructure {
    std::string text;
    float width = 0, scale = 0;
    std::vector<IALetterStructure> letters;

    /// How many sounds the word has.
    int GetLength() const;
};

/// The board sets "k" and "m" wider than the score board does. 1 for a character that is no letter.
float GetLetterWidth(char letter);
TextStructure SetText(const std::string& s);
float GetLineWidth(const std::string& line, float scale);
/// From a GUI pass, centred in the rectangle. Gives the width before scaling.
float Write(Rect pos, const std::string& text, float scale);

/// The size of an exercise type's letters, and the height of their line.
float GetFontScale(int interactiveType);
float GetFontHeight(int interactiveType);

} // namespace blorvy::teaching
