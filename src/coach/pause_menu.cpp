/*
 * Draws and handles the pause button, the board behind it, and the play and quit buttons that
 * games place in their own scenes. `PauseButton` picks one view on each call: the log-out notice,
 * the log-out question, the board, or the bare button. Everything is kept in static state between
 * calls, so a press may take effect several calls later, and the buttons must be called again for
 * as long as they are shown. `mPlayPos` and `mQuitPos` are 1 only during a call for a game's own
 * button; 0 means the board's.
 */
#include "coach/pause_menu.h"

#include "coach/coach.h"
#include "coach/sound_manager.h"
#include "coach/yes_no_panel.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "flow/lifetime.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "profile/pux_main.h"
#include "server/session.h"

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

using Menu = PauseMenu;

constexpr double kLogoutPatience = 30;
// In seconds of silence: the button blinks after 1, the first spoken reminder comes after 40, and
// further ones every 30.
constexpr float kBlinkAfter = 1, kFirstReminder = 40, kReminderEvery = 30, kBlinkCycle = 3;

float mClickPlayTimer = 0;
float mWarningPlayButtonTimer = 0; ///< how long the play button has waited in silence
double logoutProcessingTimeLimit = 0;

// Zeroing `mPlayButtonTimer` also tells `calls::isPlayButtonShown` that the button is gone.
void stopPlayButtonTimers() {
    Menu::mPlayButtonTimer = mWarningPlayButtonTimer = 0;
}

void stopBlinking() {
    Menu::mClickPlay = false;
    mClickPlayTimer = 0;
}

// These are static and would otherwise carry a half-finished quit or log-out into the next scene.
const ResetAtEndOf kReset{Lifetime::Scene, [] {
                              Menu::mPausePos = Menu::mPlayPos = Menu::mQuitPos = 0;
                              Menu::pushed = Menu::mExitPushed = Menu::mExitAssessment = false;
                              Menu::askLogout = Menu::logoutProcessing = false;
                              stopPlayButtonTimers();
                              stopBlinking();
                          }};

bool sceneIs(std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), scene::name()) != names.end();
}

bool isCheck() {
    return PoolFlags::IsLessonCheck || PoolFlags::IsLevelCheck || PoolFlags::IsPreLevelCheck;
}

bool isPlacement() {
    return sceneIs({"assessment"}) && PoolFlags::IsAssessment && !isCheck();
}

bool leavesAssessment() {
    // `QuitButton` clears `IsAssessment` on the way out, which makes `isPlacement` false;
    // `mExitAssessment` keeps the answer true until the scene ends.
    return isPlacement() || Menu::mExitAssessment;
}

bool mayQuit() {
    const bool inTest = sceneIs({"assessment"}) && (PoolFlags::IsAssessment || PoolFlags::IsBtS) && !isCheck();
    return !inTest && !sceneIs({"movie_select_dog", "ActivityBoard"});
}

bool mayLogOut() {
    // Offline play needs no login to offer the button.
    return !sceneIs({"ActivityBoard"}) && (!Duvazuz::isOnline || Duvazuz::loginOK);
}

bool isRewardRoomCheck() {
    return sceneIs({"Rewardroom"}) && RewardRoomFlags::isLessoncheck;
}

bool pictureButton(Rect rect, std::string_view picture, std::string_view name) {
    const TexturePtr texture = Locale::gfxPicture(picture);
    if (gui::isPressed(rect))
        gui::pictureFitted(rect.scaled(0.94f).moved(0, 3), texture, {0.9f, 0.9f, 0.9f, 1});
    else
        gui::pictureFitted(rect, texture);
    // The touch area is the full rectangle, although the pressed picture is drawn smaller and
    // lower.
    return gui::button(rect, name);
}

/// The workbook's page fills the screen differently, so there the board's pieces are narrower and stand elsewhere.
Rect placed(Rect rect, Vec2 inWorkbook) {
    // `inWorkbook` is the centre as a fraction of the screen. A 174 wide button becomes about 122
    // wide there, with its height unchanged.
    if (!sceneIs({"Workbook"})) return rect;
    return Rect::around(inWorkbook * kScreen.size(), {rect.width * 0.7f, rect.height});
}

Rect pauseButtonRect() {
    constexpr float kSide = 60, kMargin = 5, kBottom = kScreenHeight - kSide - kMargin;
    switch (Menu::mPausePos) {
    case Menu::kTopRight: return {kScreenWidth - kSide - kMargin, 23, kSide, kSide};
    case Menu::kBottomRight: return {530, kBottom, kSide, kSide};
    case Menu::kBottomLeft: return {kMargin, kBottom, kSide, kSide};
    case Menu::kBottomLeftRaised: return {kMargin, kBottom - 140, kSide, kSide};
    default: return {0, 0, kSide, kSide};
    }
}

Rect playButtonRect() {
    // The three scene cases are ones where `mayQuit` is false, so on the board the play button has
    // no quit button beside it and takes the middle.
    const bool alone = Menu::mPlayPos == 1 || sceneIs({"movie_select_dog", "ActivityBoard"}) || isPlacement();
    const Rect rect = alone ? Rect{237, 200, 174, 136} : Rect{50, sceneIs({"PuxHome"}) ? 500 : 730, 174, 136};
    return placed(rect, {0.25f, 0.75f});
}

Rect quitButtonRect() {
    if (sceneIs({"PuxHome"})) return {398, 500, 174, 146};
    return placed(Menu::mQuitPos == 1 ? Rect{237, 380, 174, 146} : Rect{398, 730, 174, 146}, {0.75f, 0.75f});
}

/// The picture shows where quitting leads.
std::string_view quitPicture() {
    if (leavesAssessment()) return "gfx/pause_quit_n";
    const bool fromRewards = ActivityBoardFlags::boardType == 1 || sceneIs({"Rewardroom", "PuxHome", "wordpop"});
    return fromRewards && !isRewardRoomCheck() ? "gfx/pause_rewboard_n" : "gfx/pause_actboard_n";
}

bool offersPause() {
    if (sceneIs({"Recording_fgc"}) && RecordingFlags::showOnAir) return false;
    // While `mWorking` is set the button is withheld, except in the two drawing scenes.
    return !IAFlags::mWorking || sceneIs({"Paint", "draw_letter"});
}

void leaveScene() {
    // Sent before the pause is lifted or the game ended, so the scene hears of it first.
    sendToMainCamera("QuitButtonPushed");
    if ((sceneIs({"assessment"}) && PuxMain::GetBucketLevel() != -1) || sceneIs({"Cleartheboard"})) {
        // `togglePause` would start a pause in a game that is running, hence the test.
        if (Common::IsPaused()) Common::togglePause();
        PuxMain::EndGame();
    } else if (sceneIs({"PuxHome"}) || (sceneIs({"DanceStudio"}) && !DanceStudioFlags::HFWtask) ||
               isRewardRoomCheck()) {
        // These scenes finish by themselves on the message.
        if (Common::IsPaused()) Common::togglePause();
    } else {
        Common::QuitButtonExit(true);
    }
}

void remindOfPlayButton() {
    Menu::mPlayButtonTimer += Time::delta();
    // Speech holds this timer still, so the coach's own instructions do not count as waiting.
    if (!Coach::isBusy()) mWarningPlayButtonTimer += Time::delta();
    if (mWarningPlayButtonTimer > kBlinkAfter) Menu::mClickPlay = true;
    if (mWarningPlayButtonTimer > kFirstReminder) {
        // Taken down by 30 rather than to zero: 40 becomes 10, which puts the next reminder 30
        // seconds on and stays above the blinking limit.
        mWarningPlayButtonTimer -= kReminderEvery;
        Common::PlaySFX("coach/ios_snowboard_inst");
    }
    // Asks for an update when the next limit falls due: at 0.25 in 0.75 seconds, at 12 in 28.
    if (!Coach::isBusy())
        Time::dueIn((mWarningPlayButtonTimer > kBlinkAfter ? kFirstReminder : kBlinkAfter) - mWarningPlayButtonTimer);
}

/// Three flashes, then a rest.
bool blinkPlayButton() {
    if (!Menu::mClickPlay) return false;
    mClickPlayTimer += Time::delta();
    if (mClickPlayTimer > kBlinkCycle) stopBlinking();
    // Lit from 0 to 0.3, 0.7 to 1.0 and 1.4 to 1.7 seconds, then dark until 3. There
    // `stopBlinking` sets the timer to 0, and `remindOfPlayButton` starts the next round.
    return mClickPlayTimer > 0 && mClickPlayTimer < 1.7f && std::fmod(mClickPlayTimer, 0.7f) < 0.3f;
}

void drawLoggingOut() {
    // Until `showNotice` returns true this only draws. After that the waiting is given up and the
    // log-out is sent as one with an error.
    if (!showNotice("Logging out", Time::real() > logoutProcessingTimeLimit)) return;
    Common::PlaySFX("click");
    Menu::logoutProcessing = Duvazuz::logoutReqListWait = false;
    if (Common::IsPaused()) Common::togglePause();
    Duvazuz::SendLogOutWithError("");
}

void drawLogoutQuestion() {
    const YesNo answer = askYesNo("Are you sure you want to log out?", "sfx/coach/logout_message");
    if (answer == YesNo::Undecided) return;
    Common::PlaySFX("click");
    SoundManager::StopLike("logout_message");
    // Either answer restarts the reward time that `drawPauseBoard` stopped when the question
    // opened.
    ActivityBoardFlags::countRewardTime = true;
    Menu::askLogout = false;
    if (answer == YesNo::No) return;

    Menu::logoutProcessing = true;
    logoutProcessingTimeLimit = Time::real() + kLogoutPatience;
    // The save is asked for before the log-out is sent.
    Duvazuz::SaveAssetNow();
    Duvazuz::SendNormalLogOut(false);
    if (Duvazuz::cleverLoginUsed) Duvazuz::SendCleverLogoutEvent();
}

void drawPauseBoard() {
    Menu::DrawBackGround();
    gui::pictureFitted(placed({218, 350, 204, 96}, {0.5f, 0.5f}),
                       AB::Load<Texture>(Locale::GetGfxPath("gfx/paused_board")));
    if (Menu::PlayButton()) {
        SoundManager::StopLike("Cwords_pause");
        Common::togglePause();
    }
    // The permission is tested first, because calling the button is what draws it.
    if (mayQuit() && Menu::QuitButton()) {
        LoaderSceneFlags::exited = true;
        log::info("quit button pushed");
    }
    if (mayLogOut() && Menu::LogoutButton()) {
        Menu::askLogout = true;
        ActivityBoardFlags::countRewardTime = false;
    }
    gui::blockTouches();
}

} // namespace

void PauseMenu::PauseButton(int corner) {
    // The corner holds for this call only; a scene's own `mPausePos` is put back afterwards.
    const int before = std::exchange(mPausePos, corner);
    PauseButton();
    mPausePos = before;
}

void PauseMenu::PauseButton() {
    const gui::Scope scope;
    gui::setEnabled(true);
    gui::setColor(kWhite);
    gui::setMatrix({});

    // `logoutProcessing` is tested as well, so the notice stays up even if the pause ends
    // meanwhile.
    if (Common::IsPaused() || logoutProcessing) {
        // Brings the board forward to depth 1 at least, and leaves a caller that is already
        // further in front where it is.
        gui::setDepth(std::min(gui::depth(), 1));
        if (logoutProcessing) return drawLoggingOut();
        return askLogout ? drawLogoutQuestion() : drawPauseBoard();
    }
    // The back key may end the pause under an open question.
    if (std::exchange(askLogout, false)) ActivityBoardFlags::countRewardTime = true;

    if (offersPause() && pictureButton(pauseButtonRect(), "gfx/pause_button", "pause")) {
        log::info("Pause button pushed!");
        // A `pushed` left over from an earlier button would swallow the first press on the board.
        pushed = false;
        Common::togglePause();
        SoundManager::Play("sfx/coach/coachwords/Cwords_pause");
    }
}

bool PauseMenu::PlayButton() {
    const bool inGame = mPlayPos == 1;
    // During a pause only the board's play button shows, not the game's as well.
    if (inGame && Common::IsPaused()) return false;
    if (inGame) remindOfPlayButton();

    const bool lit = inGame && blinkPlayButton();
    // A press while `pushed` is still set is not reported; it only clears the flag. One tap
    // therefore cannot count on two calls running.
    if (!pictureButton(playButtonRect(), lit ? "gfx/pause_play_h" : "gfx/pause_play_n", "play") || pushed)
        return pushed = false;

    stopPlayButtonTimers();
    if (inGame) stopBlinking();
    if (inGame && Coach::The && sceneIs({"assessment", "MotionReading", "Snowboard"})) Coach::The->Stop();
    return pushed = true;
}

// The tap is latched in `mExitPushed`, and true comes back only once the exit really happens. In a
// running game that is after the coach and the sound effects fall silent, so the caller must keep
// calling; on the board only the sound effects are waited for. Leaving an assessment skips the
// wait.
bool PauseMenu::QuitButton() {
    if (mQuitPos == 1 && Common::IsPaused()) return false;
    if (pictureButton(quitButtonRect(), quitPicture(), "quit") && !pushed) {
        pushed = mExitPushed = true;
        // Cuts the speech short, as the exit below would otherwise wait for it.
        if (Coach::The) Coach::The->Stop();
        stopPlayButtonTimers();
        stopBlinking();
        if (leavesAssessment()) Common::PlaySFX("click");
    }
    if (!mExitPushed) return false;

    if (leavesAssessment()) {
        PoolFlags::IsAssessment = mExitPushed = false;
        mExitAssessment = true;
        Duvazuz::ChangeLessonAfterAssessment();
        return true;
    }
    // A game that goes on queueing speech during the pause would hold the exit for ever.
    if ((Coach::isBusy() && !Common::IsPaused()) || Common::IsSFXPlay()) return false;
    mExitPushed = false;
    leaveScene();
    return true;
}

bool PauseMenu::gamePlayButton() {
    // The board relies on `pushed` from one call to the next; a game's button starts fresh each
    // time. `mPlayPos` goes back to 0 so that the board's button is not taken for the game's.
    pushed = false;
    mPlayPos = 1;
    const bool pressed = PlayButton();
    mPlayPos = 0;
    return pressed;
}

bool PauseMenu::gameQuitButton() {
    pushed = false;
    mQuitPos = 1;
    const bool quit = QuitButton();
    mQuitPos = 0;
    return quit;
}

bool PauseMenu::LogoutButton() {
    // In these scenes the button stands at 170 instead of 25 from the top.
    const bool underBoard = sceneIs({"dogrun", "dogrun_classic", "poolnew", "foursquare", "gokart_02", "bicyclegame",
                                     "assessment", "MotionReading", "Snowboard", "wordpop"});
    if (!pictureButton({kScreenWidth - 90, underBoard ? 170 : 25, 66, 66}, "gfx/x_n", "logout")) return false;
    Common::PlaySFX("click");
    return true;
}

bool PauseMenu::MusicButton() {
    if (!ui::iconButton({237, 560, 174, 140}, ui::Icon::Music, {.name = "music"})) return false;
    Common::PlaySFX("click");
    return true;
}

void PauseMenu::DrawBackGround() {
    gui::fill(kScreen, kBlack.withAlpha(0.5f));
}

} // namespace blorvy
