#pragma once

#include <string>
#include <vector>

namespace blorvy {

/// What a bucket game launches. Scenes go by the game's id; the puzzle builder goes by `bucketmode`.
struct GM_Command {
    static constexpr const char* NAME_GAME = "game";
    static constexpr const char* NAME_OTHER_GAME = "otherGame";
    static constexpr const char* NAME_MOVIE = "movie";
    static constexpr const char* MOVIE_teaching = "teaching";

    std::string name; ///< The kind.
    std::string swf;  ///< The module, or the kind of movie.
    std::string restricted{};
    bool danceStudioMode = false;
    std::vector<std::string> bucketsong{};
    int bucketmode = 0;  ///< A mode number.
    int bucketlevel = 0; ///< The warm-up's lesson.
    bool l2eseq_done = false;
    std::string l2e_teaching{}; ///< "01_Uppercase/Interactive_A" as "01_uppercase/interactive^a".
    bool l2e_ui = false;

    static GM_Command drill(int mode);
    static GM_Command warmUp(int lesson);
    static GM_Command dance(std::vector<std::string> songs);
    static GM_Command clearTheBoard();
    static GM_Command teachingMovie(const std::string& moviePath);
};

} // namespace blorvy
