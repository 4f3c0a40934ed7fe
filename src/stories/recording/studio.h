#pragma once

#include "engine/node.h"
#include "flow/flags.h"
#include "stories/recording/mic_recorder.h"
#include "stories/story_script.h"

#include <optional>

namespace blorvy {

/// The recording studio: after a check of the microphone the child reads lines of the story, hears each take and keeps
/// it or tries again. Kept takes are encrypted and uploaded. It sits on the main camera's node.
class RecordingMain final : public Component, public RecordingFlags {
public:
    static constexpr float TIME_RECORD_MAX = 15, TIME_RECORD_NAME = 5;

    static inline Handle<RecordingMain> instance;
    /// True: the game is being paused or hidden, which drops a running take. False: the window is back, and the studio
    /// starts again with its check.
    static void StopRecording(bool pausestate);
    /// Drops a running take of a line, which is then offered again.
    void ForceStopRecording();
    /// The unlit sign that hangs there between takes.
    void ShowBoard(bool show) { showBoard = show; }

    void onCreate() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;
    void onDestroy() override;

    enum class State {
        Opening,     ///< the coach explains the meter
        ClickRecord, ///< the check waits for its start button
        SayYourName,
        Listen,
        DidYouHear,
        Demonstration,
        WaitForRec,
        Recording,
        Playback,
        WantToSave,
        WeCouldNot,
        Interrupted, ///< by a pause during a take
        NoMicrophone,
        Finished,
        Leaving,
        Left
    };
    enum class Control { None, Record, Stop, Yes, No };

private:
    // The lines (studio.cpp)
    void enter(State next);
    void coachSay(const std::string& clip, const std::string& folder = "sfx/coach/");
    void sayOneOf(const std::string& before, int count, const std::string& after,
                  const std::string& folder = "sfx/coach/");
    bool isShutup() const;
    bool isLastLine() const { return currentPage + 1 >= mLineCount; }
    void initNextPage();
    void promptWhenIdle(float seconds);
    void startTake(State during, float seconds);
    void watchTake(float limit);
    void endTake();
    void playTake();
    void takeFailed();
    void microphoneFailed();
    void keepTake();
    void rejectTake();
    void help();
    void OnTextTapped(const std::string& word);
    void interrupt();
    void resume();

    // The check and the demonstration (studio_check.cpp)
    void open();
    void startCheck();
    void closeMicCheckPanel();
    void demonstrate();
    void OnSkip();
    void flashButton(Control control, int times, float seconds);

    // The screen (studio_screen.cpp)
    void moveSet();
    bool isLit(Control control) const;
    void drawSigns() const;
    void drawLine();
    void drawButtons();
    void DrawMicCheckDialog();
    std::optional<bool> askYesOrNo(std::string_view question) const;

    StoryScript storyScript;
    std::string wordPath, mLine;
    int mLineCount = 3, currentPage = 0;
    Handle<Node> player, mMicrophones[2];

    State state = State::Opening;
    State lastState = State::Opening; ///< as last logged
    float mStateTime = 0, mSilence = 0;
    bool afterPause = false, introplay = true;
    std::unique_ptr<MicRecorder> recorder;
    bool mIsNameTake = false, mIsPlayingBack = false;
    int mMicrophoneFailures = 0; ///< in a row
    /// A take could not be stored: should the next fail as well, the child goes on without storing.
    bool mCannotStore = false;
    std::optional<int> mFirstNotStored; ///< the line of this visit's first take that the child went on without
    float peakPower = 0;
    bool showBoard = true;

    bool mShowsSavePanel = false; ///< in the demonstration
    struct Flash {
        Control control = Control::None;
        float period = 1, left = 0;
    } mFlash;
};

} // namespace blorvy
