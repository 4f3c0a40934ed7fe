/*
 * Plays a film's speech and barks one clip at a time: calls and node messages queue them on the
 * scene's first player, whose update starts the next when its source is free. Effects bypass the
 * queues. The film asks the same player whether it may end and whose mouth should move; without a
 * player the answer is silence.
 */
#include "hub/film_sound.h"

#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "flow/lifetime.h"
#include "foundation/common.h"

namespace blorvy {
namespace {

// The volume is static and would otherwise carry over into the next scene.
const ResetAtEndOf kReset{Lifetime::Scene, [] { justPlaySfx::gEffectVolume = 1; }};

} // namespace

void justPlaySfx::playSound(ClipPtr clip) {
    if (The && clip) The->soundList.push_back(std::move(clip));
}

void justPlaySfx::barkSound(ClipPtr clip) {
    if (The && clip) The->barkList.push_back(std::move(clip));
}

void justPlaySfx::playEffect(ClipPtr clip) {
    if (clip) Common::PlaySFX(std::move(clip), gEffectVolume);
}

bool justPlaySfx::IsPlayingAny() {
    // A paused clip counts as playing, or a film would end during a pause.
    return The && (The->audioSource.isPlaying() || The->audioSource.isPaused() || !The->soundList.empty() ||
                   !The->barkList.empty());
}

bool justPlaySfx::IsSpeaking() {
    return The && (!The->soundList.empty() ||
                   (The->mSpeaking && (The->audioSource.isPlaying() || The->audioSource.isPaused())));
}

std::string justPlaySfx::playingPath() {
    return The && The->audioSource.isPlaying() ? The->audioSource.clip()->path() : "";
}

void justPlaySfx::ClearSoundQueue() {
    if (!The) return;
    The->Stop();
    The->soundList.clear();
    The->barkList.clear();
}

void justPlaySfx::onCreate() {
    if (!The) The = this;
}

void justPlaySfx::update() {
    if (Common::IsPaused()) return audioSource.pause();
    audioSource.resume();
    // Speech goes ahead of waiting barks but does not cut a bark already playing.
    auto& queue = soundList.empty() ? barkList : soundList;
    // A notice of the game's own queue is heard out before the film speaks on.
    if (audioSource.isPlaying() || queue.empty() || SoundManager::IsPlaying()) return;
    const ClipPtr clip = queue.front();
    queue.pop_front();
    log::info("---> movie play sound : {}", clip->path());
    audioSource.play(clip);
    mSpeaking = &queue == &soundList;
    if (mSpeaking) Subtitle::SetText(clip->path(), clip->length());
}

void justPlaySfx::onMessage(const Message& message) {
    if (message.text().empty()) return;
    if (message.name == "playSound") playSound(assets::clip(message.text()));
    if (message.name == "barkSound") barkSound(assets::clip(message.text()));
    if (message.name == "playEffect") playEffect(assets::clip(message.text()));
}

} // namespace blorvy
