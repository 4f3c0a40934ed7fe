// The short films that lead from one activity to the next.

#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/draw.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "hub/films/films.h"
#include "hub/lesson_place.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "teaching/movies.h"

#include <fmt/core.h>

namespace blorvy::hub {
namespace {

// Shared by three films. Those that need a book or a dvd add it to the copy in their own script.
const FilmScript::Cast kInTheYard{
    {"camera", "cam_wide"}, {"coach", "coach_pos"}, {"pux", "dummy_forPux"}, {"dog", "dog_dummy"}};

// One spoken line of the bot with its lengths, from which `playPaintCall` works out how far to
// slow the film.
struct PaintLine {
    const char* clip;
    float english, other; ///< the seconds that it is given
};

/// By lesson, for the first group of letters and for the later ones.
constexpr PaintLine kPaintLines[2][2] = {
    {{"Bot_First_Letter_Set_Level_1", 8.9f, 9.5f}, {"Bot_Next_Letter_Set_Level_1", 4, 10.3f}},
    {{"Bot_First_Letter_Set_Level_2", 9.4f, 9.8f}, {"Bot_Next_Letter_Set_Level_2", 4, 10.5f}}};

void showLettersOnEasel(Film& film) {
    // Adds a new mesh at each call, so it belongs in one cue per film, as at frame 0 of
    // `playPaintCall`. The `fit` style goes with the box, which bounds the letters on the paper.
    TextMesh& print = film.actor("easel_paper").add<TextMesh>();
    print.text = LessonPlace::read().letters();
    print.style = {.size = 0.8f, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true};
    print.box = {1.6f, 1.2f};
}

/// The first five words of the lesson's book, one a second.
std::vector<Cue> firstStoryWords(int lesson) {
    std::vector<Cue> cues;
    for (const std::string& word : text::words(Curriculum::GetDataSet(lesson).StoryWords)) {
        // The frame comes from the number of cues made so far, not from the word's position, so a
        // skipped word leaves no gap in time: "#x cat dog" puts cat at 270 and dog at 300.
        const int frame = 270 + 30 * static_cast<int>(cues.size());
        // The fifth cue falls on frame 390, and after it the next frame is 420, so the remaining
        // words are passed over. That leaves 420 free for the coach's closing line in
        // `playArrival`. A story with fewer words simply gives fewer cues.
        if (word.starts_with('#') || frame > 390) continue;
        // One cue both speaks the word and shows it, so sound and picture cannot drift apart.
        cues.push_back({.frame = frame,
                        .who = "coach",
                        .say = "viru/" + StoryFolders::GetStoryPath() + "/words/" + word,
                        .call = onTelevision(word)});
    }
    return cues;
}

/// Shows the next lesson's story after its own film.
class preview_next_triggers final : public Film {
public:
    using Film::Film;

private:
    // The story's film is started before `MovieOver` ends this one.
    void onLastFrame() override {
        AB::PlayMovieSafe(StoryFolders::GetStoryPath(1) + ".mp4", true);
        MovieOver();
    }
};

} // namespace

void playApplause() {
    constexpr float kSeconds = 7.2f;
    FilmScript film{.set = "films/studio",
                    .cast = {{"camera", "cam_wide"}, {"coach", "dog1"}, {"book", "book_hidden"}},
                    .seconds = kSeconds,
                    .cues = {{.frame = 0, .who = "camera", .to = "cam_book", .seconds = 4},
                             {.frame = 10, .who = "coach", .say = kLines + "Transition_12_22_8", .act = "clap"},
                             {.frame = 20, .call = starsAt("overhead")},
                             {.frame = 60, .who = "coach", .say = kLines + "Transition_12_22_9"},
                             {.frame = 110, .who = "book", .to = "book_show", .seconds = 0.9f},
                             {.frame = 120, .who = "coach", .say = kLines + "Transition_12_22_10", .act = "cheer"}},
                    .speed = slowedToLast(kSeconds, (LocaleSettings::LANGUAGE == "es" ? 9.22f : 5.7f) + 1.5f),
                    .arrowOpensBoard = true,
                    .isResumePoint = true};
    scene::spawn<Film>(film.add(claps({15, 26, 36, 46, 56})));
}

void playPaintCall() {
    constexpr float kSeconds = 5.4f;
    // The comparisons serve as indexes 0 and 1: lesson 1 takes the first row and any other lesson
    // the second, while sublesson 0 takes the first column and later ones the second.
    const PaintLine& line = kPaintLines[PuxMain::GetLesson() != 1][Curriculum::GetSublesson() != 0];
    // The film must outlast the chosen line by the 3 seconds added to its length. In English the
    // first line of lesson 1 gives 5.4 / (8.9 + 3), a speed of about 0.45. Even the shortest
    // entry, 4 seconds, needs 7, so this film is slowed in each case.
    scene::spawn<Film>(FilmScript{
        .set = "films/botroom",
        .cast = {{"camera", "cam_wide"}, {"bot", "bot_above"}, {"pux", "pux_pos"}, {"dog", "dogposition"}},
        .seconds = kSeconds,
        .cues = {{.frame = 0, .who = "easel", .visible = true, .call = showLettersOnEasel},
                 {.frame = 1, .sound = kWhooshDown},
                 {.frame = 1, .who = "bot", .to = "bot_aside", .seconds = 0.9f},
                 {.frame = 20, .who = "bot", .act = "wave"},
                 {.frame = 20, .who = "camera", .to = "cam_near", .seconds = 3},
                 {.frame = 40, .who = "bot", .sound = kLines + line.clip},
                 {.frame = 120, .who = "pux", .sound = kCheer, .act = "happyjumpA"},
                 {.frame = 145, .who = "dog", .act = "smallbark"},
                 {.frame = 145, .who = "camera", .to = "cam_easel", .seconds = 1},
                 {.frame = 160, .sound = kWhooshDown}},
        .next = "draw_letter",
        .speed = slowedToLast(kSeconds, (LocaleSettings::LANGUAGE == "en" ? line.english : line.other) + 3)});
}

void playAlphabetEnd() {
    // At speed 1.5 the 12.2 seconds of script pass in about 8.1, so the frames below come sooner
    // than 30 to the second.
    FilmScript film{.set = "films/yard",
                    .cast = kInTheYard,
                    .seconds = 12.2f,
                    .cues = {{.frame = 0, .who = "camera", .to = "cam_pair", .seconds = 3},
                             {.frame = 10, .who = "coach", .act = "clap"},
                             {.frame = 20, .who = "book", .to = "book_high", .seconds = 1},
                             {.frame = 40, .who = "dvd", .to = "dvd_high", .seconds = 1},
                             {.frame = 70, .who = "coach", .say = kLines + "new_lesson1_2_intro_3"},
                             {.frame = 80, .who = "pux", .act = "cheer", .call = starsAt("overhead")},
                             {.frame = 200, .who = "pux", .act = "dance"},
                             {.frame = 220, .who = "dog", .act = "backflip"},
                             {.frame = 340, .who = "dog", .act = "smallbark"}},
                    .atEnd =
                        [] {
                            Prefs::SetInt("LessonSelectScreen", 3);
                            Prefs::SetInt("LessonSelectYOffset", 0);
                            Curriculum::EndSublesson();
                            Common::gStartWait = false;
                        },
                    .speed = 1.5f};
    // The yard's shared cast has neither prop. Both start in the sky, from where the cues at
    // frames 20 and 40 bring them down.
    film.cast.insert(film.cast.end(), {{"book", "sky"}, {"dvd", "sky"}});
    scene::spawn<Film>(film);
}

void playArrival() {
    const int lesson = PuxMain::GetLesson(), level = Curriculum::levelOf(lesson);
    const std::string line = kLines + "TROPHYROOM-FROM-POOL-COACH-", number = fmt::format("sfx/fx/Cnumbers_{}", level);
    // Only level 3 is split in two: lesson 12 shows "3a" and lesson 13 "3b", provided they are of
    // that level, while other levels show the bare number.
    const std::string half = level != 3 ? "" : lesson < 13 ? "a" : "b";
    // Levels above 2 get 19 seconds instead of 10.5, to hold the longer speech and the story words
    // added below. The closing line moves with the length, from frame 260 to 515.
    FilmScript film{
        .set = "films/studio",
        .cast = {{"camera", "cam_wide"}, {"coach", "coach_pos"}, {"pux", "wings"}, {"dog", "dog1"}},
        .seconds = level > 2 ? 19 : 10.5f,
        .cues = {{.frame = 0, .who = "pux", .act = "run", .to = "boy1", .seconds = 1.5f},
                 {.frame = 15, .who = "coach", .say = line + "1", .act = "wave"},
                 {.frame = 20, .who = "camera", .to = "campos_end", .seconds = 3},
                 {.frame = 84, .who = "coach", .say = number + half},
                 {.frame = 84, .who = "pux", .act = "cheer", .call = onTelevision(std::to_string(level) + half)},
                 {.frame = level > 2 ? 515 : 260, .who = "coach", .say = line + "13"}},
        .next = "movie_lesson_intro",
        .stopsMusic = false,
        .arrowOpensBoard = true};
    // The first two levels have one recorded sentence each. Higher ones piece it together: "4a",
    // the number without its half, then "4b". The story words follow from 270 to 390, and line
    // "12" closes them at 420.
    if (level <= 2)
        film.add({{130, "coach", line + (level == 1 ? "2" : "3")}});
    else
        film.add({{160, "coach", line + "4a"},
                  {184, "coach", number},
                  {219, "coach", line + "4b"},
                  {420, "coach", line + "12"}})
            .add(firstStoryWords(lesson));
    scene::spawn<Film>(film);
}

void playLessonEnd() {
    // The camera starts back at frame 90 and takes 3 seconds, so it comes to rest just as the
    // film's 180 frames run out.
    scene::spawn<Film>(FilmScript{.set = "films/yard",
                                  .cast = kInTheYard,
                                  .seconds = 6,
                                  .cues = {{.frame = 5, .who = "coach", .act = "clap"},
                                           {.frame = 10, .who = "pux", .act = "backflip", .call = starsAt("overhead")},
                                           {.frame = 70, .who = "pux", .act = "wave"},
                                           {.frame = 80, .who = "coach", .act = "wave"},
                                           {.frame = 85, .who = "dog", .act = "wave"},
                                           {.frame = 90, .who = "camera", .to = "cam_far", .seconds = 3}},
                                  .arrowOpensBoard = true});
}

void playPreview() {
    // The dvd reaches its place at frame 440, together with the reward sound and the stars. It
    // leaves at 505 and is gone by 526, two frames before the end, so the yard is clear when the
    // story's film starts.
    FilmScript film{.set = "films/yard",
                    .cast = kInTheYard,
                    .seconds = 17.6f,
                    .cues = {{.frame = 1, .who = "coach", .sound = kLines + "Transition_A1_4"},
                             {.frame = 30, .who = "camera", .to = "cam_pair", .seconds = 6},
                             {.frame = 274, .who = "dog", .act = "smallbark"},
                             {.frame = 300, .who = "pux", .sound = kCheer, .act = "happyjumpA"},
                             {.frame = 324, .who = "dog", .act = "smallbark"},
                             {.frame = 410, .sound = kWhooshDown},
                             {.frame = 410, .who = "dvd", .to = "overhead", .seconds = 1},
                             {.frame = 440, .sound = kReward, .call = starsAt("overhead")},
                             {.frame = 445, .who = "pux", .act = "clap"},
                             {.frame = 505, .sound = kWhooshUp},
                             {.frame = 505, .who = "dvd", .to = "sky", .seconds = 0.7f}},
                    .arrowOpensBoard = true,
                    .wearsBackpack = true};
    film.cast.emplace_back("dvd", "sky");
    // Spawned as `preview_next_triggers` and not as a plain `Film`, since its `onLastFrame` is
    // what plays the story.
    scene::spawn<preview_next_triggers>(film);
}

} // namespace blorvy::hub
