#pragma once

#include "coach/board/layout.h"
#include "engine/gui.h"
#include "engine/texture.h"

#include <vector>

namespace blorvy::board {

struct ProgressData {
    std::string name;
    float target = 0;   ///< the progress, 0 to 1
    float frac = 0;     ///< the bar's height, which follows it
    Rect rect = {};     ///< where the name was last drawn
    TexturePtr texture; ///< the word's picture, in the word modes
};

/// The left end of the board: a bar for each letter or a slot for each word being learned.
class ProgressStrip {
public:
    void SetProgress(const std::string& item, const std::string& mode);
    void ClearProgress();
    /// Where the item stands; the strip's middle for one that it does not show.
    Vec2 placeOf(const std::string& item, const Layout& layout) const;
    void draw(const Layout& layout);

    /// How the item is written in that mode.
    static std::string displayName(const std::string& item, const std::string& mode);

private:
    void drawBars(Rect area, const std::string& mode);
    void drawSlots(Rect area, const std::string& mode, int slots);

    std::vector<ProgressData> Progress;
    /// Counts the changes to the list, so that bars that show the same are drawn again as they were.
    unsigned mChanges = 0;
    struct Bars {
        Rect area;
        std::string mode;
        unsigned changes = 0;
        std::vector<float> heights;
    } mBarsShown;
    gui::Kept mBars;
};

/// The two bars that show how much of a test is answered, and how much of it rightly.
struct AssessmentGauge {
    float answered = 0, right = 0;

    void startDemo();
    void endDemo() { *this = {}; }
    void draw(const Layout& layout);

    bool demoInProgress = false;
    float demoTime = 0;
};

} // namespace blorvy::board
