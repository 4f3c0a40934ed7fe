#pragma once

#include "engine/audio.h"
#include "engine/handle.h"

#include <functional>
#include <string>

/// Sounds that are not the coach's prompts: a queue that plays one after another, and sounds that start at once beside
/// it. A sound is named by its full path ("sfx/click"), which is localised here, and shows its subtitle. All of them
/// pause with the game and end with the scene.
namespace blorvy::SoundManager {

/// Queued sounds start at least 0.2 s apart.
void Add(const std::string& sfx);
/// Runs when the sounds queued before it have ended, unless `owner` is gone or `StopAll` came first.
void Add(Object& owner, std::function<void()> callback);

/// At once, also while the game is paused. Gives the length in seconds, 0 for a missing clip.
float Play(const std::string& sfx);
float Play(ClipPtr clip);
/// On the caller's own source, which the calls below neither know of nor stop.
float Play(const std::string& sfx, AudioSource& channel);
/// `StopAll`, then `Play`.
float PlayOnly(const std::string& sfx);

/// These two stop only sounds started with `Play`: those of that name, or whose name contains the text.
void Stop(const std::string& path);
void StopLike(const std::string& path);
/// Also empties the queue.
void StopAll();

/// Anything plays or waits in the queue.
bool IsPlayingAny();
/// A sound started with `Play` plays.
bool IsBusy();
bool IsPlaying(const std::string& name);
/// A queued sound plays.
bool IsPlaying();
/// Seconds into a sound started with `Play`; 0 once it has ended, 1 when there is none.
float GetPos(const std::string& sfx);
/// 20 times the level of what plays over `refval`, held to the range.
float GetDecibel(float min, float max, float refval);
/// The pitch of the sounds that follow in this scene.
void SetPlaybackSpeed(float speed);

} // namespace blorvy::SoundManager
