#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The helpers of `Common` that need no scene. "foundation/common.h" has these and the rest.
namespace blorvy::Common {

/// The design space is the logical screen, so both factors are 1: leave them out of new layouts.
inline constexpr float gMulw = 1, gMulh = 1;
constexpr float xmul() {
    return gMulw;
}
constexpr float ymul() {
    return gMulh;
}
constexpr float GetX(float x) {
    return x * gMulw;
}
constexpr float GetY(float y) {
    return y * gMulh;
}

inline int logEnabled = 1;                ///< warnings and errors are written only while it is 1
inline bool internetCheckResult = true;   ///< the outcome of the last contact with the server
inline std::string serverAddress;         ///< of the account server, whose host the device must be able to reach
inline bool noResponseFromServer = false; ///< the last request failed, timed out or came back empty
inline bool gStartWait = true;            ///< the session has just sent the learner to the start screen
inline bool showFadeScreen = true;        ///< false while the home scene runs

/// Time-stamped log lines. The first two are quiet unless the log is verbose. `LogError` is for defects and damaged
/// data alone: it reaches the user's terminal and fails the simulated child.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
/// The stamp of a log line: "13:45:30.12".
std::string logTime(int hour, int minute, int second, int millisecond);

/// Opens `scene` by way of the loader, or the start screen when a school sign-on is waiting.
void ChangeScene(const std::string& scene);
/// Leaves a game for the award, the next lesson, the next mode or the activity board, as progress demands. With
/// `sendMessage` the main camera's object first hears "QuitButtonPushed".
void QuitButtonExit(bool sendMessage);

bool IsPaused();
/// Stops or resumes game time, and with it the lesson page, the shared effect, the coach and the music.
void togglePause();
/// Whether the pause menu's play button is being shown in a game.
bool IsInGamePlayButton();

/// The last contact with the server succeeded and the device can still reach the server's host.
bool InternetAvailable();
std::string GetUID();
/// The readable name of a known tablet model; any other identifier as it is.
std::string GetDeviceString(std::string_view identifier);

std::string EncodeBase64(std::string_view text);
/// None for malformed input.
std::optional<std::string> DecodeBase64(std::string_view text);
/// Digits alone; also true for "".
bool IsNumeric(std::string_view text);
/// 0, and a line in the log, for anything but a 32-bit decimal number.
int TryParseInt(std::string_view text);
/// Turns a blank into a line break once more than `max` characters have gone by.
std::string BreakLine(std::string_view line, int max);
/// Whether the text starts with a vowel.
bool IsWovel(std::string_view text);
bool ItIsAName(const std::string& word);
/// Whether someone in a story has this name.
bool IsProperName(const std::string& name);
/// The first place of `value` at or after `from`, or -1.
int indexOfi(std::span<const int> values, int value, int from = 0);
/// From 0 to below `range`.
int rnd(int range);

} // namespace blorvy::Common
