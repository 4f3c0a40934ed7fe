#pragma once

#include <sys/types.h>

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
    double peakResident = 0, peakProportional = 0;  ///< MB, the largest over its menu and its reading activities
    std::string residentPeakIn, proportionalPeakIn; ///< which of those gave each peak
};

/// Installs the comparison program where it is missing and the system allows that, then measures it. A failure does
/// not end the run: it is said in `unmeasured`.
Comparison installAndMeasureComparison();

/// The processor time, user and system, that the process has used so far, in seconds. Absent once it has ended.
std::optional<double> processorSeconds(pid_t process);

} // namespace blorvy::bench
