// The pause menu and the options with the real session and account server behind them.

#include "autoplay/frame/run.h"
#include "coach/hud.h"
#include "coach/music_player.h"
#include "coach/options.h"
#include "coach/subtitle.h"
#include "engine/scene.h"
#include "profile/pux_main.h"
#include "server/session.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

/// Signs in, and opens a game that has nothing but its display in place of the learner's first scene.
void openBareGame(Run& run) {
    // A failed assertion returns from this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(run.playUntil([] { return Duvazuz::loginOK && scene::name() == "LoaderScene"; }, 120));
    // The tests that use this helper call it twice in one run, so the scene is registered under
    // its name the first time and just loaded after that.
    if (!scene::exists("BareGame"))
        scene::add("BareGame", [] {
            addGameHud();
            scene::spawn<blorvy::Options>();
            MusicPlayer::PlayMusicTheme("pool");
        });
    scene::load("BareGame");
    run.watch(1);
}

// tapButton looks for the button at once but merely queues the gesture; the short watch lets the
// run feed it. A missing button ends this helper, not the calling test.
void tap(Run& run, std::string_view button) {
    ASSERT_TRUE(run.child().tapButton(button)) << button;
    run.watch(0.1f);
}

TEST(PauseMenu, EscapeFreezesTheGameAndLoggingOutSavesAndReturnsToTheLearners) {
    autoplay::Run run({.lesson = 3, .untilLesson = 4});
    ASSERT_NO_FATAL_FAILURE(openBareGame(run));
    PuxMain::SetCoin(41);
    Coach::The->Say("tap_board");
    ScoreBoard::The->Countdown();
    // Samples speech, music and countdown together, so that one comparison shows whether the three
    // clocks stand still.
    const auto positions = [] {
        return std::array{Coach::The->GetPlaybackPosition(), MusicPlayer::The->audioSource().time(),
                          ScoreBoard::The->CountdownTimer};
    };
    run.watch(0.5f);
    run.child().pressKey(Key::Back);
    run.watch(0.1f);
    const auto frozen = positions();
    // Positions of zero would stay equal even if nothing had started, hence the half second of
    // play before the pause.
    EXPECT_THAT(frozen, testing::Each(testing::Gt(0)));
    run.watch(3);
    EXPECT_EQ(positions(), frozen);

    tap(run, "logout");
    tap(run, "yes");
    ASSERT_TRUE(run.watchUntil([&] { return run.child().button(autoplay::Run::learnerName).has_value(); }, 30));
    EXPECT_EQ(scene::name(), "StartScreen");
    std::string reported;
    for (const auto& event : run.events()) reported += event.type + " ";
    EXPECT_THAT(reported, HasSubstr("PUX_LOGOUT"));

    ASSERT_NO_FATAL_FAILURE(openBareGame(run));
    // The 41 coins were set before logging out and must come back through the second sign-in.
    PuxMain::RefreshCoin();
    EXPECT_EQ(PuxMain::mCoinNum, 41);
    EXPECT_TRUE(run.child().button("pause"));
    EXPECT_THAT(run.report().missing, IsEmpty());
}

TEST(LessonDisplay, TellsASpanishLearnerWhereItIsInSpanish) {
    autoplay::Run run({.untilLesson = 2, .language = "es"});
    const std::pair<const char*, const char*> places[] = {{"movie_select_dog", "ELIGE TU PERRO"},
                                                          {"assessment", "EVALUACIÓN"},
                                                          {"ActivityBoard", "LECCIÓN 1 - LETRAS MAYÚSCULAS"}};
    // The same run plays on from place to place, so the list follows the order in which the
    // learner reaches the scenes.
    for (const auto& [scene, label] : places) {
        ASSERT_TRUE(run.playUntilScene(scene, 600)) << scene;
        EXPECT_TRUE(run.watchUntil([&] { return run.child().text(label).has_value(); }, 3)) << label;
    }
}

TEST(OptionsWindow, SubtitlesAndVolumeOutlastARestart) {
    autoplay::Run run({.lesson = 3, .untilLesson = 4});
    ASSERT_NO_FATAL_FAILURE(openBareGame(run));
    blorvy::Options::Toggle(true);
    run.watch(0.1f);
    // Picks the subtitles and the volume, then closes the window. The effects are read after the
    // restart, from the caption of a spoken clip and from the music's volume.
    for (const char* control : {"English", "volume", "close"}) tap(run, control);

    run.restartGame();
    ASSERT_NO_FATAL_FAILURE(openBareGame(run));
    Coach::The->Say("coach_find_the_letter");
    run.watch(0.2f);
    EXPECT_THAT(Subtitle::GetLines(), HasSubstr("- Find the letter"));
    EXPECT_FLOAT_EQ(MusicPlayer::The->audioSource().volume, 0.055f);
    EXPECT_THAT(run.report().missing, IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
