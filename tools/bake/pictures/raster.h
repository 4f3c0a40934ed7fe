#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace blorvy::bake {

/// Rows of red, green, blue and straight alpha, from the top.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// Draws a whole, plain SVG document to fill the pixels. For jobs only: the renderer may start threads.
Raster renderSvg(std::string_view document, int width, int height);
std::string encodePng(const Raster& raster);

} // namespace blorvy::bake
