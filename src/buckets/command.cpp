/*
 * Builds the launch command for each kind of bucket game. Each factory sets just the fields its
 * kind needs and leaves the others at the defaults of GM_Command.
 */
#include "buckets/command.h"

#include "curriculum/qz_consts.h"
#include "engine/text.h"

namespace blorvy {

GM_Command GM_Command::drill(int mode) {
    return {.name = NAME_GAME, .swf = QZ_Consts::FOUR_SQUARE, .bucketmode = mode};
}

GM_Command GM_Command::warmUp(int lesson) {
    return {.name = NAME_OTHER_GAME, .swf = QZ_Consts::SGC_WARMUP, .bucketlevel = lesson};
}

GM_Command GM_Command::dance(std::vector<std::string> songs) {
    return {.name = NAME_OTHER_GAME, .swf = QZ_Consts::HOME, .danceStudioMode = true, .bucketsong = std::move(songs)};
}

GM_Command GM_Command::clearTheBoard() {
    return {.name = NAME_OTHER_GAME, .swf = QZ_Consts::REWARD_ROOM, .restricted = "cleartheboard"};
}

GM_Command GM_Command::teachingMovie(const std::string& moviePath) {
    // Lowercasing must come first, since both patterns are lowercase: "Teaching_A" becomes
    // "teaching_a" and then "teaching^a".
    std::string path = text::replace(text::lower(moviePath), "teaching_", "teaching^");
    path = text::replace(path, "interactive_", "interactive^");
    return {.name = NAME_MOVIE, .swf = MOVIE_teaching, .l2e_teaching = path, .l2e_ui = true};
}

} // namespace blorvy
