#pragma once

#include "engine/audio.h"

#include <AL/alc.h>

#include <map>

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

private:
    struct Voice {
        unsigned source = 0, buffer = 0;
        float secondsLeft = 0;
        bool wanted = false;
    };
    static Voice startVoice(const AudioSource& source);
    static void release(Voice& voice);

    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    std::map<std::uint64_t, Voice> mVoices; ///< by the run that they sound
};

} // namespace blorvy
