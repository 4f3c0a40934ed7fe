#pragma once

#include <chrono>
#include <optional>

namespace blorvy::wire {

/// Tells a queue that stays long, as one that more come to than can be served, from one that a burst or a slow moment
/// made long for a while. A newcomer is turned away only while the oldest waiting has waited longer than `target` and
/// every one that left the queue for `interval` had too: before then, those that wait are served soon after all, and
/// one told to come back would wait seconds for what takes some milliseconds more. One that left after `target` or
/// sooner ends it. Not thread-safe: it is kept under the queue's own lock.
class StandingWait {
public:
    using Clock = std::chrono::steady_clock;

    StandingWait(Clock::duration target, Clock::duration interval) : target(target), interval(interval) {}

    /// One leaves the queue, to be served, after `waited`.
    void left(Clock::duration waited, Clock::time_point now) {
        if (waited <= target)
            since.reset();
        else
            noteAbove(now - (waited - target));
    }

    /// Whether a newcomer is to be told to come back while the oldest waiting has waited `oldest` (nothing for none).
    bool turnsAway(Clock::duration oldest, Clock::time_point now) {
        if (oldest <= target) return false;
        noteAbove(now - (oldest - target)); // as long ago as it went past the target
        return now - *since >= interval;
    }

private:
    void noteAbove(Clock::time_point crossed) {
        if (!since || crossed < *since) since = crossed;
    }

    Clock::duration target, interval;
    /// Since when all that waited have waited longer than the target.
    std::optional<Clock::time_point> since;
};

} // namespace blorvy::wire
