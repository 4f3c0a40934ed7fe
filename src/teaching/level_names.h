#pragma once

#include <string>
#include <vector>

namespace blorvy {

struct LevelNames {
    /// The teaching levels as the options of a selection list: "id>label</option>".
    static const std::vector<std::string>& names();
};

} // namespace blorvy
