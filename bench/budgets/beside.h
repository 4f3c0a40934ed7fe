#pragma once

#include <optional>
#include <string>

/// The comparison program, measured in the same run as the game and by the same rules, so that the game's budgets can
/// be given as shares of its figures on this computer.
namespace blorvy::bench {

/// Its figures on this computer, or why there are none.
struct Comparison {
    std::string unmeasured;  ///< why it was not measured; empty where it was
    double firstPicture = 0; ///< seconds from its start until its window shows a scene, the middle one of five starts
    double stillMenu = 0;    ///< its share of one core over 10 s on its still menu, in percent
    double peakResident = 0, peakProportional = 0;  ///< MB, the largest over its menu and all its activities
    std::string residentPeakIn, proportionalPeakIn; ///< which of those gave each peak
    int activitiesRead = 0, activitiesEnded = 0;    ///< its menu among them; those that ended before they were read
    /// The same over its reading activities alone, the game's like.
    double readingResident = 0, readingProportional = 0;
    std::string readingResidentIn, readingProportionalIn;
    int readingRead = 0;
    std::string screen; ///< the size of the screen that it fills, the game's window's
};

/// Installs what tools/packages-bench.txt lists, where it is missing and the system allows that. Says whether it could.
bool installBenchPackages();

/// Installs the comparison program where it is missing and the system allows that, then measures its start and its
/// still menu, full screen on a screen of its own as large as the game's window. A failure does not end the run: it is
/// said in `unmeasured`.
Comparison installAndMeasureComparison();

/// Measures its peak over all its activities. That keeps the computer busy for minutes, and leaves it unsettled for a
/// while after, so it comes after all that is timed. A failure is said in `unmeasured`.
void measureComparisonPeak(Comparison& theirs);

/// Its processor time while a child plays its reading activities through real input, on a screen of its own as large
/// as the game's window and through a sound server of its own, one activity after another for an equal share of
/// `seconds`, each started on its own in a folder where it has started once: user and system time of it and all that it
/// started, and of its screen's and its sound's servers, from `kSettleSeconds` after each start to that activity's end.
struct ComparisonPlay {
    std::string unmeasured; ///< why it was not measured; empty where it was
    double processor = 0;   ///< seconds, of it and all it started
    double display = 0;     ///< seconds, of its screen's server
    double sound = 0;       ///< seconds, of its sound server
    double seconds = 0;     ///< of the clock, over which they were read
    int actions = 0;        ///< the child's clicks, drags and keys
    std::string activities; ///< those played, in order, with what the child did in each
};
constexpr double kSettleSeconds = 10;
ComparisonPlay measureComparisonPlay(double seconds);

} // namespace blorvy::bench
