#pragma once

#include "engine/node.h"

#include <memory>
#include <string>

namespace blorvy {

namespace board {
struct Parts;
}

/// The board across the top of a game: progress strip, picture, text and clock, with the coin counter, the cloud (help)
/// and the repeat button around it. It also joins the sounds of a word in a bubble ("welding") and celebrates a won
/// item. Make one with `addGameHud` (hud.h). Its mode is the curriculum's. Its buttons are named "coins", "cloud",
/// "repeat" and "skip".
///
/// It sends the main camera's node "OnQuestManagerEvent" with "helpclick", "cloudclick" or "bubbleend", sends the node
/// "!PoolManager" "CloudClicked", and broadcasts "OnWeldingStart" and "OnWeldingEnd" through `Messaging`.
class ScoreBoard final : public Component {
public:
    using Text = const std::string&;

    static inline Handle<ScoreBoard> The;
    // These four return to their first values when the scene ends.
    static inline bool onlyWelding = false;          ///< only the bubble is drawn, and `GoFurther` paces it
    static inline bool BubInCenter = false;          ///< with `onlyWelding`: the bubble is mid-screen, not at the top
    static inline bool sendCameraWeldingEnd = false; ///< the main camera's node also gets "OnWeldingEndCamera"
    static inline int textIndex = 0;                 ///< as last given to `SetTextIndex`

    /// What the cloud explains, and the word that it is part of. With both empty neither button is shown.
    std::string CloudText, CloudWord;
    bool enabledCloud = true, enabledRepeat = true;
    bool needRepeat = false;      ///< set when the cloud starts its help; the game repeats its prompt and clears it
    bool InGameScoreBoard = true; ///< false hides the repeat button
    bool AutoHide = false;        ///< the board slides away while nothing on it changes
    float ScoreBoardScale = 1;    ///< the board's width as a share of the screen's shorter side; read when it starts

    float CountdownTimer = 0, MaxCountdownTimer = 150;
    int CountDownControl = 0; ///< below 0 the clock stands still
    bool MoneyAnim = false;   ///< the coin is pulsing, for 3 s
    bool ClockAnim = false;
    float MoneyAnimTime = 0, ClockAnimTime = 0;
    std::string Score;
    int canGoFurtherCount = 0; ///< set it to 5 after starting a welding to let it run through with `onlyWelding`

    ScoreBoard();
    ~ScoreBoard() override;

    // Text and picture. The times are those of `Fade`; a negative `sustain` holds until the next text.

    /// Replaces the text. Word building starts with every letter hidden, rhyme with the first sound hidden.
    void SetText(Text text, float fadeIn, float sustain, float fadeOut);
    void SetText(Text text, Text mode, float fadeIn, float sustain, float fadeOut);
    /// Shows the letters of the first `index` sounds.
    void SetTextIndex(int index);
    void FadeText();
    /// The word's picture; "" removes it.
    void SetImage(Text name, float fadeIn, float sustain, float fadeOut);
    /// Where the text stands on the screen.
    Rect GetTextRect() const;
    Rect ScoreBoardRect() const;
    /// From fractions of the board to the screen.
    Rect CalcScoreBoardRect(Rect fractions) const;
    /// From the screen to fractions of it, y down.
    static Rect ScoreBoardRectToScreenRect(Rect rect);
    void Unhide();

    // The progress strip.

    /// Adds the item or updates its bar; the curriculum does this after each answer.
    void SetProgress(Text item, Text mode);
    /// Refills the strip with the targets of the game that is starting.
    void ClearProgress();
    /// The gauge that takes the strip's place in a test.
    void SetAssessmentScore(float right, float wrong, float maxGoals);
    void ResetAssessmentProgress();
    void StartAssessmentProgressDemo();
    void EndAssessmentProgressDemo();

    // The clock. It stands still in a pause, a warm-up, a welding, the paint overlay, a won item, and under the play
    // button. The coach calls out 10, 5 and 0 seconds.

    /// From 2:30.
    void Countdown();
    void Countdown(float timer);
    /// Only makes `IsTimeout` false: the clock ticks on.
    void ResetCountdown();
    bool IsTimeout() const { return CountdownInProgress && CountdownTimer <= 0; }
    /// Sets `CountDownControl`, if there is a board.
    static void SetTickingEnabled(bool enabled);
    void FlashCountDown(float timer = 10);
    void CancelFlashCountDown();
    void ShowClockStart();
    void ShowClockStop();

    // Rewards.

    void SetScore(int score);
    /// The item flies from the strip to the middle, is announced, bursts and earns a coin. Clears the round engine's
    /// `mManagerEventPlay` at its end.
    void StartWonALetter(Text item);
    bool IsWonALetter() const;

    // Welding. It begins once the coach is silent; its end clears `mManagerEventPlay`.

    /// The text itself leaves the board and comes back.
    void StartWelding();
    /// A copy with all its letters. Refused, after "OnWeldingStart" and with no end to follow, without a text or while
    /// `IAFlags::IsWorking`.
    void StartScaffoldingWelding(bool cloudInitiated = false, bool enableSkip = true);
    bool IsWelding() const;
    /// Removes every text, and sends nothing.
    void SkipWelding();
    /// With `onlyWelding` the bubble waits for this after its last sound, and again after the slow word.
    void GoFurther();
    /// Broadcasts "OnWeldingEnd".
    void OnTeachingEnd();
    /// Starts the scene's paint and pump overlay, as the cloud does.
    void ShowPaintAndPump(Text mode, Text target, int ppmode);

    void onCreate() override;
    void start() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;
    int order() const override { return -10; }

private:
    void drawBoard();
    void drawCoins();
    void drawRepeatButton();
    void drawCloud();
    bool startCloudHelp();
    void weldForCloud();
    bool mayTick() const;

    bool CountdownInProgress = false;
    std::unique_ptr<board::Parts> mParts;
};

} // namespace blorvy
