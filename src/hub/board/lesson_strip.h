#pragma once

#include "engine/gui.h"
#include "foundation/ui.h"
#include "hub/lesson_place.h"

namespace blorvy::hub {

/// The foot of the board: the lesson or the bucket on the left, and on the right the way through it, with a small pux
/// at the present step.
class LessonStrip {
public:
    /// Where the way was touched, as seen from the small pux.
    enum class Tap { None, Behind, Ahead };

    void draw(const LessonPlace& place);
    Tap DrawModeSelection(const LessonPlace& place);
    /// The number of the game whose dot was touched.
    static std::optional<int> DrawBucketModeSelection();
    void highlight();

    /// The stops on the way through a lesson, as mode numbers, and which of them is the present one.
    struct Way {
        std::vector<int> stops;
        int present = 0;
    };

private:
    static void drawWay(const Way& way, bool hasBar, bool highlighted);

    float mHighlightUntil = 0;
    gui::Kept mWayDrawn;
    struct {
        std::vector<int> stops;
        int present = 0;
        bool hasBar = false, highlighted = false;
        int content = 0;
    } mShown; ///< what `mWayDrawn` shows
    gui::Kept mStripDrawn;
    struct {
        TexturePtr ground, cover;
        int lesson = 0;
        std::string title;
        int content = 0;
    } mStripShown; ///< what `mStripDrawn` shows, while the strip shows a book
};

/// The present step for the board's sign: an English interface text, and an icon.
std::string stepTitle(const LessonPlace& place);
ui::Icon stepIcon(const LessonPlace& place);

// The pieces that the lesson list shares.

inline constexpr float kHighlightSeconds = 0.6f;
void drawProgressBar(Rect bar);
/// Standing on that point.
void drawMarker(Vec2 foot, bool highlighted);
TexturePtr bookCover(int lesson);

} // namespace blorvy::hub
