#pragma once

#include <algorithm>
#include <string_view>

namespace blorvy {

/// The answer pictures that lie in "gfx/sgs/" for all stories. The bake reads this list too.
inline constexpr std::string_view kSharedQuizIcons[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",
                                                        "8", "10", "12", "15", "25", "no", "yes"};

inline bool isSharedQuizIcon(std::string_view name) {
    return std::ranges::count(kSharedQuizIcons, name) > 0;
}

} // namespace blorvy
