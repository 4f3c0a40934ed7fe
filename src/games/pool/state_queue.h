#pragma once

#include <deque>
#include <string_view>

namespace blorvy {

/// The current state of a machine, and the states that wait behind it. Never empty. Names must be literals.
class StateQueue {
public:
    using Name = std::string_view;

    explicit StateQueue(Name first) : mStates{first} {}

    Name current() const { return mStates.front(); }
    bool is(Name state) const { return current() == state; }
    bool hasQueued() const { return mStates.size() > 1; }
    /// In that state, with nothing behind it.
    bool restsIn(Name state) const { return is(state) && !hasQueued(); }

    /// Replaces the current state; what is queued stays.
    void goTo(Name state) { mStates.front() = state; }
    void queue(Name state) { mStates.push_back(state); }
    /// The same, in place of whatever is queued.
    void queueInstead(Name state) { mStates = {current(), state}; }
    /// Runs before the current state, which resumes when this one pops.
    void interrupt(Name state) { mStates.push_front(state); }
    /// Moves on to the next queued state, if there is one.
    void pop() {
        if (hasQueued()) mStates.pop_front();
    }
    void reset(Name state) { mStates = {state}; }

private:
    std::deque<Name> mStates;
};

} // namespace blorvy
