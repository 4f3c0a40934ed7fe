#pragma once

#include "engine/audio.h"
#include "engine/component.h"

#include <deque>

namespace blorvy {

/// Plays the sounds that `Common::soundTrigger` places on a film, which also adds it to the film's node. Speech plays
/// in order, and barks when no speech is waiting. Whatever is still queued ends with the scene.
class justPlaySfx final : public Component {
public:
    /// The scene's first, which does the playing; any other only passes its node's sounds on.
    static inline Handle<justPlaySfx> The;
    static inline float gEffectVolume = 1;

    // A null clip is skipped.
    static void playSound(ClipPtr clip);
    static void barkSound(ClipPtr clip);
    /// At once, on the shared effect source.
    static void playEffect(ClipPtr clip);
    /// Something plays or waits.
    static bool IsPlayingAny();
    /// Speech plays or waits; barks and effects do not count.
    static bool IsSpeaking();
    /// The path of the clip that plays, or "".
    static std::string playingPath();
    /// Also cuts the clip that plays.
    static void ClearSoundQueue();
    void Stop() { audioSource.stop(); }

    void onCreate() override;
    void update() override;
    void onMessage(const Message& message) override;

private:
    std::deque<ClipPtr> soundList, barkList;
    AudioSource audioSource;
    bool mSpeaking = false; ///< the clip on `audioSource` is speech
};

} // namespace blorvy
