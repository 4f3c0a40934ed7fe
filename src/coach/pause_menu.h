#pragma once

namespace blorvy {

/// The pause button and the board behind it (resume, quit, log out), and the big play and quit buttons that games show
/// before and after a round. Call these from `onGui`, or let `addGameHud` draw the pause button. The buttons are named
/// "pause", "play", "quit", "logout", "yes" and "no". The state returns to these values when the scene ends.
struct PauseMenu {
    static constexpr int kTopRight = 0, kBottomRight = 1, kBottomLeft = 2, kBottomLeftRaised = 3;

    static inline int mPausePos = kTopRight;
    static inline int mPlayPos = 0, mQuitPos = 0; ///< 1 while a game draws that button as its own
    static inline bool pushed = false;            ///< the press has been acted on
    static inline bool mClickPlay = false;        ///< the game's play button blinks
    static inline float mPlayButtonTimer = 0;     ///< not 0 while the game's play button waits
    static inline bool mExitPushed = false;       ///< a quit waits for the coach and the shared effect to end
    static inline bool mExitAssessment = false;   ///< a quit is leaving the placement test
    static inline bool askLogout = false, logoutProcessing = false;

    /// The button in corner `mPausePos` and, while the game is paused, the board, which takes every touch.
    static void PauseButton();
    static void PauseButton(int corner);
    /// True on the step of a press.
    static bool PlayButton();
    /// Sends the main camera's node "QuitButtonPushed", perhaps twice, and leaves the scene as the course demands. True
    /// on the step in which it does.
    static bool QuitButton();
    /// The same two as a game's own: in the middle of the screen, hidden during a pause. Play blinks and reminds the
    /// child.
    static bool gamePlayButton();
    static bool gameQuitButton();
    static bool LogoutButton();
    /// For a scene that wants one; it only clicks, and tells of the press.
    static bool MusicButton();
    /// Dims the whole screen.
    static void DrawBackGround();
    /// The play button no longer holds the clock.
    static void Reset() { mPlayButtonTimer = 0; }
};

} // namespace blorvy
