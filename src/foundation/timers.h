#pragma once

#include "engine/component.h"

// Delayed calls that can be cancelled by name or all at once. They run on their owner's own timers
// (`Component::after`), so they die with it and stop when it is stopped. Any failure of a call is logged, and the call
// counts as made.
namespace blorvy {

/// Timers in game time, and cues.
namespace EventManager {

/// A repeating timer starts from 0 after each call.
void AddTimerEvent(Component& owner, float delay, std::function<void()> action, bool oneoff = true,
                   std::string name = {});
void AddEventListener(Component& owner, std::string cue, std::function<void(const std::string& data)> action,
                      bool oneoff = true);
/// Queues "cue" or "cue|data" for the next pass.
void DispatchEvent(std::string event);

/// Cancels the timers and listeners of that name.
void RemoveEventListener(const std::string& name);
/// Cancels every timer whose delay is above 0.
void RemoveTimerEvents();
/// Cancels every timer and listener, and the cues not yet delivered.
void Clear();
/// Timers and listeners still waiting.
int pending();

} // namespace EventManager

/// Delayed calls that go on counting through scene changes, for as long as their owner lives.
namespace CallbackManager {

/// In game time.
void Add(Component& owner, std::function<void()> action, float seconds, bool repeat = false);
/// Counts on while the game is paused.
void AddNonPausable(Component& owner, std::function<void()> action, float seconds);
/// Cancels every delayed call, of every owner.
void Clear();
int pending();

} // namespace CallbackManager

/// Announcements to whoever has asked for them, such as "OnWeldingStart".
namespace Messaging {

/// A destroyed listener need not be removed.
void AddListener(Component& listener);
void RemoveListener(Component& listener);
/// Each listener's `onMessage` hears it after this call has returned.
void Broadcast(const std::string& message);

} // namespace Messaging
} // namespace blorvy
