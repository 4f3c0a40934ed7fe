#pragma once

#include "engine/node.h"
#include "flow/hook.h"

namespace blorvy {

class TextureChange;

/// Sounds and mouth movements placed on a film's animation by frame number, at 30 frames a second. A sound's event is a
/// message to the film's node, named after the method, with the clip's path as its text ("" when there is no such
/// clip).
namespace Common {

/// Give the node its `justPlaySfx` and its `playSfxMC`, unless it has them.
inline Hook<void(Node&movie)> addCutSceneSoundPlayer, addNamedSoundPlayer;

struct TriggerOptions {
    std::string clip = {};            ///< "" is the one that plays, or else the first
    std::string method = "playSound"; ///< queued speech; or "playEffect", "barkSound"
    bool localise = true;
};

void soundTrigger(Node& movie, int frame, const std::string& path, const TriggerOptions& options = {});
/// With the method "playEffect", which sounds at once.
void soundEffectTrigger(Node& movie, int frame, const std::string& path, TriggerOptions options = {});
/// Sends "playSoundMC" with the sound's name.
void soundTriggerMC(Node& movie, int frame, const std::string& sound);
/// `method` is "startTalk" or "stopTalk". The event is dropped with the mouth.
void puxTalkTrigger(Node& movie, const std::string& clip, int frame, std::string_view method, TextureChange& mouth);

} // namespace Common
} // namespace blorvy
