#pragma once

#include <string>
#include <vector>

namespace blorvy::vocab {

using Words = std::vector<std::string>;

/// In their order, without the empty and the repeated ones.
Words distinct(const Words& words);

/// Whether a lower-cased token of a page is that word, with or without a mark before or after it.
bool isOkWord(const std::string& word, const std::string& token);

/// The words for the word pop: those of `storyWords` (with its "#" page marks) that are `playable` and are printed in
/// `pages`. They come from that half of the book when it has enough of them.
Words selectStoryWords(const std::string& storyWords, int bookHalf, const Words& playable, const Words& pages);

} // namespace blorvy::vocab
