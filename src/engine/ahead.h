#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

/// Work done on a thread of its own before a step needs it, as reading and decoding a picture or a model, so that the
/// step that needs it only takes what is made. The work must touch nothing that the main thread changes.
namespace blorvy::ahead {

/// One piece of work; its result is kept by whoever gave it.
struct Task {
    enum class State { Waiting, Running, Done };
    State state = State::Waiting;
    std::function<void()> work;
};

/// Queued after what was given before; with `held`, only from the next `startHeld`. A task that nothing holds any more
/// when its turn comes is left undone.
void give(const std::shared_ptr<Task>& task, bool held = false);
/// Queued before all that waits, and begun now where the thread is free, as for a picture that the frame being drawn
/// is about to show: what is hurried last is begun first.
void hurry(const std::shared_ptr<Task>& task);
/// Queues the tasks held, as once a frame is drawn: what it drew was worked out as it was needed, by the step itself,
/// which waits for no thread, and what it did not is done while the next frames are drawn.
void startHeld();
/// Done on this thread if its turn has not come, else waited for.
void finish(Task& task);
/// Left undone if its turn has not come, which it tells; else waited for.
bool dropIfWaiting(Task& task);
/// Whether the thread has nothing to do but what is held, as a test waits for.
bool isIdle();
/// Ends the thread once it has done the task under way, as the engine shuts down, so that nothing is read while the
/// program ends. What waits is left for those who take it to work out; a task given later starts the thread again.
void stop();

} // namespace blorvy::ahead

namespace blorvy {

/// A result made ahead. `take` gives it once, working it out here if the thread has not begun, and throws what the
/// work threw.
template <class T>
class Later {
public:
    explicit Later(std::function<T()> work, bool held = false) : mState(std::make_shared<State>()) {
        mState->work = [state = mState.get(), work = std::move(work)]() mutable {
            try {
                state->value.emplace(work());
            } catch (...) {
                state->failure = std::current_exception();
            }
            // What it held goes now, before the result can be used: the thread lets go of the task a little later.
            work = nullptr;
        };
        ahead::give(mState, held);
    }

    T take() {
        ahead::finish(*mState);
        if (mState->failure) std::rethrow_exception(mState->failure);
        if (!mState->value) throw std::logic_error("A result made ahead is taken once.");
        return std::move(*mState->value);
    }

    /// Begun before all that waits, where it is still waiting.
    void hurry() { ahead::hurry(mState); }

    /// The same where the thread has begun it; else nothing, and it is left undone, for the caller to do its own way.
    std::optional<T> takeIfBegun() {
        if (ahead::dropIfWaiting(*mState)) return std::nullopt;
        return take();
    }

private:
    struct State : ahead::Task {
        std::optional<T> value;
        std::exception_ptr failure;
    };
    std::shared_ptr<State> mState;
};

} // namespace blorvy
