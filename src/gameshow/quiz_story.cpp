/*
 * Builds a story record from its baked script. InitStory sorts the tab-separated lines into title,
 * pages and picture lines, and the constructor parses the last of these into rectangles by key.
 * Each reading puts a new record into storyList, while holders of an older shared pointer keep
 * theirs unchanged.
 */
#include "gameshow/quiz_story.h"

#include "engine/text.h"
#include "foundation/assets.h"

#include <fmt/core.h>

namespace blorvy {

QuizStory::QuizStory(int id, std::string storyTitle, std::vector<std::string> pages,
                     const std::vector<std::string>& pictureLines)
    : origidx(id), title(std::move(storyTitle)), text(std::move(pages)) {
    for (const std::string& line : pictureLines) {
        const auto field = text::split(line, '^');
        if (field.size() != 5) continue;
        const auto x = text::toInt(field[1]), y = text::toInt(field[2]);
        const auto width = text::toInt(field[3]), height = text::toInt(field[4]);
        // A ! in the key becomes _, so "dog!1^0^0^10^20" is stored under dog_1. A later line with
        // the same key replaces the earlier one.
        if (x && y && width && height) lines[text::replace(field[0], "!", "_")] = {*x, *y, *width, *height};
    }
}

std::shared_ptr<const QuizStory> QuizStory::InitStory(int story) {
    if (story < kFirst || story > kLast) return nullptr;
    std::string title;
    std::vector<std::string> pages, pictureLines;
    for (const std::string& line : text::lines(AB::loadText(fmt::format("quizzes/{:02}", story)).value_or(""))) {
        const auto field = text::split(line, '\t');
        if (field.size() != 2) continue;
        if (field[0] == "title") title = field[1];
        if (field[0] == "page") pages.push_back(field[1]);
        if (field[0] == "picture") pictureLines.push_back(field[1]);
    }
    return storyList[story] = std::make_shared<QuizStory>(story, title, std::move(pages), pictureLines);
}

} // namespace blorvy
