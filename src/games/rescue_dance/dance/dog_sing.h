#pragma once

#include "engine/node.h"
#include "games/rescue_dance/dance/song.h"

namespace blorvy::dance {

/// On the dog: plays a song's cues as mouth movements and changes of dance.
class DogSing final : public Component {
public:
    /// Told the place in the lyrics of each word as it is sung.
    std::function<void(int)> onWord;

    void StartSong(std::vector<Cue> cues);
    void StopSong();
    /// The next dance during a song, and a trick otherwise.
    void ChangeDance();

    void start() override;
    void update() override;

private:
    enum class Mouth { Unchanged, Open, Close, Vibrate };
    enum class Dance { Unchanged, Play, Stop };

    void apply(const Cue& cue);
    void act();

    bool playing = false;
    std::vector<Cue> cueList;
    float startTime = 0;
    size_t cueIndex = 0;
    int lyricsIndex = 0;
    int animIndex = 0; ///< carries over from song to song
    Mouth mouthState = Mouth::Unchanged, oldMouthState = Mouth::Unchanged;
    Dance danceState = Dance::Unchanged, oldDanceState = Dance::Unchanged;
};

} // namespace blorvy::dance
