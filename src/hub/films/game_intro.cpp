/*
 * Plays the 44-second opening film in the yard, in which the coach, pux and the flea appear, and
 * then leads to the choice of a dog. The film is one table of cues timed in frames, 30 to the
 * second, to which `bounces` adds the flight and the sound of the ball. Those landings are meant
 * to fall within the two dribbling acts, so a change to either has to be matched in the other.
 */
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/buttons.h"
#include "hub/films/films.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

namespace blorvy::hub {
namespace {

// The cast list and the flea's cues must use the same string, since a cue finds its actor by that
// name.
const std::string kFlea = "films/flea";

/// The ball lands on each of the frames, and rests after the last.
std::vector<Cue> bounces(const std::vector<int>& frames, const std::string& place, float height) {
    // `frames` must hold at least one entry, because `front` is read at once, and must rise, or a
    // flight would get a negative duration.
    std::vector<Cue> cues;
    // The first throw has no earlier landing to start from, so it begins 18 frames, or 0.6
    // seconds, before its own: a first landing at 139 is thrown at 121.
    int thrown = frames.front() - 18;
    for (const int frame : frames) {
        // Each flight fills the whole gap between two landings, so the ball never waits on the
        // ground: from 139 to 157 it takes 18 / 30 = 0.6 seconds.
        cues.push_back(
            {.frame = thrown, .who = "ball", .to = place, .seconds = (frame - thrown) / 30.f, .hop = height});
        cues.push_back({.frame = frame, .effect = kLines + "Bonk02"});
        // This landing is the start of the next throw, and after the last frame no further throw
        // is added.
        thrown = frame;
    }
    return cues;
}

} // namespace

void playGameIntro() {
    FilmScript script{.set = "films/yard",
                      .cast = {{"camera", "cam_far"}, {"coach", "coach_pos"}, {"pux", "gate"}, {kFlea, "flea_hidden"}},
                      .seconds = 44,
                      .cues =
                          {
                              {.frame = 0, .who = "camera", .to = "cam_wide", .seconds = 4},
                              {.frame = 0, .who = "pux", .act = "run", .to = "dummy_forPux", .seconds = 1.8f},
                              {.frame = 0, .who = "ball", .visible = true},
                              {.frame = 5, .who = "coach", .say = kLines + "CoachRev_1_01", .act = "wave"},
                              {.frame = 30, .who = "pux", .say = kLines + "Hi_coach"},
                              {.frame = 62, .who = "pux", .act = "wave"},
                              {.frame = 124, .who = "coach", .say = kLines + "CoachRev_1_02"},
                              {.frame = 130, .who = "pux", .act = "film_dribble"},
                              {.frame = 200, .who = "camera", .to = "cam_pair", .seconds = 5},
                              {.frame = 300, .who = "coach", .say = kLines + "CoachRev_1_03", .act = "talk1"},
                              {.frame = 431, .who = "pux", .say = kLines + "QZINTRO-PLAYERPUX-2"},
                              {.frame = 456, .who = "coach", .say = kLines + "CoachRev_1_04"},
                              {.frame = 468, .who = "pux", .act = "happyjumpA"},
                              {.frame = 540, .who = "pux", .act = "clap", .call = starsAt("overhead")},
                              {.frame = 610, .who = "camera", .to = "cam_coach", .seconds = 1.6f},
                              {.frame = 639, .who = "coach", .say = kLines + "CoachRev_1_05", .act = "think"},
                              {.frame = 735, .who = "coach", .say = kLines + "CoachRev_Coach", .act = "wave"},
                              {.frame = 790, .who = "camera", .to = "cam_flea", .seconds = 1.4f},
                              {.frame = 812, .who = "coach", .say = kLines + "CoachRev_Flea"},
                              {.frame = 820, .who = kFlea, .to = "flea_pos", .seconds = 0.8f, .hop = 1},
                              {.frame = 855, .who = kFlea, .act = "excited"},
                              {.frame = 910, .who = kFlea, .act = "round"},
                              {.frame = 965, .who = kFlea, .act = "jump"},
                              {.frame = 1005, .who = kFlea, .act = "dance0"},
                              {.frame = 1030, .who = "camera", .to = "cam_pair", .seconds = 1.6f},
                              {.frame = 1063, .who = "pux", .act = "film_dribble_fast"},
                              {.frame = 1109, .who = "pux", .say = kLines + "QZINTRO-PLAYERPUX-3"},
                              {.frame = 1145, .who = "coach", .say = kLines + "CoachRev_1_06"},
                              {.frame = 1200, .who = "camera", .to = "cam_wide", .seconds = 3},
                              {.frame = 1202, .who = "pux", .act = "cheer"},
                              {.frame = 1300, .call = [](Film& film) { film.arrow().visible = true; }},
                              {.frame = 1309, .who = "coach", .say = kLines + "GREEN-ARROW-SKIP", .act = "point"},
                          },
                      .next = "movie_select_dog",
                      .atEnd =
                          [] {
                              // Stored at the end of the film; `playDogChoice` later replaces it
                              // with 20.
                              Prefs::SetInt("introstate", 10);
                              PoolFlags::IsAssessment = true;
                          },
                      .showsNames = true};
    // Belongs to `film_dribble`, which starts at frame 130, between the first throw at 121 and its
    // landing at 139.
    script.add(bounces({139, 157, 175, 193, 209, 229, 247, 265, 283, 301, 319, 337, 355, 373, 391, 409, 427, 445, 465},
                       "ball_pos", 0.42f));
    // The quick dribble: landings 11 or 12 frames apart and a lower hop, under
    // `film_dribble_fast`, which starts at frame 1063.
    script.add(bounces({1072, 1084, 1095, 1107, 1118, 1130, 1141, 1153, 1164, 1176, 1187, 1199}, "ball_pos", 0.3f));
    // The arrow is hidden from the start unless demo mode is on; otherwise the cue at frame 1300
    // reveals it, just before the coach speaks about it at 1309. It is set on the spawned film
    // because `script` has been moved away by then.
    scene::spawn<Film>(std::move(script)).arrow().visible = PuxMain::GetDemoMode();
}

} // namespace blorvy::hub
