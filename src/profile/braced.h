#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blorvy {

/// A node of parsed bracket text: either one text, or a list of further nodes.
struct IOList {
    std::optional<std::string> text; ///< absent in a list
    std::vector<IOList> items;

    /// The first item when that is a text, else "". For a leaf such as `[sex 1]` this is all of it, name and value.
    std::string_view head() const;

    /// Index of the first text item that contains `match`, or -1.
    int find(std::string_view match) const;
    /// The first leaf text, depth first, that contains `match`.
    std::optional<std::string> getField(std::string_view match) const;
    /// The nested list whose head is `match`, or null.
    const IOList* findBranch(std::string_view match) const;
    /// The index of that list among this level's items alone, or -1.
    int findBranchIdx(std::string_view match) const;

    /// The whole text of the leaf among the items whose name is exactly `name`, or "".
    std::string_view leaf(std::string_view name) const;
    /// On a whole parsed profile: the content of that section, or an empty list.
    const IOList& section(std::string_view name) const;
};

/// The parser of the profile's bracket notation. Blanks never separate items, quotes group only where they open an
/// item, and a backquoted literal is skipped.
class Braced {
public:
    /// Appends the items of `line` to `list`. Damage is logged, and what was read before it is kept.
    static void parseTo(IOList& list, std::string_view line);
};

} // namespace blorvy
