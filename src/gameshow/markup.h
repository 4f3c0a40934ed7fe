#pragma once

#include "engine/text.h"

namespace blorvy {

/// The segments of a page string, empty ones included. A tag keeps its "[" and loses its "]"; a word keeps the blank
/// before it and its time code; a line break becomes the tag "[$".
inline std::vector<std::string> cutQuizPage(std::string_view page) {
    constexpr std::pair<std::string_view, std::string_view> kCuts[] = {
        {"\n", "[$]"}, {"[", "|["}, {"}", "}|"}, {" ", "| "}, {"]", "|"}};
    std::string marked(page);
    for (const auto& [from, to] : kCuts) marked = text::replace(marked, from, to);
    return text::split(marked, '|');
}

} // namespace blorvy
