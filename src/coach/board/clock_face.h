#pragma once

#include "coach/board/layout.h"
#include "engine/gui.h"

namespace blorvy::board {

/// "2:30" for 150 s; a second that has begun does not count.
std::string clockText(float seconds);

/// The dial, and the two ways in which the coach points it out.
struct ClockFace {
    float flashTimer = -1; ///< flashes a full dial while above 0; from 5 down it reads "0:00"
    float arrowTime = 0;   ///< how much longer the arrow bobs below it

    void draw(const Layout& layout, float seconds, float limit, float textScale);
    void drawArrow(const Layout& layout);

private:
    /// What the dial showed last, which is drawn again while it stays.
    struct Shown {
        Rect dial;
        int face = -1;
        float alpha = 0;
        int seconds = 0;
        float textScale = 0;
        bool operator==(const Shown&) const = default;
    } mShown;
    gui::Kept mKept;
    TexturePtr mNext; ///< the face that the dial shows next, read ahead
};

} // namespace blorvy::board
