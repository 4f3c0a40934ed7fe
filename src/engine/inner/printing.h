#pragma once

#include "engine/font.h"

namespace blorvy::inner {

struct PrintedPiece {
    TexturePtr texture; ///< white
    Rect rect;
    Color color;
};

/// The pictures that show the text in `rect`, rims first, sharp at that many pixels to the unit.
std::vector<PrintedPiece> print(std::string_view text, const TextStyle& style, Rect rect, float pixelsPerUnit);

/// A white disc, for round corners and particles.
const TexturePtr& disc();

} // namespace blorvy::inner
