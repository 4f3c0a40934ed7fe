/*
 * Cuts a page's mark-up into segments and reads each one as a tag or a timed word.
 * "[Spage^03]cat{5} dog" gives "", "[Spage^03", "cat{5}", "" and " dog"; the closing bracket is
 * gone, so the opening one alone marks a tag.
 */
#include "stories/quiz_markup.h"

#include "engine/text.h"

#include <algorithm>

namespace blorvy::markup {

std::vector<std::string> segments(std::string_view page) {
    std::vector<std::string> cut(1);
    for (const char character : text::replace(page, "\n", "[$]")) {
        if (character == '[' || character == ' ') cut.emplace_back();
        if (character != ']' && character != '|') cut.back() += character;
        if (character == ']' || character == '|' || character == '}') cut.emplace_back();
    }
    return cut;
}

std::vector<std::string> Tag::fields() const {
    return text::split(argument, '^');
}

std::optional<Tag> tagOf(std::string_view segment) {
    if (segment.size() < 2 || segment[0] != '[') return std::nullopt;
    return Tag{segment[1], std::string(segment.substr(2))};
}

TimedWord wordOf(std::string_view segment) {
    const size_t start = std::min(segment.find_first_not_of(' '), segment.size()), open = segment.find('{');
    // Without "{" the length is huge and substr stops at the end of the text; a segment of blanks
    // alone gives their number and an empty word.
    TimedWord word{static_cast<int>(start), std::string(segment.substr(start, open - start)), std::nullopt};
    if (open != segment.npos) word.tenths = text::toInt(segment.substr(open + 1, segment.find('}') - open - 1));
    return word;
}

} // namespace blorvy::markup
