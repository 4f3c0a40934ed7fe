#pragma once

#include "engine/handle.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace blorvy {

class Node;

/// A named message with no or one argument.
struct Message {
    using Argument = std::variant<std::monostate, bool, int, float, std::string>;

    std::string_view name;
    Argument argument;

    /// The argument, or a neutral value when it is of another kind.
    std::string text() const;
    int number() const;
};

/// Behaviour on a node; make one with `Node::add`. Each step runs: start hooks, timers, updates, animation, late
/// updates, one GUI pass, deferred destruction. Only enabled components on active nodes take part. An exception ends
/// the hook that threw it and is logged.
class Component : public Object {
public:
    bool enabled = true;
    /// Lower is in front, and gets the pointer first. `gui::setDepth` changes it.
    int guiDepth = 0;

    /// Not yet available in the constructor.
    Node& node() const { return *mNode; }
    bool isRunning() const;
    std::string className() const;

    /// At the end of this step. The node stays.
    void destroy();

    /// Calls `action` after that much game time, unless this component is destroyed first.
    void after(float seconds, std::function<void()> action);
    /// The same in time that runs on while the game is paused.
    void afterRealTime(float seconds, std::function<void()> action);
    void cancelTimers();

    /// At once, inside `Node::add`.
    virtual void onCreate() {}
    /// Before the first update, after the creator has set fields.
    virtual void start() {}
    virtual void update() { mIdle |= kIdleUpdate; }
    /// After animation has posed the nodes.
    virtual void lateUpdate() { mIdle |= kIdleLateUpdate; }
    virtual void onGui() { mIdle |= kIdleGui; }
    /// When a scene ends, all these run before any of its objects becomes absent.
    virtual void onDestroy() {}
    /// The window was minimised or restored.
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    virtual void onMessage(const Message&) {}
    /// Lower starts and updates earlier; equal ones go in the order of their creation.
    virtual int order() const { return 0; }

private:
    friend class Node;
    friend class World;
    friend class Animation;

    struct Timer {
        double left;
        bool realTime;
        std::function<void()> action;
        unsigned id;
    };
    virtual void animate() { mIdle |= kIdleAnimate; }

    /// The hooks that were found to do nothing, as the class does not have them: they are not called again.
    enum : unsigned char { kIdleUpdate = 1, kIdleAnimate = 2, kIdleLateUpdate = 4, kIdleGui = 8 };
    unsigned char mIdle = 0;

    Node* mNode = nullptr;
    bool mStarted = false, mEnded = false;
    std::vector<Timer> mTimers;
};

} // namespace blorvy
