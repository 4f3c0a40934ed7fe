#pragma once

#include "bake/pictures/pictures.h"

namespace blorvy::bake {

/// One "=" section of a .svgs file, with its templates pasted in.
struct SvgSection {
    Where where;
    std::vector<std::string> names;
    Size size;
    std::vector<std::string> options; ///< the words after the size
    std::string line;                 ///< a composer line, in place of elements
    std::string elements;
};

/// Bad sections are reported and left out.
std::vector<SvgSection> readSvgSections(Bake& bake, const std::string& source);

/// Turns our additions (<icon>, <put>, "$ink") into plain SVG.
std::string expandSvg(Bake& bake, std::string elements);

std::string svgDocument(Size size, std::string_view elements);

/// The elements scaled about the origin and then moved.
std::string transformed(std::string_view elements, double x, double y, double scale);

} // namespace blorvy::bake
