/*
 * Measures how much of the computer other processes take, by subtracting two running totals: the
 * busy time of all cores and the time this process used. A `Watch` keeps both totals and the clock
 * as they stood at its last restart, and each query reads them afresh, so asking changes nothing.
 */
#include "machine.h"

#include "engine/files.h"
#include "engine/text.h"

#include <fmt/core.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace blorvy::bench {
namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The busy time of all cores together, from the first line of /proc/stat: user, nice, system, irq, softirq and
/// steal (the idle and waiting times left out).
double busySeconds() {
    const std::string stat = files::read("/proc/stat").value_or("");
    const auto lines = text::lines(stat);
    if (lines.empty()) return 0;
    const auto fields = text::split(lines.front(), ' ');
    double ticks = 0;
    int column = 0;
    for (const std::string& field : fields) {
        // The line's label is followed by two spaces, which split into an empty field; skipping
        // both makes user time column 1, idle 4 and iowait 5. Guest times, from column 9, are
        // already counted in user and nice.
        if (field.empty() || field == "cpu") continue;
        ++column;
        if (column != 4 && column != 5 && column <= 8) ticks += std::atof(field.c_str());
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ownSeconds() {
    const auto seconds = [](timeval time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage used{};
        getrusage(who, &used);
        total += seconds(used.ru_utime) + seconds(used.ru_stime);
    }
    return total;
}

} // namespace

int coresOfComputer() {
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

Load loadNow() {
    Load load;
    const std::string text = files::read("/proc/loadavg").value_or("");
    // A partial parse gives all zeros, not a mix.
    if (std::sscanf(text.c_str(), "%lf %lf %lf", &load.one, &load.five, &load.fifteen) != 3) return {};
    return load;
}

Watch::Watch() {
    restart();
}

void Watch::restart() {
    mStart = wallSeconds();
    mBusy = busySeconds();
    mOwn = ownSeconds();
}

double Watch::seconds() const {
    return wallSeconds() - mStart;
}

double Watch::othersCores() const {
    const double span = seconds();
    if (span <= 0) return 0;
    // 30 s busy less 10 s of our own over 10 s gives 2 cores. A child's whole time arrives only
    // once it is waited for, so the difference can fall below zero.
    return std::max(0.0, (busySeconds() - mBusy) - (ownSeconds() - mOwn)) / span;
}

std::string describe(const Load& load, double othersCores) {
    // The unrounded value is compared, so 1.04 is marked BUSY though it prints as 1.0.
    return fmt::format("{}load {:.1f} (1 min), others {:.1f} cores", othersCores > kBusyCores ? "BUSY " : "", load.one,
                       othersCores);
}

} // namespace blorvy::bench
