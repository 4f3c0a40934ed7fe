#pragma once

#include "engine/audio.h"

namespace blorvy::dance {

/// A moment of the dog's performance.
struct Cue {
    enum Code { kDanceOn = 3, kDanceOff = 4, kMouthOpen = 5, kMouthClosed = 6, kMouthShaking = 7, kAllOff = 64 };

    float time = 0; ///< seconds into the song
    int state = 0;  ///< a `Code`; any other is passed over
};

struct CueFile {
    std::vector<Cue> cueList;
    std::string lyrics; ///< one word for each `kMouthOpen`
};

/// After two lines of heading: times and codes in turn, one to a line, and a block of <lyrics>. Passes over whatever
/// it cannot read.
CueFile readCueFile(std::string_view text);

struct Song {
    ClipPtr clip; ///< null for a bad name, or a sound that is missing or damaged
    CueFile cues; ///< empty for a song without a cue file
};

/// From "dogsongs/". The name may have any letter case, and may end in ".xml".
Song LoadSong(std::string_view name);

} // namespace blorvy::dance
