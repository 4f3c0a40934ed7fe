#include "rewards/awards/level_award.h"

#include "curriculum/dataset.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/assets.h"
#include "hub/films/films.h"
#include "profile/pux_main.h"

#include <algorithm>
#include <fmt/core.h>
#include <utility>

namespace blorvy {
namespace {

using hub::kLines;

constexpr int kLastFrame = 330;
/// A graduate has the book already, and joins the film here.
constexpr int kGraduationStart = 135;

std::vector<Cue> bookAndDisc() {
    return {{.frame = 1, .sound = kLines + "Applause_Med_01"},
            {.frame = 5, .who = "pux", .act = "wave"},
            {.frame = 26, .who = "book", .sound = hub::kWhooshDown, .to = "book_shown", .seconds = 1.4f},
            {.frame = 45, .who = "dvd", .to = "dvd_shown", .seconds = 1.4f},
            {.frame = 50, .who = "coach", .act = "film_present"},
            {.frame = 90, .sound = kLines + "Reward_02", .call = hub::starsAt("book_shown")},
            {.frame = 95, .who = "pux", .act = "happyjumpA", .call = hub::starsAt("dvd_shown")},
            {.frame = 170, .who = "pux", .act = "cheer"},
            {.frame = 260, .who = "dog", .sound = kLines + "DOG_READ"}};
}

std::vector<Cue> cupAndBadge() {
    return {{.frame = kGraduationStart, .who = "book", .to = "book_aside"},
            {.frame = kGraduationStart, .who = "dvd", .to = "dvd_aside"},
            {.frame = kGraduationStart, .who = "cup_lvl3", .to = "cup_shown", .seconds = 1.1f},
            {.frame = 170, .who = "pux", .sound = hub::kCheer, .act = "cheer", .call = hub::starsAt("cup_shown")},
            {.frame = 245, .who = "dog", .sound = kLines + "bug1633_dogbark_01", .act = "smallbark"}};
}

} // namespace

void playLevelAward() {
    const bool graduated = std::exchange(AwardFilmFlags::afterGraduation, false);
    const int start = graduated ? kGraduationStart : 0;
    FilmScript script{.set = "rewards/level_award",
                      .cast = {{"camera", "cam_wide"},
                               {"pux", "pux_pos"},
                               {"dog", "dog_pos"},
                               {"coach", "coach_pos"},
                               {"book", "book_waits"},
                               {"dvd", "dvd_waits"}},
                      .seconds = frames::toSeconds(kLastFrame - start),
                      .cues = {{.frame = 140, .who = "camera", .to = "cam_near", .seconds = 3},
                               {.frame = 190, .sound = kLines + "Children_Theatre_Applause_03"},
                               {.frame = 215, .who = "coach", .act = "clap"},
                               {.frame = 280, .who = "pux", .act = "happy"}},
                      .next = graduated ? "ActivityBoard" : "Rewardroom",
                      .atEnd =
                          [graduated] {
                              RewardRoomFlags::isLessoncheck = false;
                              if (!graduated) RewardRoomFlags::mMovieVersion = 1;
                          },
                      .hasPauseButton = true,
                      .wearsBackpack = true};
    script.add(graduated ? cupAndBadge() : bookAndDisc()).add(hub::claps({222, 232, 242, 252, 262}, &Cue::sound));
    for (Cue& cue : script.cues) cue.frame -= start;
    const Film& film = scene::spawn<Film>(std::move(script));

    const int level = std::clamp(DataSet::ofLesson(PuxMain::GetLesson()).CurriculumLevel, 1, 11);
    if (graduated)
        log::info("The level award film gives the cup of level {}, then goes to the activity board", level);
    else
        log::info("The level award film gives the story's book and DVD, then goes to the reward room");
    film.actor("XXkokarda2").materials.at(0).texture = AB::Load<Texture>(fmt::format("cup_kokarda_lvl{}", level));
    film.actor("cup_lvl3").setActive(graduated);
}

} // namespace blorvy
