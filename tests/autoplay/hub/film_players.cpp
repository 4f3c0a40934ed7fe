#include "autoplay/frame/player.h"
#include "engine/scene.h"

#include <optional>
#include <utility>

namespace blorvy::autoplay {
namespace {

/// Watches to the end; the less attentive the child, the likelier it is to take the arrow after a few seconds.
class FilmWatcher final : public Player {
public:
    void play(Child& child) override {
        if (!mIsImpatient) mIsImpatient = !child.answersRight();
        child.wait(3);
        if (*mIsImpatient) child.tapButton("next");
    }

private:
    std::optional<bool> mIsImpatient;
};

/// Pets one dog while the coach is talking, and picks one when asked.
class DogChooser final : public Player {
public:
    void play(Child& child) override {
        if (!std::exchange(mHasWaited, true)) return child.wait(3);
        if (std::exchange(mHasPetted, true) && child.silence() < 2) return;
        child.wait(0.5f);
        if (const Node* dog = scene::find("dog" + std::to_string(child.pick(4)))) child.tap(child.placeOf(*dog));
    }

private:
    bool mHasWaited = false, mHasPetted = false;
};

const Plays kIntro{{.scenes = {"movie_gameintro"}, .player = make<FilmWatcher>, .lesson = 0}};
const Plays kDogChoice{{.scenes = {"movie_select_dog"}, .player = make<DogChooser>, .lesson = 0}};
const Plays kAlphabetFilms{{.scenes = {"movie_trans_sublesson", "movie_trans_paint", "movie_trans_from_lowercase_2"},
                            .player = make<FilmWatcher>,
                            .lesson = 2}};
const Plays kFilms{
    {.scenes = {"movie_lesson_intro", "movie_trans_from_phoneme", "movie_trans_from_wordbuilding",
                "movie_trans_from_rhyme", "movie_trans_from_wordrecognition", "movie_trans_from_story",
                "movie_GetDVD_BOOK", "movie_graduation", "movie_arrive", "movie_lesson_end", "movie_preview_next"},
     .player = make<FilmWatcher>}};

} // namespace
} // namespace blorvy::autoplay
