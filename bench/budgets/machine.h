#pragma once

#include <string>

/// How busy the computer is while a figure is taken, so that each figure can be read beside it.
namespace blorvy::bench {

/// The cores that the system has online.
int coresOfComputer();

/// The system's load averages over 1, 5 and 15 minutes, as it tells them.
struct Load {
    double one = 0, five = 0, fifteen = 0;
};
Load loadNow();

/// Watches the processor time that the computer's other processes take from its start: all the cores' busy time less
/// what this process and the children it has waited for used. Xvfb, and whatever else runs, count as others.
class Watch {
public:
    Watch();
    /// The cores' worth of processor that others took on average since the start, or since the last `restart`.
    double othersCores() const;
    double seconds() const;
    void restart();

private:
    double mStart = 0, mBusy = 0, mOwn = 0;
};

/// Others taking more than a core beside a figure can slow it: a measure kept to a few cores shares them with others.
constexpr double kBusyCores = 1;

/// "load 3.2 (1 min), others 0.4 cores" and, over `kBusyCores`, "BUSY".
std::string describe(const Load& load, double othersCores);

} // namespace blorvy::bench
