#pragma once

#include <algorithm>
#include <string_view>

namespace blorvy {

/// Whether a sign-in may reopen the scene that the stored profile names as the one that was playing.
inline bool isResumableFilm(std::string_view scene) {
    constexpr std::string_view kFilms[] = {
        "movie_lesson_intro",     "movie_trans_from_phoneme",         "movie_trans_from_wordbuilding",
        "movie_trans_from_rhyme", "movie_trans_from_wordrecognition", "movie_trans_from_story"};
    return std::find(std::begin(kFilms), std::end(kFilms), scene) != std::end(kFilms);
}

} // namespace blorvy
