#pragma once

#include "engine/component.h"
#include "flow/hook.h"
#include "profile/qz_event.h"

#include <cstdint>
#include <string>

namespace blorvy {

/// The child's link to the account server. Lives across scenes; runs the request queue, the save clock, the idle check
/// and the back key. This is its face to the scenes; the start screen's is in "server/sign_in.h".
/// Nothing here blocks, and all of it may be called with nobody signed in and no session created, as in a test.
class Duvazuz final : public Component {
public:
    using Text = const std::string&;

    static inline Handle<Duvazuz> The;
    /// Makes the one session, with all its state as new. `app` calls it before the first scene.
    static void create();

    static inline bool loginOK = false;           ///< a learner is signed in and playing
    static inline bool isOnline = false;          ///< against the server, not from the offline copy
    static constexpr bool offlineMode = false;    ///< there is no play without an account
    static inline bool logoutReqListWait = false; ///< a logout waits for the queue to drain
    static inline bool cleverLoginUsed = false;   ///< signed in through the school service
    static inline std::string email;              ///< as typed, with any demo mark
    static inline std::string lastError;          ///< for the start screen

    /// The local wall clock, in whole seconds since 1970.
    static std::int64_t GetNewTimeStamp();
    /// Whether a sign-in reply has been accepted.
    static bool hasToken();

    // Saving

    /// Saves the profile 3 s after the last such call.
    static void SaveAsset();
    /// Saves it now, if it changed, and sends the stored events.
    static void SaveAssetNow();

    // Learning events

    /// Stores an event for the next batch. `QZevent` lists the types and their texts.
    static void SendReport(int type, Text arg = "", Text arg2 = "", Text arg3 = "", Text arg4 = "");
    /// Reports a "movie_" scene as watched or skipped. Call it as that scene ends.
    static void OnExitScene();
    /// The server's names for where the learner is: "LEVEL_3", "LESSON_12", "LESSON_12_MODE_B2", "MODULE_9".
    static std::string GetLevelID();
    static std::string GetLessonID();
    static std::string GetModeID();
    static std::string GetModeID(Text mode);
    static std::string GetModeID(Text mode, int bookHalf);
    static std::string GetContentID(Text content);
    static std::string GetModuleID();
    static std::string GetModuleID(Text module);

    // Moving on

    /// Sets up the next lesson and opens "movie_lesson_intro"; after lesson 69 it signs out.
    static void ChangeLessonLearned();
    /// Takes the lesson that the placement found and opens the activity board.
    static void ChangeLessonAfterAssessment();
    /// Saves the present scene as the one to resume at the next sign-in.
    static void SetCurAnimScene();

    // Signing out

    /// Saves, lets the queue drain, then opens the start screen: at the sign-in form, or else at the learner choice.
    static void SendNormalLogOut(bool backToLoginScreen);
    static void ForceLogOut() { SendNormalLogOut(true); }
    /// Ends the session at once, unsaved, a waiting logout included, and shows the message on the start screen.
    static void SendLogOutWithError(Text message);
    /// Tells the server that a school session ends.
    static void SendCleverLogoutEvent();
    /// Opens "StartScreen" through the loader, with the menu music.
    static void LoadStartScene();
    /// Drops every waiting request.
    static void ClearEvents();

    // The idle check: a pause after 300 s without a touch, a logout after 600 s

    /// Off for long passive content; turning it on restarts the count.
    static void EnableAFKCheck(bool enable);
    static void ResetAFKTime();

    // Recordings. A name is "<learner id>_lesson<level>_q<page>".

    /// Stores a WAV file, encrypted, under the data folder's "recording/". False when that fails.
    static bool storeRecording(Text name, Text wav);
    /// The WAV file again; "" when there is none.
    static std::string loadRecording(Text name);
    /// Lists a stored recording for upload, and says whether it is listed: one that is not is deleted at the next
    /// sign-in.
    static bool UploadFile(Text name);

    /// Takes the platform's "OnConnectionLost" and "didReceiveMemoryWarningDelegate".
    void onMessage(const Message& message) override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    int order() const override { return -100; }

private:
    void runTimers();
    void measureFrameRate();

    double mSincePump = 0, mFramesSince = 0;
    int mFrames = 0;
    std::int64_t mGoneInactiveTime = -1;
};

/// What the session asks of the layers above it.
struct SessionHooks {
    using Text = const std::string&;

    static inline Hook<void(Text theme)> playMusicTheme; ///< `MusicPlayer::PlayMusicTheme`
    static inline Hook<void(Text path)> playSound;       ///< `SoundManager::Play`
    static inline Hook<void()> endLogoutProcessing;      ///< clears `PauseMenu::logoutProcessing`
    static inline Hook<void(bool pause)> stopRecording;  ///< `RecordingMain::StopRecording`
    static inline Hook<void(Text json)> remediationList; ///< `Remediation::OnRemediationList`
    static inline Hook<void()> loadSceneOnLogin;         ///< `Login::LoadSceneOnLogin`
};

} // namespace blorvy
