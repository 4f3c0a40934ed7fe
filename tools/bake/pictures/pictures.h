#pragma once

#include "bake/bake.h"

namespace blorvy::bake {

/// Pixels of a baked picture per logical unit.
constexpr int kPictureScale = 2;

struct Size {
    double width = 0;
    double height = 0;
};

/// Bakes SVG elements, drawn in logical units on a canvas of `size`, as a PNG. They may hold `<icon>` elements and the
/// palette's "$ink" colours (docs/content.md).
Ticket addPicture(Bake& bake, std::vector<std::string> paths, Size size, std::string_view elements,
                  const Where& where = {});

/// Whether a table of word pictures has this word.
bool hasWordPicture(Bake& bake, std::string_view word);
/// The word's line in the composer's language; empty when there is none.
std::string wordPictureLine(Bake& bake, std::string_view word);

} // namespace blorvy::bake
