#include "engine/clock.h"
#include "server/session.h"
#include "support/engine_fixture.h"

#include <dlfcn.h>

#include <cstdlib>
#include <ctime>
#include <set>

namespace {
int gLocalTimesAsked = 0;

std::tm* realLocalTime(const std::time_t* time, std::tm* fields) {
    using LocalTime = std::tm* (*)(const std::time_t*, std::tm*);
    static const auto localTime = reinterpret_cast<LocalTime>(dlsym(RTLD_NEXT, "localtime_r"));
    return localTime(time, fields);
}
} // namespace

// Counts how often local time is worked out. Defined here, this is called in place of the library's.
extern "C" std::tm* localtime_r(const std::time_t* time, std::tm* fields) {
    ++gLocalTimesAsked;
    return realLocalTime(time, fields);
}

namespace blorvy {
namespace {

using LocalTime = test::EngineTest;

TEST_F(LocalTime, TheTimeStampIsLocalTimeAcrossTheChangesOfSummerTimeAndWorkedOutOnceAMinute) {
    const char* zone = std::getenv("TZ");
    const std::string zoneBefore = zone ? zone : "";
    // Central Europe: summer time from the last Sunday of March at 01:00 UTC to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    double now = 0;
    Time::setWallClock([&] { return now; });

    for (const std::time_t change : {std::time_t{1774746000}, std::time_t{1792890000}}) { // 2026-03-29, 2026-10-25
        std::set<std::time_t> minutes;
        gLocalTimesAsked = 0;
        for (std::time_t utc = change - 600; utc <= change + 600; utc += 7) {
            now = static_cast<double>(utc) + 0.25;
            std::tm local{};
            realLocalTime(&utc, &local);
            EXPECT_EQ(Duvazuz::GetNewTimeStamp(), utc + local.tm_gmtoff) << utc - change << " s from the change";
            EXPECT_EQ(Duvazuz::GetNewTimeStamp(), utc + local.tm_gmtoff);
            minutes.insert(utc / 60);
        }
        EXPECT_EQ(gLocalTimesAsked, std::ssize(minutes)) << change;
    }

    Time::setWallClock({});
    zone ? setenv("TZ", zoneBefore.c_str(), 1) : unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace blorvy
