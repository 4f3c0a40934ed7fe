#include "foundation/timers.h"

#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"

#include <algorithm>
#include <deque>

namespace blorvy {
namespace {

/// Steps do not add up exactly; without this a whole number of them could fall just short of a delay.
constexpr double kSlack = 1e-5;

struct Entry {
    Handle<Component> owner;
    bool oneoff = true;
    bool obsolete = false;

    bool isLive() const { return !obsolete && owner; }
};

/// Entries are shared so that a call may add, cancel or clear while its own is running.
template <class T>
using Entries = std::vector<std::shared_ptr<T>>;

template <class T>
void dropDead(Entries<T>& entries) {
    std::erase_if(entries, [](const auto& entry) { return !entry->isLive(); });
}

template <class T, class Visit>
void forEachLive(Entries<T>& entries, Visit visit) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (const auto entry = entries[i]; entry->isLive()) visit(*entry);
}

template <class T, class Test>
void cancel(Entries<T>& entries, Test test) {
    for (const auto& entry : entries) entry->obsolete = entry->obsolete || test(*entry);
}

template <class Action>
void call(Entry& entry, const std::string& failurePrefix, Action action) {
    try {
        action();
    } catch (const std::exception& failure) {
        Common::LogError(failurePrefix + failure.what());
    }
    if (entry.oneoff) entry.obsolete = true;
}

struct Delay : Entry {
    std::string name;
    std::function<void()> action;
    double delay = 0, time = 0;
    bool pausable = true;

    bool isDue() const { return time + kSlack >= delay; }
};

struct CueListener : Entry {
    std::string cue;
    std::function<void(const std::string&)> action;
};

Entries<Delay> timers, callbacks;
Entries<CueListener> cueListeners;
std::deque<std::string> cueQueue;
std::vector<Handle<Component>> broadcastListeners;

const ResetAtEndOf kReset{Lifetime::Scene, [] { cueQueue.clear(); }};

class EventPass final : public Component {
public:
    void update() override {
        forEachLive(timers, [](Delay& timer) { timer.time += Time::delta(); });
        forEachLive(timers, [](Delay& timer) {
            if (!timer.isDue()) return;
            call(timer, "Tick ", timer.action);
            timer.time = 0;
        });
        while (!cueQueue.empty()) deliverFirstCue();
        dropDead(timers);
        dropDead(cueListeners);
    }

private:
    static void deliverFirstCue() {
        auto fields = text::split(cueQueue.front(), '|');
        fields.resize(2);
        cueQueue.pop_front();
        forEachLive(cueListeners, [&](CueListener& listener) {
            if (listener.cue == fields[0]) call(listener, "CheckEvent ", [&] { listener.action(fields[1]); });
        });
    }
};

class CallbackPass final : public Component {
public:
    void onCreate() override { node().keepAcrossScenes(); }

    void update() override {
        forEachLive(callbacks, [](Delay& callback) {
            callback.time += callback.pausable ? Time::delta() : frames::increment(0.033f);
            if (!callback.isDue()) return;
            call(callback, "Callback ", callback.action);
            callback.time = callback.delay - callback.time;
        });
        dropDead(callbacks);
    }
};

template <class Pass>
void ensureRunning(const char* name) {
    static Handle<Pass> pass;
    if (!pass) pass = scene::create(name).add<Pass>();
}

void addCallback(Delay callback) {
    ensureRunning<CallbackPass>("CallbackManager");
    callbacks.push_back(std::make_shared<Delay>(std::move(callback)));
}

constexpr auto kAll = [](const Entry&) { return true; };

} // namespace

void EventManager::AddTimerEvent(Component& owner, float delay, std::function<void()> action, bool oneoff,
                                 std::string name) {
    ensureRunning<EventPass>("EventManager");
    timers.push_back(std::make_shared<Delay>(Delay{{owner, oneoff}, std::move(name), std::move(action), delay}));
}

void EventManager::AddEventListener(Component& owner, std::string cue, std::function<void(const std::string&)> action,
                                    bool oneoff) {
    ensureRunning<EventPass>("EventManager");
    cueListeners.push_back(
        std::make_shared<CueListener>(CueListener{{owner, oneoff}, std::move(cue), std::move(action)}));
}

void EventManager::DispatchEvent(std::string event) {
    cueQueue.push_back(std::move(event));
}

void EventManager::RemoveEventListener(const std::string& name) {
    Common::Log("*** RemoveEventListener: cue = " + name);
    cancel(timers, [&](const Delay& timer) { return timer.name == name; });
    cancel(cueListeners, [&](const CueListener& listener) { return listener.cue == name; });
}

void EventManager::RemoveTimerEvents() {
    Common::Log("*** RemoveTimerEvents: ");
    cancel(timers, [](const Delay& timer) { return timer.delay > 0; });
}

void EventManager::Clear() {
    Common::LogWarning("EventManager.Clear()");
    cancel(timers, kAll);
    cancel(cueListeners, kAll);
    cueQueue.clear();
}

void CallbackManager::Add(Component& owner, std::function<void()> action, float seconds, bool repeat) {
    addCallback({{owner, !repeat}, "", std::move(action), seconds});
}

void CallbackManager::AddNonPausable(Component& owner, std::function<void()> action, float seconds) {
    addCallback({{owner}, "", std::move(action), seconds, 0, false});
}

void CallbackManager::Clear() {
    cancel(callbacks, kAll);
}

void Messaging::AddListener(Component& listener) {
    std::erase_if(broadcastListeners, [](const auto& known) { return !known; });
    broadcastListeners.emplace_back(listener);
}

void Messaging::RemoveListener(Component& listener) {
    const auto first = std::find(broadcastListeners.begin(), broadcastListeners.end(), Handle(listener));
    if (first != broadcastListeners.end()) broadcastListeners.erase(first);
}

void Messaging::Broadcast(const std::string& message) {
    for (const auto& handle : broadcastListeners)
        if (Component* listener = handle.get())
            listener->after(0, [listener, message] { listener->onMessage({message, {}}); });
}

} // namespace blorvy
