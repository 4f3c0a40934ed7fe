#pragma once

#include "coach/coach.h"
#include "coach/pause_menu.h"
#include "coach/score_board.h"

/// Setting up the voice and the display over a scene.
namespace blorvy {

/// Draws the pause button, and the pause board while the game is paused, so that its scene need not call
/// `PauseMenu::PauseButton`. Clear `enabled` to hide it.
class PauseOverlay final : public Component {
public:
    int corner = PauseMenu::kBottomLeft;

    void onCreate() override { guiDepth = 1; }
    void update() override;
    void onGui() override;
};

struct GameHudOptions {
    Node* coachFigure = nullptr; ///< without one the coach is only a voice
    bool scoreBoard = true;
    bool pauseMenu = true;
    int pauseCorner = PauseMenu::kBottomLeft;
};

struct GameHud {
    Handle<Coach> coach;
    Handle<ScoreBoard> board;
    Handle<PauseOverlay> pause;
};

/// Gives the scene its coach, score board and pause menu. `Coach::The` and `ScoreBoard::The` can be used at once.
///
///     addGameHud({.coachFigure = &Figure::spawn(Cast::Coach, place).node()});
///     addGameHud({.scoreBoard = false, .pauseCorner = PauseMenu::kTopRight});
GameHud addGameHud(const GameHudOptions& options = {});

/// Only the coach: on the figure, or on a new node "coach".
Coach& addCoach(Node* figure = nullptr);

/// Once, when the program starts: makes the subtitles, the music player and the lesson display, which outlive every
/// scene, and connects the calls that lower layers make to the coach, the board, the music and the pause menu.
void startCoachServices();

} // namespace blorvy
