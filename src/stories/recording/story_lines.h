#pragma once

#include "stories/story_script.h"

/// A book's pages as the lines that a child records.
namespace blorvy::recording {

/// A page's text without its marks and macros.
std::string lineText(std::string_view pageText);
/// The name of a printed word's clip.
std::string clipOfWord(std::string_view word);
/// The clip in which the whole page is read; "" when it has none.
std::string sentenceClip(const StoryScript& script, int page);

/// What "lcrec" holds after that many of `lines` have been kept: whole per cent.
std::string progressText(int kept, int lines);
/// The line, from 0, with which to go on after that progress.
int lineAfter(std::string_view progress, int lines);

} // namespace blorvy::recording
