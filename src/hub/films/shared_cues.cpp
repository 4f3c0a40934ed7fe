/*
 * Builds the cue parts that several films share: clap sounds, a burst of stars and text on the
 * television. The last two return functions that look up their actors only when the cue runs, in
 * the film passed to them.
 */
#include "engine/draw.h"
#include "engine/random.h"
#include "foundation/assets.h"
#include "foundation/palette.h"
#include "hub/films/films.h"

namespace blorvy::hub {

std::vector<Cue> claps(std::initializer_list<int> frames, std::string Cue::*kind) {
    std::vector<Cue> cues;
    // `emplace_back` returns the new cue, and `kind` selects which of its string fields receives
    // the clip.
    for (const int frame : frames)
        cues.emplace_back(Cue{frame}).*kind = kLines + "clap" + std::to_string(Random::range(1, 3));
    return cues;
}

std::function<void(Film&)> starsAt(std::string who) {
    // Captured by value, because the cue runs long after `starsAt` has returned.
    return [who](Film& film) {
        burst(film.actor(who).position(), {.texture = AB::Load<Texture>("ui/icon_star"),
                                           .count = 26,
                                           .life = 1.5f,
                                           .size = 0.36f,
                                           .speed = 3.4f,
                                           .gravity = {0, -2.5f, 0},
                                           .colors = {ui::kSun, ui::kPink, ui::kWater, ui::kGo}});
    };
}

std::function<void(Film&)> onTelevision(std::string text) {
    return [text](Film& film) {
        film.actor("TVLogo").setActive(false);
        Node& place = film.actor("TV_helper");
        // Reuses the mesh from an earlier call, so that a run of words replaces one another
        // instead of piling up.
        TextMesh& print = place.get<TextMesh>() ? *place.get<TextMesh>() : place.add<TextMesh>();
        print.text = text;
        print.style = {.size = 2, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true};
        print.box = {5, 3.6f};
    };
}

} // namespace blorvy::hub
