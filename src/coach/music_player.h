#pragma once

#include "engine/audio.h"
#include "engine/component.h"

#include <optional>
#include <string>

namespace blorvy {

/// The background music, which lives across scenes and takes up each learner's stored volume by itself. It also counts
/// the reward time down, muted or not. Without a player the static calls do nothing.
class MusicPlayer final : public Component {
public:
    static inline Handle<MusicPlayer> The;

    /// Fades over to "menu1", "menu2", "snowboard", "pool", "bump", "rewardroom", "letterpaint", "superhero",
    /// "abcsong_a" to "abcsong_z", or "none". Ignored while the volume is 0.
    static void PlayMusicTheme(const std::string& theme);
    /// Makes the music follow the game's pause.
    static void PauseMusic();
    /// From 0 to 1. It is not stored.
    static void SetMusicVolume(float volume);
    static float GetMusicVolume();
    static std::string GetMusicTheme();
    /// The signed-in learner's setting, from 0 to 1.
    static float storedVolume();
    static void storeVolume(float volume);

    const AudioSource& audioSource() const { return mSource; }

    void onCreate() override;
    void update() override;

private:
    enum class State { Steady, FadeOut, FadeIn };

    void followLearner();
    void SetVolume(float volume);
    void ChangeThemeTo(const std::string& theme);
    void SetMusicTheme(const std::string& theme);

    AudioSource mSource;
    State state = State::Steady;
    std::string musicTheme = "menu", newTheme;
    float playbackVolume = 0, curVolume = 0;
    std::optional<int> mLearner;
};

} // namespace blorvy
