#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace blorvy {

class AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

/// Mono sound. A file's samples are decoded only when they are heard or asked for.
class AudioClip {
public:
    using Samples = std::vector<std::int16_t>;

    AudioClip(std::string name, int rate, long sampleCount, std::function<Samples()> source);
    static ClipPtr fromSamples(std::string name, Samples samples, int rate);
    /// From the bytes of a WAV or Ogg Vorbis file; null when they are not that.
    static ClipPtr decode(std::string name, std::string bytes);

    /// The last step of `path()`, in the letter case in which it was first asked for.
    std::string name() const;
    /// The logical path of a baked clip.
    const std::string& path() const { return mPath; }
    float length() const { return static_cast<float>(mSampleCount) / mRate; }
    int rate() const { return mRate; }
    const Samples& samples() const;
    /// RIFF/WAVE, 16-bit PCM.
    std::string toWav() const;

private:
    std::string mPath;
    int mRate;
    long mSampleCount;
    mutable std::function<Samples()> mSource;
    mutable Samples mSamples;
};

/// A voice that plays one clip at a time and falls silent when destroyed. Its state follows the engine's steps,
/// whatever the time scale and with or without a sound device.
class AudioSource {
public:
    float volume = 1, pitch = 1;
    bool loop = false, mute = false;

    AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource();

    const ClipPtr& clip() const { return mClip; }
    /// Stops and rewinds.
    void setClip(ClipPtr clip);
    /// From the start; a null clip only stops.
    void play(ClipPtr clip);
    /// Goes on from a pause or from a time that was set; a playing clip starts again.
    void play();
    void pause();
    /// Goes on only if paused.
    void resume();
    void stop();

    /// Paused is not playing.
    bool isPlaying() const { return mState == State::Playing; }
    bool isPaused() const { return mState == State::Paused; }
    /// 0 once it has ended.
    float time() const { return static_cast<float>(mTime); }
    void setTime(float seconds);
    float length() const { return mClip ? mClip->length() : 0; }

    /// The last samples played, in -1..1, before the volume; silence when not playing.
    std::array<float, 128> output() const;
    /// The root mean square of the last thirtieth of a second, before the volume; speech reaches about 0.2.
    float level() const;

private:
    friend class World;
    friend class Speakers;
    enum class State { Stopped, Playing, Paused };
    static std::vector<AudioSource*>& all();
    static void advanceAll();

    ClipPtr mClip;
    State mState = State::Stopped;
    double mTime = 0;
    std::uint64_t mRun = 0; ///< new with every start and seek
};

namespace audio {

/// Plays to its end or the scene's, with no source to keep.
void playOneShot(ClipPtr clip, float volume = 1);

/// Multiplies every source.
float masterVolume();
void setMasterVolume(float volume);

/// Tells `listener` of every clip that starts, and the source that plays it.
void setListener(std::function<void(const AudioSource&)> listener);
/// Tells `listener` of every clip that falls silent before its end: paused (the source is paused by then), stopped,
/// replaced, or with its source destroyed.
void setCutListener(std::function<void(const AudioSource&)> listener);

} // namespace audio
} // namespace blorvy
