#pragma once

#include "coach/board/clock_face.h"
#include "coach/board/progress_strip.h"
#include "coach/board/welding.h"
#include "coach/board/won_item.h"

namespace blorvy::board {

/// What the score board is made of.
struct Parts {
    struct Picture {
        TexturePtr texture;
        Fade fade;
    };

    Layout layout;
    ProgressStrip strip;
    AssessmentGauge gauge;
    ClockFace clock;
    std::optional<Picture> picture;
    std::optional<BoardText> text;
    std::vector<BoardText> fadingTexts;
    std::optional<Welding> welding;
    bool textIsWelding = false; ///< `welding` was started on `text`, not on an earlier one
    std::optional<WonItem> wonItem;
    TexturePtr boardPicture;
    /// The empty panel of a letter game, drawn again as it was while it stays in place.
    Rect slotCard;
    gui::Kept slot;
};

} // namespace blorvy::board
