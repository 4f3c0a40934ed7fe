#pragma once

#include <optional>
#include <string>
#include <vector>

/// The mark-up of a quiz page: words with time codes, as in "cat{5}", among tags such as "[Spage^03]".
namespace blorvy::markup {

/// Cuts before every "[" and blank, after every "}", and at every "]" and "|", which are dropped. A line break is the
/// tag "[$]". Empty segments keep their places.
std::vector<std::string> segments(std::string_view page);

struct Tag {
    char letter;
    std::string argument;

    /// The argument split at "^"; never empty.
    std::vector<std::string> fields() const;
};
/// None for a segment that is no tag.
std::optional<Tag> tagOf(std::string_view segment);

struct TimedWord {
    int blanks = 0;            ///< before it
    std::string text;          ///< may be ""
    std::optional<int> tenths; ///< from the start of its clip; none without a code, or when that is no whole number
};
TimedWord wordOf(std::string_view segment);

} // namespace blorvy::markup
