#pragma once

#include <string>

namespace blorvy::teaching {

inline const std::string kSoundFolder = "Interactive2/sounds/";

/// How a word clip is spoken: whole or, with the switch on, sound by sound and then slowly and at its own pace.
struct SoundOut {
    enum class State { Idle, Slow, Long, Normal, End };

    static inline bool SOUNDOUT_ENABLED = false;
    static inline State soundOutState = State::Idle;
    static inline std::string soundThisOut;
    static inline int soundThisOutIndex = 0;
    static inline bool duringSoundOut = false;

    /// `word` is a clip's name, such as "CWS_CAT".
    static void SoundOutWord(const std::string& word);
    /// Takes the next step once the coach is silent.
    static void UpdateSoundOut();
};

/// "CWS_CAT" and "WS_CAT" give "cat".
std::string wordOfClip(const std::string& name);

} // namespace blorvy::teaching
