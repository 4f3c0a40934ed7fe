/*
 * Registers the hub's scenes by name and binds calls made by other layers to the hub's own
 * functions. addHubScenes() hands over one builder for a scene name, and that builder spawns the
 * scene's nodes. The two screens have builders of their own, while the films share one shape of
 * builder, fed from a table of names and functions. connectHub() ties the reward clock's calls to
 * the board and gives a film's node its sound player.
 */
#include "hub/scenes.h"

#include "coach/options.h"
#include "curriculum/curriculum_holder.h"
#include "engine/scene.h"
#include "flow/calls.h"
#include "foundation/triggers.h"
#include "hub/activity_board.h"
#include "hub/film_sound.h"
#include "hub/films/films.h"
#include "hub/lesson_select.h"

namespace blorvy {
namespace {

// A row is enough to add a film, since the loop in addHubScenes() turns it into a scene.
constexpr std::pair<const char*, void (*)()> kFilms[] = {
    {"movie_gameintro", hub::playGameIntro},
    {"movie_select_dog", hub::playDogChoice},
    {"movie_lesson_intro", hub::playLessonIntro},
    {"movie_trans_sublesson", hub::playNextLetters},
    {"movie_trans_from_phoneme", hub::playWordsToBuild},
    {"movie_trans_from_wordbuilding", hub::playWordsToRhyme},
    {"movie_trans_from_rhyme", hub::playWordsToFind},
    {"movie_trans_from_wordrecognition", hub::playApplause},
    {"movie_trans_paint", hub::playPaintCall},
    {"movie_trans_from_lowercase_2", hub::playAlphabetEnd},
    {"movie_trans_from_story", hub::playBookPrinting},
    {"movie_GetDVD_BOOK", hub::playBookAndDvd},
    {"movie_graduation", hub::playGraduation},
    // No route leads to these three.
    {"movie_arrive", hub::playArrival},
    {"movie_lesson_end", hub::playLessonEnd},
    {"movie_preview_next", hub::playPreview},
};

} // namespace

void addHubScenes() {
    scene::add("ActivityBoard", [] {
        scene::spawn<CurriculumHolder>();
        scene::spawn<Options>();
        // The board has to be spawned first, because the story selection is added to its node.
        BoardHooks::addStorySelection(scene::spawn<activityboard>().node());
    });
    scene::add("LessonSelect", [] {
        scene::spawn<CurriculumHolder>();
        scene::spawn<lessonselect>();
    });
    // The function pointer is copied into the builder, so a stored builder does not refer back to
    // the loop's bindings.
    for (const auto& [name, spawnFilm] : kFilms)
        scene::add(name, [spawn = spawnFilm] {
            scene::spawn<CurriculumHolder>();
            spawn();
        });
}

void connectHub() {
    calls::addRewardTime.connect(activityboard::AddRewardTime);
    calls::updateRewardTime.connect(activityboard::UpdateRewardTime);
    calls::refreshHFW.connect(activityboard::RefreshHFW);
    calls::filmSpeaks.connect(justPlaySfx::IsSpeaking);
    // A movie that already carries a player keeps it, so a second call for the same node adds no
    // second one.
    Common::addCutSceneSoundPlayer.connect([](Node& movie) {
        if (!movie.get<justPlaySfx>()) movie.add<justPlaySfx>();
    });
}

} // namespace blorvy
