#pragma once

#include "bake/pictures/pictures.h"

namespace blorvy::bake {

/// Names for one book or story: "Sam" -> "boy tan curly red". They hold over those of content/pictures/**/*.cast.
using Cast = std::map<std::string, std::string>;

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// One thing in a composed picture.
struct Placed {
    std::string name;     ///< its "#label", or else its name as written; the copies of "x3" share it
    Box box;              ///< in logical units from the top left, inside the picture
    std::string elements; ///< SVG of this thing alone, where it stands in the picture
};

struct Composition {
    std::string elements;       ///< the whole picture, for `addPicture`
    std::string backdrop;       ///< SVG of the backdrop alone
    std::vector<Placed> things; ///< back to front
};

/// Lays out a line such as "park: Sam run happy, cat on mat" (docs/content.md) on a canvas of any shape. Without a
/// backdrop the ground is clear and the things fill the canvas. Quick enough for a step. Throws for an unknown word.
Composition compose(Bake& bake, std::string_view line, Size size, const Cast& cast = {});

/// Whether the composer can draw something of this name.
bool isThing(Bake& bake, std::string_view name);

} // namespace blorvy::bake
