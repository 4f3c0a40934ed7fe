/*
 * Steps the quiz stage through its states, at most one per update, and leaves the story itself to
 * a QuizPlayer. The opening's camera cues are queued and then run on their own while the story is
 * loaded and begun, so intro and player overlap; a resumed or skipped show calls the cues off. The
 * progress record and its key are kept here, filled when the story starts, and the player saves
 * through them. The player ends the show by setting Stop, and the next update leaves the scene.
 */
#include "gameshow/game_show.h"

#include "coach/board/layout.h"
#include "coach/coin_counter.h"
#include "coach/music_player.h"
#include "coach/pause_menu.h"
#include "coach/sound_manager.h"
#include "engine/clock.h"
#include "engine/text.h"
#include "foundation/common.h"
#include "foundation/timers.h"
#include "foundation/ui.h"
#include "gameshow/display.h"
#include "profile/pux_main.h"
#include "server/content_loader.h"
#include "server/session.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

constexpr int kRewardBoard = 1;
constexpr size_t kLongestName = 10;
constexpr Rect kSkipRect{530, 5, 85, 85};
constexpr float kSmallestCoin = 0.85f;

bool isContestant(int idx) {
    return idx >= 0 && idx < GameShow::kContestants;
}

} // namespace

void GameShow::start() {
    forced = ActivityBoardFlags::boardType != kRewardBoard;
    ActivityBoardFlags::mIsSayRewardTimeUp = false;
    PuxMain::EntersModule("quizshow");
    PuxMain::mShowPuxName = false;
    display = node().get<SGSDisplay>();
    MusicPlayer::PlayMusicTheme("none");
    mLights.find();
    Init();
    skipVisible = true;
}

void GameShow::onDestroy() {
    Duvazuz::EnableAFKCheck(true);
    ActivityBoardFlags::mIsSayRewardTimeUp = true;
    SoundManager::StopAll();
    PuxMain::mShowPuxName = true;
}

void GameShow::update() {
    // Taken before the state runs, because the check for a tap on the host further down must know
    // how this step began.
    mWasPaused = Common::IsPaused();
    if (state != laststate) {
        // Indexed by the value of State, so the names must keep the order of the enum, one for
        // each state.
        static constexpr const char* kNames[] = {"initscene", "init", "showhost", "start", "play", "stop", "end"};
        Common::Log(std::string("GameShow state = ") + kNames[static_cast<int>(state)]);
        laststate = state;
    }
    switch (state) {
    case State::InitScene:
        SetCamera(kFarShot, 0);
        SetLightShow(1);
        state = State::Init;
        break;
    case State::Init:
        Duvazuz::EnableAFKCheck(false);
        state = State::ShowHost;
        break;
    case State::ShowHost: scheduleIntro(); break;
    case State::Start: startStory(); break;
    case State::Play: quizPlayer->player(); break;
    case State::Stop:
        // Set before the exit is asked for, so that it is asked for once and later updates find
        // nothing to do.
        state = State::End;
        Common::QuitButtonExit(true);
        break;
    case State::End: break;
    }
    if (quizPlayer && !mWasPaused && Common::CheckCollision() == "Host") quizPlayer->hostClicked();
    mLights.UpdateLights();
    continueTurns();
}

// Queues the cues of the opening, timed from now: host at 0.05 s, players at 9.5 s, board at 19 s,
// crowd cropped at 25 s. It does not wait for them: Start follows on the next update.
void GameShow::scheduleIntro() {
    // Late enough for a resumed show to call it off.
    CallbackManager::Add(
        *this, [this] { SetCamera(kHostShot, 3.5f); }, 0.05f);
    CallbackManager::Add(
        *this, [this] { SetCamera(kPlayersShot, 3); }, 9.5f);
    CallbackManager::Add(
        *this, [this] { ShowScreen(); }, 19);
    CallbackManager::Add(
        *this, [this] { CropCrowd(); }, 25);
    state = State::Start;
}

void GameShow::startStory() {
    skipVisible = false;
    const auto story = QuizStory::InitStory(selectedStory);
    if (!story) {
        Common::LogError("There is no quiz story " + std::to_string(selectedStory));
        state = State::Stop;
        return;
    }
    progress_currentkey = QuizSave::keyOf(forced, PuxMain::GetLesson(), selectedStory);
    progress = mSave.ReadProgress(progress_currentkey);
    Common::LogWarning(fmt::format(" progress = {} page {} of story state {}", progress_currentkey, progress.page,
                                   progress.storystate));
    const bool resumes = QuizPlayer::canResume(*story, progress);
    if (resumes) {
        // Drops the queued shots before the camera is chosen, or a later cue would pull it away to
        // the host or the players.
        cutIntroShort(1);
        progress.storystate == SGSProgress::kStory ? ShowReadingCam() : ShowScreen();
    } else {
        // A record that cannot be resumed is emptied, so that its old page and scores do not get
        // into the next save.
        progress = {};
    }
    quizPlayer = std::make_unique<QuizPlayer>(*this, story, resumes ? std::optional(progress) : std::nullopt);
    state = State::Play;
}

void GameShow::cutIntroShort(float cropDelay) {
    cancelTimers();
    CallbackManager::Clear();
    SetLightShow(0);
    // Queued after the clearing, which has also removed the intro's own crop cue at 25 s.
    EventManager::AddTimerEvent(*this, cropDelay, [this] { CropCrowd(); });
}

// Before startStory has made the player, this only cuts the opening short. Afterwards OnSkip goes
// first, and the shot then follows the player's state.
void GameShow::skip() {
    if (quizPlayer) {
        quizPlayer->OnSkip();
        quizPlayer->playstate == SGSProgress::kStory ? ShowReadingCam() : ShowScreen();
    }
    cutIntroShort(2.5f);
}

void GameShow::onGui() {
    if (skipVisible && ui::iconButton(kSkipRect, ui::Icon::Skip)) skip();
    PauseMenu::PauseButton(PauseMenu::kBottomLeft);
    DrawCoinDisplay(PuxMain::mCoinNum, kCoinCorner, board::pulse(MoneyAnim, MoneyAnimTime, kSmallestCoin));
}

void GameShow::onMessage(const Message& message) {
    if (message.name == "QuitButtonPushed") QuitButtonPushed();
}

void GameShow::QuitButtonPushed() {
    Common::Log("GameShow.QuitButtonPushed()");
    AB::UnloadSGSBundle();
    AB::SetAssetBundle(PuxMain::GetLesson());
    ActivityBoardFlags::mIsSayRewardTimeUp = true;
    skipVisible = false;
    state = State::End;
}

std::string GameShow::GetName(int idx) const {
    // Cuts by decoded characters and not by bytes, so a letter of two bytes counts once and is not
    // split.
    return isContestant(idx) ? text::encodeUtf8(text::decodeUtf8(names[idx]).substr(0, kLongestName)) : "";
}

int GameShow::GetPoints(int idx) const {
    return isContestant(idx) ? points[idx] : 0;
}

void GameShow::AddPoints(int idx, int pts) {
    if (isContestant(idx)) points[idx] += pts;
}

void GameShow::payCoins(int coins) {
    PuxMain::AddCoin(coins);
    MoneyAnim = true;
    MoneyAnimTime = Time::now();
}

void GameShow::SaveProgress() {
    // The key is empty until startStory has set it, and WriteProgress adds no record for an empty
    // key.
    mSave.WriteProgress(progress_currentkey, progress);
}

void GameShow::SaveReset() {
    // The blank record has no resume mark, so the story starts from its beginning next time. The
    // progress held in memory is left as it is, and a later SaveProgress would write it back.
    if (!forced) mSave.WriteProgress(progress_currentkey, {});
}

} // namespace blorvy
