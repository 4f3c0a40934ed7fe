#pragma once

#include "engine/audio.h"

#include <AL/alc.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace blorvy {

/// Makes the sources audible. It only follows them; nothing in the game depends on it.
class Speakers {
public:
    Speakers();
    Speakers(const Speakers&) = delete;
    ~Speakers();

    void follow();
    void silence();
    /// Whether a clip plays, other than one that loops, as music does.
    static bool playsOnce();
    /// Opens a device of the sound library, playing or capturing, through `open`. The first that a process opens
    /// reads the library's settings: the game's own, under any that the computer has.
    static ALCdevice* openDevice(const std::function<ALCdevice*()>& open);

private:
    struct Voice {
        unsigned source = 0, buffer = 0;
        float secondsLeft = 0;
        bool wanted = false;
    };
    static Voice startVoice(const AudioSource& source);
    static void release(Voice& voice);
    /// While nothing sounds, the device stops mixing silence, where it can; it mixes again before a clip starts.
    void rest(bool resting);

    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    void (*mPause)(ALCdevice*) = nullptr;
    void (*mResume)(ALCdevice*) = nullptr;
    bool mResting = false;
    std::optional<std::chrono::steady_clock::time_point> mSilentSince; ///< since no clip has sounded
    std::map<std::uint64_t, Voice> mVoices;                            ///< by the run that they sound
};

} // namespace blorvy
