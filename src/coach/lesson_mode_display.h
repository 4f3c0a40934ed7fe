#pragma once

#include "engine/component.h"
#include "engine/gui.h"

#include <string>

namespace blorvy {

/// The thin strip at the top of every scene that names the lesson and mode and shows the state of the connection.
class LessonModeDisplay final : public Component {
public:
    /// The level of the item that an end-of-year test is asking, or "".
    static inline std::string assesslevel;

    /// In front of the scenes, which draw their backdrops over the whole screen, and behind pauses and captions.
    void onCreate() override { guiDepth = -1; }
    void update() override;
    void onGui() override;

private:
    std::string text;
    float delay = 0;
    int mVisit = -1;
    struct Shown {
        bool warns = false, showsLesson = false, connected = false;
        std::string text;
        int content = -1;
        bool operator==(const Shown&) const = default;
    };
    gui::Kept mDrawn;
    Shown mShown; ///< what `mDrawn` shows
};

} // namespace blorvy
