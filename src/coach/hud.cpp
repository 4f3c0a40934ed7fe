/*
 * Joins the voice and the display to the rest of the program at two moments. `startCoachServices`
 * runs at program start, fills the hooks through which lower layers reach these classes, and puts
 * the lasting components on one node. `addGameHud` runs for a scene and makes the parts its
 * options ask for. Since those parts come and go with scenes, the hooks look up `The` at the time
 * of each call.
 */
#include "coach/hud.h"

#include "coach/lesson_mode_display.h"
#include "coach/music_player.h"
#include "coach/sfx_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "coach/voice_paths.h"
#include "engine/scene.h"
#include "flow/calls.h"
#include "foundation/basics.h"
#include "foundation/triggers.h"
#include "profile/learner_hooks.h"
#include "server/session.h"

namespace blorvy {
namespace {

using Text = const std::string&;

void connectCalls() {
    calls::showSubtitle.connect(Subtitle::SetText);
    calls::toggleMusicPause.connect(MusicPlayer::PauseMusic);
    calls::toggleCoachPause.connect([] {
        if (Coach::The) Coach::The->TogglePause();
    });
    // The timer doubles as the sign of a visible button: `PauseMenu` adds to it while it draws the
    // game's play button and zeroes it on a press.
    calls::isPlayButtonShown.connect([] { return PauseMenu::mPlayButtonTimer != 0; });
    calls::isWelding.connect([] { return ScoreBoard::The && ScoreBoard::The->IsWelding(); });
    Common::addNamedSoundPlayer.connect([](Node& movie) {
        // The same node may be announced again, and must not get a second player.
        if (!movie.get<playSfxMC>()) movie.add<playSfxMC>();
    });

    LearnerHooks::showProgress.connect([](Text item, Text mode) {
        if (ScoreBoard::The) ScoreBoard::The->SetProgress(item, mode);
    });

    SessionHooks::playMusicTheme.connect(MusicPlayer::PlayMusicTheme);
    SessionHooks::playSound.connect([](Text path) { SoundManager::Play(path); });
    SessionHooks::endLogoutProcessing.connect([] { PauseMenu::logoutProcessing = false; });
}

} // namespace

void PauseOverlay::update() {
    // The board comes in front of the scene's own buttons; the pause button stays behind its dialogs.
    guiDepth = Common::IsPaused() ? -2 : 1;
}

void PauseOverlay::onGui() {
    PauseMenu::PauseButton(corner);
}

Coach& addCoach(Node* figure) {
    return (figure ? *figure : scene::create("coach")).add<Coach>();
}

GameHud addGameHud(const GameHudOptions& options) {
    // Handles for parts that the options decline stay empty.
    GameHud hud;
    hud.coach = addCoach(options.coachFigure);
    if (options.scoreBoard) hud.board = scene::spawn<ScoreBoard>();
    if (options.pauseMenu) {
        hud.pause = scene::spawn<PauseOverlay>();
        hud.pause->corner = options.pauseCorner;
    }
    return hud;
}

void startCoachServices() {
    connectCalls();
    voice::readLinesAhead();
    // `MusicPlayer::onCreate` sets `The`, so a repeated call connects the hooks again but makes no
    // second set of services.
    if (MusicPlayer::The) return;
    Node& services = scene::create("JukeBox");
    // Without this the music and subtitles would end with the scene that was open at the start.
    services.keepAcrossScenes();
    services.add<MusicPlayer>();
    services.add<Subtitle>();
    services.add<LessonModeDisplay>();
}

} // namespace blorvy
