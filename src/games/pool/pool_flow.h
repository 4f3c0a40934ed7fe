#pragma once

#include "games/pool/state_queue.h"

#include <functional>
#include <map>
#include <string>

namespace blorvy {

class Coach;
class Pool;
class ScoreBoard;

/// The rules of one kind of game in the pool, as a handler for each of the pool's states. It starts in "init".
///
/// Every flow plays its rounds the same way: it waits in "waitingforcoach" and "waitingforpux", which are handled here,
/// until the pux queues "generate", "rightAnswer" or "wrongAnswer".
class PoolFlow {
public:
    explicit PoolFlow(Pool& owner);
    PoolFlow(const PoolFlow&) = delete;
    virtual ~PoolFlow() = default;

    /// Runs the handler of the current state, if it has one.
    virtual void step();
    virtual void whilePaused() {}
    virtual void onGui() {}

    /// At the tap.
    virtual void answerTapped(bool /*right*/) {}
    // When the jump starts.
    virtual void RightAnswer() {}
    virtual void WrongAnswer() {}
    virtual void GreenButtonClicked() {}
    /// Starts the game again, without its introduction.
    virtual void ResetTargets() {}

    /// A letter as the boards show it: a capital while the capitals are played. Its name is asked for so, so that its
    /// caption writes it as it is shown.
    static std::string asShown(const std::string& letter);

protected:
    /// A later handler replaces an earlier one.
    void on(StateQueue::Name name, std::function<void()> handler) { mHandlers[name] = std::move(handler); }

    static Coach& coach();
    static ScoreBoard& board();
    /// The curriculum's mode.
    static std::string& mode();
    static void setCloud(const std::string& text, const std::string& word);

    Pool& pool;
    StateQueue& State;

private:
    std::map<StateQueue::Name, std::function<void()>> mHandlers;
};

} // namespace blorvy
