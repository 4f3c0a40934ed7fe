#pragma once

#include "hub/lesson_place.h"

#include <string_view>
#include <vector>

namespace blorvy::hub {

/// What a button of the board stands for.
struct Activity {
    /// What its scene must be told before it opens.
    enum class Entry { Plain, Practice, Bucket, Test, Story, WordDance, FreeDance, BookCheck, RoomVisit, Carousel };

    std::string_view name, picture;
    std::string_view scene; ///< "" for the game show, which the carousel opens
    Entry entry = Entry::Plain;
    std::string_view caption = {};

    bool operator==(const Activity&) const = default;
};

struct Offer {
    int slot = 0; ///< 0 to 3 on the first page, row by row; from 4 on the second
    Activity activity;
    bool active = true;
    bool needsItsPage = true; ///< the page arrows are shown for its sake

    bool operator==(const Offer&) const = default;
};

/// The buttons of the board that is showing, in place of what `offers` held. While the board is `busy` those that have
/// a rule are inactive.
void offersAt(const LessonPlace& place, bool busy, std::vector<Offer>& offers);

} // namespace blorvy::hub
