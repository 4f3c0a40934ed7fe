#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace blorvy {

/// The window in which the learner chooses subtitles and the music's volume. The activity board spawns one and opens it
/// with `Toggle`. Its controls are named "close", "None", "English", "Korean" and "volume".
class Options final : public Component {
public:
    /// While it is, the window takes every touch.
    static inline bool isVisible = false;

    static void Toggle(bool active);

    void onCreate() override;
    void start() override;
    void onGui() override;
    void onDestroy() override { Toggle(false); }

private:
    void drawSubtitleChoices(Rect room);
    void drawVolume(Rect room);
    void choose(int choice);

    static inline bool changed = false;
    int lang = 0; ///< 0 none, 1 English, 2 Korean
    float musicVolume = 1;
};

} // namespace blorvy
