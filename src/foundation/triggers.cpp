/*
 * Places actions on a film's animation by frame number: messages to the film's node for sounds, or
 * direct calls to a mouth. The sound and mouth triggers also attach the player that the film
 * needs.
 */
#include "foundation/triggers.h"

#include "engine/animation.h"
#include "engine/clock.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "foundation/texture_change.h"

namespace blorvy::Common {
namespace {

void addEvent(Node& movie, std::string clip, int frame, Component& owner, std::function<void()> action) {
    Animation& animation = movie.animation();
    // An empty name falls back to the current clip, then to the first one.
    if (clip.empty()) clip = animation.current();
    if (const auto names = animation.clipNames(); clip.empty() && !names.empty()) clip = names.front();
    // At 30 frames a second, frame 45 becomes 1.5 s.
    animation.addEvent(clip, frames::toSeconds(static_cast<float>(frame)), owner, std::move(action));
}

void addMessage(Node& movie, const std::string& clip, int frame, const std::string& method, const std::string& text) {
    // The animation owns the event, so the node is held by a handle and checked when the event
    // fires.
    addEvent(movie, clip, frame, movie.animation(), [receiver = Handle(movie), method, text] {
        if (receiver) receiver->send(method, text);
    });
}

} // namespace

void soundTrigger(Node& movie, int frame, const std::string& path, const TriggerOptions& options) {
    const std::string local = options.localise ? Locale::GetSfxPath(path) : path;
    const ClipPtr sound = AB::Load<AudioClip>(local);
    if (!sound) Log("audiofile not found" + local);
    addMessage(movie, options.clip, frame, options.method, sound ? sound->path() : "");
    addCutSceneSoundPlayer(movie);
}

void soundEffectTrigger(Node& movie, int frame, const std::string& path, TriggerOptions options) {
    // Replaces whatever method the caller's options name.
    options.method = "playEffect";
    soundTrigger(movie, frame, path, options);
}

void soundTriggerMC(Node& movie, int frame, const std::string& sound) {
    Log("************************ soundTriggerMC(" + sound + ")");
    addMessage(movie, "", frame, "playSoundMC", sound);
    addNamedSoundPlayer(movie);
}

void puxTalkTrigger(Node& movie, const std::string& clip, int frame, std::string_view method, TextureChange& mouth) {
    const bool starts = method == "startTalk";
    // The mouth also owns the event, which keeps the captured reference valid. A method other than
    // "startTalk" stops the talking.
    addEvent(movie, clip, frame, mouth, [&mouth, starts] { starts ? mouth.StartTalking() : mouth.StopTalking(); });
    addCutSceneSoundPlayer(movie);
}

} // namespace blorvy::Common
