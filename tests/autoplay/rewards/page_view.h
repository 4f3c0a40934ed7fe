#pragma once

#include "autoplay/frame/child.h"

namespace blorvy::autoplay {

/// A word of the reward book's open page, and where on the screen the page shows its middle.
struct PrintedWord {
    std::string text; ///< lower case
    Vec2 place;
    float height; ///< of its line
};

/// Follows each word from where it is printed, through the page's camera and picture, to the screen.
std::vector<PrintedWord> wordsOnPage(const Child& child);

/// Set-up: every item that the mode still has in this half of the book is earned, up to `most`.
void earnItems(size_t most = 99);

} // namespace blorvy::autoplay
