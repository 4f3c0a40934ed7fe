// The films that hand the learner a book, its film, and a level's ribbon.

#include "avatar/pux_name.h"
#include "curriculum/curriculum.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/assets.h"
#include "hub/films/films.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "teaching/teaching.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy::hub {
namespace {

// Both the film of the book and DVD and the graduation lead here.
constexpr const char* kIntoRewardRoom = "movie_RewardRoomGetDVD";

// The film needs both "pux" and "dog" in its cast, each with a name label, because the labels are
// used without a check.
std::function<void(Film&)> showNames(bool visible) {
    return [visible](Film& film) {
        for (const char* who : {"pux", "dog"}) film.actor(who).get<PuxName>()->SetVisible(visible);
    };
}

/// From the coach's call for applause on; frames count from `offset`.
std::vector<Cue> ribbonCeremony(int offset) {
    const std::string line = kCoachLines + "rewceremony_", applause = "sfx_en/sgs/qsfx_pux_applause_cheer_2";
    const auto lightShow = [](Film& film) {
        film.actor("stadion").setActive(false);
        film.actor("effektGomb").setActive(true);
    };
    // Sounds follow the moves by frame, at 30 a second. The ribbon sets off at 375, takes 1.4
    // seconds or 42 frames, and arrives at 417, just before the applause and stars at 420; its
    // second flight runs from 630 to 672, with stars at 675. Change a move's seconds and the cues
    // after it have to shift too. The lines use `sound` rather than `say`, so that they start on
    // their frames instead of queuing: the two clips at 145 and 165 are only two thirds of a
    // second apart.
    std::vector<Cue> cues{
        {.frame = 0, .who = "camera", .to = "cam_stage", .seconds = 3},
        {.frame = 10, .who = "coach", .sound = line + "18"},
        {.frame = 145, .who = "coach", .sound = kCoachLines + "blorvy", .act = "film_present"},
        {.frame = 165, .who = "coach", .sound = kCoachLines + "cwords_pux"},
        {.frame = 185, .who = "pux", .act = "jump", .to = "podium", .seconds = 0.9f, .hop = 0.8f},
        {.frame = 220, .sound = applause, .call = starsAt("overhead")},
        {.frame = 220, .who = "pux", .act = "cheer"},
        {.frame = 220, .who = "camera", .to = "cam_crowd", .seconds = 2.5f},
        {.frame = 225, .who = "coach", .act = "clap"},
        {.frame = 310, .who = "camera", .to = "cam_ribbon", .seconds = 2},
        {.frame = 360, .who = "coach", .sound = line + "23"},
        {.frame = 375, .who = "XXkokarda2", .to = "overhead", .seconds = 1.4f},
        {.frame = 420, .sound = applause, .call = starsAt("overhead")},
        {.frame = 425, .who = "pux", .act = "happyjumpA"},
        {.frame = 520, .sound = applause},
        {.frame = 525, .who = "coach", .act = "clap"},
        {.frame = 600, .who = "camera", .to = "cam_pux", .seconds = 3},
        {.frame = 630, .who = "XXkokarda2", .to = "ribbon_worn", .seconds = 1.4f},
        {.frame = 675, .who = "pux", .act = "happy", .call = starsAt("ribbon_worn")},
        {.frame = 725, .who = "camera", .to = "cam_stage", .seconds = 2},
        {.frame = 750, .who = "coach", .sound = line + "26"},
        {.frame = 850, .who = "coach", .sound = line + "27", .act = "nod"},
        {.frame = 900, .who = "pux", .sound = "sfx/pux/thanks_coach", .act = "wave"},
        {.frame = 1000, .who = "pux", .sound = kCheer, .act = "backflip"},
        {.frame = 1020, .who = "camera", .to = "cam_ribbon", .seconds = 2},
        {.frame = 1050, .who = "pux", .act = "dance", .call = lightShow},
        {.frame = 1050, .who = "coach", .act = "dance"},
        {.frame = 1080, .sound = "sfx/paint_letter_complete", .call = starsAt("overhead")},
        {.frame = 1110, .sound = "sfx/paint_letter_complete", .call = starsAt("overhead")},
    };
    // Shifts the whole ceremony as one block, so the gaps between its cues stay the same: with an
    // offset of 510, the applause at 220 comes at 730.
    for (Cue& cue : cues) cue.frame += offset;
    return cues;
}

/// The bot lowers its screen for the story's film, and puts the book down on the tray.
void lowerTheScreen(Film& film) {
    film.perform({.who = "screen", .sound = kWhooshDown, .to = "screen_down", .seconds = 1.2f, .visible = true});
    film.perform({.who = "book", .to = "printed", .seconds = 0.8f});
}

} // namespace

// The book slides out from frame 140 to 170 and is held up from 190 to 226, before the stars at
// 240; the name labels are hidden from 174 to 282 to leave the view to it. The last cue at 293
// lies within the 312 frames that 10.4 seconds give. The story's name is looked up only when the
// pages are due, and the lesson is marked as printed at the end even after a skip, under a key
// such as "BookPrinted.12".
void playBookPrinting() {
    scene::spawn<Film>(FilmScript{
        .set = "films/botroom",
        .cast =
            {{"camera", "cam_wide"}, {"bot", "bot_pos"}, {"pux", "pux_pos"}, {"dog", "dogposition"}, {"book", "slot"}},
        .seconds = 10.4f,
        .cues = {{.frame = 0, .who = "bot", .act = "wave"},
                 {.frame = 10, .who = "camera", .to = "cam_near", .seconds = 4},
                 {.frame = 50, .sound = kLines + "SB_Servo_Laser_01"},
                 {.frame = 50, .who = "bot", .act = "pump"},
                 {.frame = 80, .who = "dog", .act = "sitlook"},
                 {.frame = 140, .who = "book", .to = "printed", .seconds = 1},
                 {.frame = 174, .who = "bot", .act = "happy", .call = showNames(false)},
                 {.frame = 180, .who = "pux", .sound = kCheer, .act = "happyjumpA"},
                 {.frame = 190, .who = "book", .to = "book_show", .seconds = 1.2f},
                 {.frame = 240, .sound = kReward, .call = starsAt("book_show")},
                 {.frame = 245, .who = "pux", .act = "clap"},
                 {.frame = 273, .who = "dog", .act = "smallbark"},
                 {.frame = 282, .call = showNames(true)},
                 {.frame = 293, .who = "dog", .act = "smallbark"}},
        .next = "movie_GetDVD_BOOK",
        .atEnd = [] { Prefs::SetInt(fmt::format("BookPrinted.{}", PuxMain::GetLesson()), 1); },
        .pages = [] { return Teaching::Names{Teaching::GetStoryName()}; },
        .toPages = {.who = "camera", .to = "cam_screen", .seconds = 1.5f, .call = lowerTheScreen},
        .isResumePoint = true,
        .showsNames = true});
}

void playBookAndDvd() {
    // Each throw is a whistle, a move and a catch that have to agree. The book leaves at frame 85
    // and flies 1.27 seconds, about 38 frames, so the catch sounds at 123; the DVD leaves at 125,
    // flies 0.97 seconds, about 29 frames, and is caught at 154.
    const std::string whistle = kLines + "Falling_Whistle_01", caught = kLines + "Catch_01";
    // Kept as a variable because footsteps and claps are added below. Book and DVD both wait at
    // "sky" until they are thrown. The cup is shown or hidden on frame 0, and is visible from
    // lesson 3 on.
    FilmScript film{.set = "films/yard",
                    .cast = {{"camera", "cam_wide"},
                             {"coach", "coach_pos"},
                             {"pux", "dummy_forPux"},
                             {"dog", "dog_dummy"},
                             {"book", "sky"},
                             {"dvd", "sky"}},
                    .seconds = 11.8f,
                    .cues = {{.frame = 0, .who = "cup_lvl3", .visible = PuxMain::GetLesson() > 2},
                             {.frame = 1, .sound = kLines + "Outdoor_Amb_01"},
                             {.frame = 20, .who = "camera", .to = "cam_pair", .seconds = 4},
                             {.frame = 40, .who = "coach", .act = "clap"},
                             {.frame = 85, .sound = whistle},
                             {.frame = 85, .who = "book", .to = "pux_hands", .seconds = 1.27f, .hop = 1.2f},
                             {.frame = 90, .sound = kWhooshDown},
                             {.frame = 105, .who = "pux", .act = "film_hold"},
                             {.frame = 123, .sound = caught},
                             {.frame = 125, .sound = whistle},
                             {.frame = 125, .who = "dvd", .to = "coach_hands", .seconds = 0.97f, .hop = 1.2f},
                             {.frame = 138, .who = "coach", .act = "film_hold"},
                             {.frame = 154, .sound = caught},
                             {.frame = 183, .sound = kWhooshUp},
                             {.frame = 183, .who = "book", .to = "book_high", .seconds = 0.7f},
                             {.frame = 186, .who = "dvd", .to = "dvd_high", .seconds = 0.7f},
                             {.frame = 199, .who = "pux", .sound = kCheer, .act = "cheer", .call = starsAt("overhead")},
                             {.frame = 205, .who = "dog", .act = "run", .to = "dog_aside", .seconds = 0.9f},
                             {.frame = 228, .who = "coach", .act = "clap"},
                             {.frame = 240, .who = "dog", .act = "run", .to = "dog_dummy", .seconds = 0.9f},
                             {.frame = 250, .who = "pux", .sound = kCheer, .act = "happyjumpA"},
                             {.frame = 283, .who = "dog", .act = "smallbark"},
                             {.frame = 333, .who = "dog", .act = "smallbark"}},
                    .next = kIntoRewardRoom,
                    .atEnd = [] { RewardRoomFlags::playDVDAfterReading = true; },
                    .stopsMusic = false,
                    .wearsBackpack = true};
    // The dog runs twice for 0.9 seconds, or 27 frames, from 205 and from 240; if those runs move,
    // these footsteps must move with them.
    for (const int frame : {212, 238, 264}) film.add({{.frame = frame, .sound = kLines + "Footstep_Dog_Dirt_05"}});
    // The claps go into the `sound` field, so they start on their frames and do not wait behind
    // speech. Their two groups follow the coach's clapping acts at 40 and 228.
    scene::spawn<Film>(film.add(claps({43, 55, 65, 75, 85, 233, 244, 254, 265, 275}, &Cue::sound)));
}

void playGraduation() {
    // The level is also part of a texture's name below, so it is held between 1 and 11; a level
    // beyond either end takes the nearest one.
    const int level = std::clamp(Curriculum::levelOf(PuxMain::GetLesson()), 1, 11);
    const std::string line = kCoachLines + "rewceremony_";
    // The line about the level is clip 5 for level 1, 6 for level 2 and 7 for every level from 3
    // on, as 4 + min(level, 3) gives. Each of the three starts at a frame of its own.
    const int levelLineAt = level == 1 ? 310 : level == 2 ? 320 : 290;
    // The walk from the tunnel starts at frame 110 and lasts 4 seconds, to frame 230, and the turn
    // on arrival is over by about 238, so the wave at 245 finds the learner's figure standing. An
    // earlier wave would be replaced by the idle that the move starts on arrival.
    FilmScript script{
        .set = "films/stadium",
        .cast = {{"camera", "cam_far"}, {"coach", "coach_pos"}, {"pux", "tunnel"}},
        .seconds = 59,
        .cues = {{.frame = 0, .who = "camera", .to = "cam_wide", .seconds = 6},
                 {.frame = 10, .who = "coach", .sound = line + "2", .act = "wave"},
                 {.frame = 100, .who = "coach", .sound = line + "4"},
                 {.frame = 110, .who = "pux", .act = "walk", .to = "dummy_forPux", .seconds = 4},
                 {.frame = 245, .who = "pux", .act = "wave"},
                 {.frame = 250, .who = "camera", .to = "cam_coach", .seconds = 4},
                 {.frame = levelLineAt, .who = "coach", .sound = line + std::to_string(4 + std::min(level, 3))},
                 {.frame = 440, .who = "pux", .act = "nod"}},
        .next = kIntoRewardRoom,
        .atEnd = [] { RewardRoomFlags::playDVDAfterReading = AwardFilmFlags::afterGraduation = true; },
        .stopsMusic = false,
        .hasPauseButton = true,
        .wearsBackpack = true};
    // The ceremony starts 40 frames later from level 3 on. Its last cue, 1110, then falls on 1660,
    // or 55.3 seconds, inside the film's 59; an offset above 660 would push cues past the end. The
    // set and cast must exist once spawn returns, since the lines below look up nodes in them.
    Film& film = scene::spawn<Film>(script.add(ribbonCeremony(level <= 2 ? 510 : 550)));

    const TexturePtr number = AB::Load<Texture>(fmt::format("cup_kokarda_lvl{}", level));
    // Only the material "face" gets the number of the level; the rest of the ribbon keeps its
    // look.
    film.actor("XXkokarda2").forEachMaterial([&](Material& face) { face.texture = number; }, "face");
    // The mark keeps its local pose, which now counts from the chest. The ribbon becomes a child
    // of this mark when it flies there, so it follows the figure through the backflip and the
    // dance. This has to be done before that cue comes up.
    film.actor("ribbon_worn").setParent(&film.actor("pux").require("chest"), Node::Keep::LocalPose);
}

} // namespace blorvy::hub
