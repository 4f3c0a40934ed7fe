/*
 * Keeps lists of delayed calls and cue listeners, while the waiting itself is done by a timer of
 * each owner. The list and the timer's closure share one entry, so cancelling sets a flag that the
 * closure reads when it fires. Entries that are spent, cancelled or without an owner stay listed
 * until the list is next added to, cancelled in, counted or, for cues, dispatched. Timer events
 * and callbacks have separate lists, so clearing one leaves the other alone.
 */
#include "foundation/timers.h"

#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"

#include <algorithm>

namespace blorvy {
namespace {

/// A call waiting on its owner's own timers. Cancelling marks it; the owner's timer then finds nothing to do.
struct Scheduled {
    Handle<Component> owner;
    std::string name;
    std::function<void()> action;
    float delay = 0;
    bool repeat = false, realTime = false, cancelled = false;
    const char* failurePrefix = "";

    bool isLive() const { return !cancelled && owner; }
};
using Entry = std::shared_ptr<Scheduled>;

struct CueListener {
    Handle<Component> owner;
    std::string cue;
    std::function<void(const std::string&)> action;
    bool oneoff = true, cancelled = false;

    bool isLive() const { return !cancelled && owner; }
};
using Listener = std::shared_ptr<CueListener>;

std::vector<Entry> timerEvents, callbacks;
std::vector<Listener> cueListeners;
std::vector<Handle<Component>> broadcastListeners;

// Drops only the list's share of an entry. A closure still held by an owner's timer keeps its own.
template <class T>
void dropDead(std::vector<T>& entries) {
    std::erase_if(entries, [](const T& entry) { return !entry->isLive(); });
}

template <class T, class Test>
void cancel(std::vector<T>& entries, Test test) {
    // The flag has to be set before the entry is dropped, because the waiting closure sees nothing
    // of the list. An earlier cancellation is kept.
    for (const T& entry : entries) entry->cancelled = entry->cancelled || test(*entry);
    dropDead(entries);
}

/// Any failure of the call is logged, and the call counts as made.
void callGuarded(const std::function<void()>& action, const char* failurePrefix) {
    try {
        action();
    } catch (const std::exception& failure) {
        Common::LogError(failurePrefix + std::string(failure.what()));
    } catch (...) {
        Common::LogError(failurePrefix + std::string("an unknown failure"));
    }
}

// The closure holds the entry by shared pointer, so the entry outlives its removal from the list.
// A repeat is armed after the action returns, with the full delay again.
void arm(const Entry& entry) {
    Component* owner = entry->owner.get();
    if (!owner) return;
    auto fire = [entry] {
        // The owner's timer is not withdrawn on cancelling, so it still fires and must stop here.
        if (!entry->isLive()) return;
        callGuarded(entry->action, entry->failurePrefix);
        // A repeating call starts again from 0, unless the call itself cancelled it.
        if (entry->repeat && entry->isLive())
            arm(entry);
        else
            entry->cancelled = true;
    };
    if (entry->realTime)
        owner->afterRealTime(entry->delay, std::move(fire));
    else
        owner->after(entry->delay, std::move(fire));
}

void schedule(std::vector<Entry>& registry, Scheduled scheduled) {
    // Clearing out on each addition keeps spent entries from piling up.
    dropDead(registry);
    registry.push_back(std::make_shared<Scheduled>(std::move(scheduled)));
    arm(registry.back());
}

constexpr auto kAll = [](const auto&) { return true; };

} // namespace

void EventManager::AddTimerEvent(Component& owner, float delay, std::function<void()> action, bool oneoff,
                                 std::string name) {
    schedule(timerEvents, {.owner = owner,
                           .name = std::move(name),
                           .action = std::move(action),
                           .delay = delay,
                           .repeat = !oneoff,
                           .failurePrefix = "Tick "});
}

void EventManager::AddEventListener(Component& owner, std::string cue, std::function<void(const std::string&)> action,
                                    bool oneoff) {
    dropDead(cueListeners);
    cueListeners.push_back(
        std::make_shared<CueListener>(CueListener{owner, std::move(cue), std::move(action), oneoff}));
}

void EventManager::DispatchEvent(std::string event) {
    auto fields = text::split(event, '|');
    // Pads or cuts to a cue and its data: "door" gives empty data, "door|open" gives "open", and a
    // third field is dropped.
    fields.resize(2);
    dropDead(cueListeners);
    for (const Listener& listener : cueListeners) {
        if (listener->cue != fields[0]) continue;
        // Going through the owner's timer keeps the actions out of this loop, so they may add or
        // remove listeners while the list is not being walked.
        listener->owner->after(0, [listener, data = fields[1]] {
            if (!listener->isLive()) return;
            // Marked before the call, so that a second cue already queued, or one dispatched by
            // the action itself, does not reach a one-off listener again.
            if (listener->oneoff) listener->cancelled = true;
            callGuarded([&] { listener->action(data); }, "CheckEvent ");
        });
    }
}

void EventManager::RemoveEventListener(const std::string& name) {
    Common::Log("*** RemoveEventListener: cue = " + name);
    // Timers added without a name carry "", so an empty name cancels all of those.
    cancel(timerEvents, [&](const Scheduled& timer) { return timer.name == name; });
    cancel(cueListeners, [&](const CueListener& listener) { return listener.cue == name; });
}

void EventManager::RemoveTimerEvents() {
    Common::Log("*** RemoveTimerEvents: ");
    cancel(timerEvents, [](const Scheduled& timer) { return timer.delay > 0; });
}

void EventManager::Clear() {
    Common::LogWarning("EventManager.Clear()");
    cancel(timerEvents, kAll);
    // Cues already queued fall with their listeners, as their closures check the same flag.
    cancel(cueListeners, kAll);
}

int EventManager::pending() {
    dropDead(timerEvents);
    dropDead(cueListeners);
    return static_cast<int>(timerEvents.size() + cueListeners.size());
}

void CallbackManager::Add(Component& owner, std::function<void()> action, float seconds, bool repeat) {
    schedule(callbacks, {.owner = owner,
                         .action = std::move(action),
                         .delay = seconds,
                         .repeat = repeat,
                         .failurePrefix = "Callback "});
}

void CallbackManager::AddNonPausable(Component& owner, std::function<void()> action, float seconds) {
    // Such a call counts frames of 0.033 s each, a little slower than the clock.
    const float countedPerSecond = frames::increment(0.033f) / Time::kStep;
    // The delay is divided by the counting rate to turn counted seconds into clock seconds. At a
    // rate of 0.99, for example, 3 s would become about 3.03 s.
    schedule(callbacks, {.owner = owner,
                         .action = std::move(action),
                         .delay = seconds / countedPerSecond,
                         .realTime = true,
                         .failurePrefix = "Callback "});
}

void CallbackManager::Clear() {
    cancel(callbacks, kAll);
}

int CallbackManager::pending() {
    dropDead(callbacks);
    return static_cast<int>(callbacks.size());
}

void Messaging::AddListener(Component& listener) {
    std::erase_if(broadcastListeners, [](const auto& known) { return !known; });
    // Duplicates are kept: a listener added twice hears each message twice, and `RemoveListener`
    // takes out one entry at a time.
    broadcastListeners.emplace_back(listener);
}

void Messaging::RemoveListener(Component& listener) {
    const auto first = std::find(broadcastListeners.begin(), broadcastListeners.end(), Handle(listener));
    if (first != broadcastListeners.end()) broadcastListeners.erase(first);
}

void Messaging::Broadcast(const std::string& message) {
    // The message is copied because delivery comes after this call. The bare pointer relies on the
    // timer being the listener's own, which dies with it.
    for (const auto& handle : broadcastListeners)
        if (Component* listener = handle.get())
            listener->after(0, [listener, message] { listener->onMessage({message, {}}); });
}

} // namespace blorvy
