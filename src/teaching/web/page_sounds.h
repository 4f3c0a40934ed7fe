#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "teaching/web/bridge.h"

#include <list>

namespace blorvy {

class GameSelector;

/// Plays the sounds that the page on its node asks for, and tells that node's driver, if it has one, how they go.
class SoundPlayer final : public Component {
public:
    using Arguments = PageMessage::Arguments;

    /// Sounds are numbered from 0: "0fileName", "0category", "0volume". Each replaces those of its category.
    void PlaySound(const Arguments& args);
    /// Those of the "category"; "false" is all.
    void StopSound(const Arguments& args);
    void StopAllSounds();
    void Pause(bool paused);
    bool IsPlayingAny() const { return !mSounds.empty(); }

    /// For each sound its name, its length and the ratio of that to the English one, all joined by "&".
    static std::string SoundLegnth(const Arguments& args);
    /// Null when there is none, or the path would leave the content.
    static ClipPtr HtmlPathToAudioClip(std::string path);
    static float EnglishSoundLength(const std::string& path);

    void update() override;
    int order() const override { return -14; }

private:
    struct AudioCallback {
        std::string soundFileName, category;
        bool movieUpdate = false; ///< the soundtrack of a story video, whose end completes the page
        int lastFreq = 0;
        AudioSource source;

        bool isCoach() const { return category == "coach"; }
    };

    void play(const std::string& fileName, const std::string& category, float volume);
    template <class Condition>
    void endSounds(Condition ends);
    void SoundCallback(const AudioCallback& sound);
    void SendFreq(AudioCallback& sound, GameSelector& driver);

    std::list<AudioCallback> mSounds;
    bool pause = false;
};

} // namespace blorvy
