#pragma once

#include <string>

namespace blorvy {

/// A catalog item that the learner owns.
struct Item {
    static constexpr int OWNER_pux = 0, OWNER_dog = 1, OWNER_friend0 = 2, OWNER_friend1 = 3, OWNER_friend2 = 4;

    int catId = 0;
    int active = 0; ///< 1 while it is worn
    int count = 1;
    int owner = OWNER_pux;
    std::string title;
    std::string data;

    /// Its leaf in the profile text.
    std::string DumpBraced() const;

    bool operator==(const Item&) const = default;
};

} // namespace blorvy
