#pragma once

#include "engine/audio.h"
#include "engine/component.h"

#include <deque>
#include <functional>
#include <string>

namespace blorvy {

/// Asked on every `Poll` once its sound has ended, until it answers true.
using SfxCallback = std::function<bool()>;

/// A component's own pool of voices; they fall silent when it is destroyed. A clip is folder + name, localised, and
/// shows its subtitle. An index that names no voice is ignored.
class SfxPlayer {
public:
    int mLastASNdx = -1; ///< the voice of the last play
    float curLength = 0;

    /// `path` is the folder for plays that name none.
    explicit SfxPlayer(std::string path = {}) : mPath(std::move(path)) {}
    void Init(std::string path);

    /// Each gives the clip's length, 0 when it is missing.
    float PlaySfx(const std::string& name, const std::string& path = {}) { return PlaySfxLooped(name, path, false); }
    /// The callback replaces an earlier one.
    float PlaySfx(const std::string& name, const std::string& path, SfxCallback callback);
    float PlaySfxLooped(const std::string& name, const std::string& path, bool loop, float pitch = 1);
    /// At that pitch from its first sample on, so that whoever hears it start knows how long it lasts.
    float PlaySfxAtPitch(const std::string& name, float pitch) { return PlaySfxLooped(name, {}, false, pitch); }
    /// Call it each step to get callbacks. While the game is paused it stops every voice that is playing.
    void Poll();

    bool IsPlayingAny() const { return IsPlayingAnyExcept(-1); }
    bool IsPlayingAnyExcept(int index) const;
    bool IsPlaying(int index) const;
    void SetVolume(int index, float volume);
    void SetLoop(int index, bool loop);
    void SetPitch(int index, float pitch);
    void Pause(int index);
    void UnPause(int index);
    /// Whether it was playing.
    bool Stop(int index);
    void StopAll();
    void PauseAll();
    void UnPauseAll();
    /// Call it each step to pause and resume with the game.
    void CheckPause();
    bool IsPaused() const { return paused; }

    const std::string& GetAudioPath() const { return mPath; }
    float GetCurClipLength() const { return curLength; }
    /// Null for an index that names no voice.
    AudioSource* source(int index);

private:
    AudioSource& GetFreeAudiosource();

    std::string mPath;
    std::deque<AudioSource> mAudioSources;
    SfxCallback mCallback;
    int mCallbackNdx = -1;
    bool paused = false;
};

/// Plays the sounds of a node's animation: it answers the message "playSoundMC", whose text is the clip's full path.
class playSfxMC final : public Component {
public:
    void playSoundMC(const std::string& clip) { mSfxPlayer.PlaySfx(clip); }

    void update() override { mSfxPlayer.CheckPause(); }
    void onMessage(const Message& message) override;

private:
    SfxPlayer mSfxPlayer;
};

} // namespace blorvy
