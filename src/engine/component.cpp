/*
 * Implements the parts of a component that need no knowledge of its subclass: reading message
 * arguments, naming its class and queueing timers. Destruction is handed to the world, which
 * carries it out later.
 */
#include "engine/component.h"

#include "engine/inner/world.h"

#include <cxxabi.h>

#include <stdexcept>

namespace blorvy {
namespace {

unsigned gTimersMade = 0;

} // namespace

void throwAbsentObject() {
    throw std::logic_error("an object that it uses is absent");
}

std::string Message::text() const {
    const auto* value = std::get_if<std::string>(&argument);
    return value ? *value : "";
}

int Message::number() const {
    // A float is cut towards zero, so 2.9 gives 2; a bool gives 1 or 0, and text or no argument
    // gives 0.
    if (const auto* value = std::get_if<int>(&argument)) return *value;
    if (const auto* value = std::get_if<float>(&argument)) return static_cast<int>(*value);
    const auto* value = std::get_if<bool>(&argument);
    return value && *value;
}

bool Component::isRunning() const {
    return enabled && isAlive() && mNode->isActive();
}

std::string Component::className() const {
    // The demangled name is allocated with malloc, hence std::free; on failure it is null.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), std::free);
    const std::string name = demangled ? demangled.get() : typeid(*this).name();
    // Without a colon rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    return name.substr(name.rfind(':') + 1);
}

void Component::destroy() {
    World::get().destroyLater(*this);
}

void Component::after(float seconds, std::function<void()> action) {
    mTimers.push_back({seconds, false, std::move(action), ++gTimersMade});
}

void Component::afterRealTime(float seconds, std::function<void()> action) {
    mTimers.push_back({seconds, true, std::move(action), ++gTimersMade});
}

void Component::cancelTimers() {
    mTimers.clear();
}

} // namespace blorvy
