#pragma once

#include "stories/viewer/book_viewer.h"

/// How a page is set on the story bot's screen: the picture above, and large print in the middle of the room below it.
namespace blorvy::storybot {

void openBook(BookV& book, const std::string& story);
void setPage(BookV& book, int page);

} // namespace blorvy::storybot
