/*
 * Looks a module name up, by exact spelling, in a fixed list of games.
 */
#include "foundation/feedback.h"

#include "flow/flags.h"

#include <algorithm>

namespace blorvy::Feedback {

bool CountsAsModule(std::string_view module) {
    static constexpr std::string_view kGames[] = {
        "pool",         "snowboard",      "bump",        "story",      "storybot",  "quizshow",  "shop",
        "dancestudio",  "rewardroombook", "biking",      "racecars",   "dogrun",    "wallclimb", "treadmill",
        "viru",         "letterpool",     "letterrally", "foursquare", "wordrally", "frisbee",   "dogtop",
        "alphabetbook", "workbook",       "recording",   "vocabgame",
    };
    // Not in the list because it depends on the board: it counts only while `boardType` is 1.
    if (module == "rewardroom") return ActivityBoardFlags::boardType == 1;
    return std::ranges::find(kGames, module) != std::end(kGames);
}

} // namespace blorvy::Feedback
