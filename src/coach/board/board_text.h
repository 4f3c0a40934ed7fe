#pragma once

#include "coach/board/layout.h"
#include "foundation/fade.h"

#include <optional>
#include <string>
#include <vector>

namespace blorvy::board {

struct Letter {
    char letter;
    Color color;
    float offset, width; ///< within the text, in font units
    Fade fade;
    std::optional<Fade> fadeUnderline; ///< the blank that stands for it until it is shown
    bool active = true;
};

/// How a word's spelling changes when it takes its ending.
enum class WordType { Normal, DropE, DropY };

/// A letter, sound or word on the board.
struct BoardText {
    std::string text, mode;
    std::vector<Letter> letters;
    float width = 0; ///< in font units
    float scale = 1;
    WordType wordType = WordType::Normal;
    int DropPhonemIdx = -1; ///< the "i" that was a "y"

    BoardText(std::string spelling, std::string inMode, const Fade& fade, const Layout& layout);

    /// Its area of the board.
    Rect rect(const Layout& layout) const;
    Vec2 placeOf(size_t letter, const Layout& layout, float atScale) const;
    /// In word building shows the letters of the first `index` sounds; in rhyme, from 1 on, also the first sound.
    void reveal(int index);
    void fadeOut();
    bool isGone() const;

    void advanceFades();
    void draw(const Layout& layout) const;

private:
    void drawBlank(size_t letter, Vec2 center) const;
    int mSilentEAt = -1; ///< the blank that shows the "e" which the ending will drive out
};

} // namespace blorvy::board
