#pragma once

#include "engine/math.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace blorvy {

/// One of the game show's picture stories, as the bake writes it from content/quizzes (docs/quizzes.md).
struct QuizStory {
    static constexpr int kFirst = 2, kLast = 16;
    /// Page units across the board, and down it.
    static constexpr float kPageSize = 768;

    int origidx = 0;
    std::string title;
    std::vector<std::string> text;     ///< the page strings, in playing order
    std::map<std::string, Rect> lines; ///< where each picture lies, in page units

    /// A picture line is "key^x^y^width^height"; any other is left out.
    QuizStory(int id, std::string storyTitle, std::vector<std::string> pages,
              const std::vector<std::string>& pictureLines);

    /// By id: the record last built.
    static inline std::array<std::shared_ptr<const QuizStory>, kLast + 1> storyList;
    /// Reads that story afresh into `storyList`, and returns it. Null for an id that names no story; a story whose
    /// script is missing has no pages.
    static std::shared_ptr<const QuizStory> InitStory(int story);
};

} // namespace blorvy
