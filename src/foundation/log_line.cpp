/*
 * Puts the local time in front of a message and passes it on. `Log` writes whatever `logEnabled`
 * is, while warnings and errors need it to be 1; errors go to the engine's log instead of the
 * native connection.
 */
#include "foundation/basics.h"

#include "engine/log.h"
#include "foundation/native_bridge.h"

#include <chrono>
#include <ctime>

namespace blorvy::Common {
namespace {

std::string stamped(std::string_view text) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return fmt::format("<color=grey>{}</color>: {}", logTime(local.tm_hour, local.tm_min, local.tm_sec, millisecond),
                       text);
}

} // namespace

std::string logTime(int hour, int minute, int second, int millisecond) {
    // Trailing zeros are cut, but the loop stops at the point, so the seconds keep theirs:
    // 10:20:30.500 becomes 10:20:30.5, and 10:20:30.000 becomes 10:20:30.
    std::string time = fmt::format("{:02}:{:02}:{:02}.{:03}", hour, minute, second, millisecond);
    while (time.back() == '0') time.pop_back();
    if (time.back() == '.') time.pop_back();
    return time;
}

void Log(std::string_view text) {
    NCC::NativeCodeConnection::Log(stamped(text));
}

void LogWarning(std::string_view text) {
    if (logEnabled == 1) Log(text);
}

void LogError(std::string_view text) {
    if (logEnabled == 1) log::write(log::Level::Error, stamped(text));
}

} // namespace blorvy::Common
