/*
 * Plays the pause menu by tapping its buttons and reads the result from the buttons on screen, the
 * game's static flags and a count of quit signals. The fixture keeps that count and listens only
 * while a test runs. Flags such as IsAssessment are static, so tests set them after opening the
 * scene they belong to. Steps follow the taps where a change needs time to show.
 */
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "flow/calls.h"
#include "foundation/basics.h"
#include "hud_fixture.h"

namespace blorvy::test {
namespace {

using testing::UnorderedElementsAreArray;

class Pause : public HudTest {
protected:
    Pause() {
        calls::quitButtonExit.connect([this](bool) { ++exits; });
    }
    // The slot holds this, so it has to be gone before the fixture is.
    ~Pause() override { calls::quitButtonExit.disconnect(); }

    int exits = 0;
};

TEST_F(Pause, FreezesSpeechMusicAndClockButSaysItsOwnWord) {
    addClip("sfx/coach/long", 3);
    addClip("music/treadmilll", 9);
    addCoachClips("coachwords/cwords_pause");
    MusicPlayer::PlayMusicTheme("pool");
    coach->Say("long");
    board->Countdown();
    const auto positions = [&] {
        // The countdown falls while the other two rise; negated, it lets one Gt stand for all
        // three having moved on.
        return std::array{coach->GetPlaybackPosition(), MusicPlayer::The->audioSource().time(), -board->CountdownTimer};
    };

    tap("pause");
    const auto frozen = positions();
    engine::stepFor(0.3f);
    EXPECT_TRUE(SoundManager::IsBusy());
    engine::stepFor(5);
    EXPECT_EQ(positions(), frozen);

    tap("play");
    engine::stepFor(0.2f);
    EXPECT_THAT(positions(), testing::Pointwise(testing::Gt(), frozen));
}

TEST_F(Pause, OffersOnlyTheWaysOutThatTheSceneHas) {
    struct Case {
        std::string scene;
        bool test, check;
        Texts offered;
    };
    const Case cases[] = {{"dogrun", false, false, {"play", "quit", "logout"}},
                          {"ActivityBoard", false, false, {"play"}},
                          {"movie_select_dog", false, false, {"play", "logout"}},
                          {"assessment", true, false, {"play", "logout"}},
                          {"assessment", true, true, {"play", "quit", "logout"}}};
    for (const Case& row : cases) {
        open(row.scene);
        PoolFlags::IsAssessment = row.test;
        PoolFlags::IsLevelCheck = row.check;
        board->CloudText = "a";
        tap("pause");
        engine::step();
        // The match is exact, so a button left over from play, such as the cloud, fails the row as
        // well.
        EXPECT_THAT(buttons(), UnorderedElementsAreArray(row.offered)) << row.scene;
        tap("play");
    }
}

TEST_F(Pause, LeavingThePlacementTestDoesNotChangeLaterQuits) {
    open("assessment");
    PoolFlags::IsAssessment = true;
    scene::spawn<Scripted>().drawing = PauseMenu::gameQuitButton;
    tap("quit");
    EXPECT_FALSE(PoolFlags::IsAssessment);
    EXPECT_EQ(exits, 0);

    open("dogrun");
    tap("pause");
    tap("quit");
    // The first quit sent no signal and cleared IsAssessment, so this one counts as an ordinary
    // quit.
    EXPECT_EQ(exits, 1);
    EXPECT_THAT(game->heard, Contains("QuitButtonPushed"));
    EXPECT_TRUE(LoaderSceneFlags::exited);
}

TEST_F(Pause, TheLogoutQuestionHoldsTheRewardTimeUntilItIsAnswered) {
    tap("pause");
    tap("logout");
    EXPECT_FALSE(ActivityBoardFlags::countRewardTime);
    tap("no");
    EXPECT_TRUE(ActivityBoardFlags::countRewardTime);

    tap("logout");
    Common::togglePause();
    engine::step();
    EXPECT_TRUE(ActivityBoardFlags::countRewardTime) << "the back key also ends the question";
    EXPECT_FALSE(PauseMenu::askLogout);
}

TEST_F(Pause, ThePlayButtonHoldsTheClockAndRemindsASilentChild) {
    addCoachClips("ios_snowboard_inst");
    bool started = false;
    // Once the button reports a press, the short circuit stops drawing it.
    scene::spawn<Scripted>().drawing = [&] { started = started || PauseMenu::gamePlayButton(); };
    engine::step();
    board->Countdown();
    EXPECT_NEAR(waitFor([&] { return played.size() == 1; }), 40, 0.1f);
    EXPECT_NEAR(waitFor([&] { return played.size() == 2; }), 30, 0.1f);
    // Some 70 seconds have gone by, 40 and then 30, and the clock still has its full 150.
    EXPECT_EQ(board->CountdownTimer, 150);
    tap("play");
    engine::step();
    EXPECT_LT(board->CountdownTimer, 150);
}

} // namespace
} // namespace blorvy::test
