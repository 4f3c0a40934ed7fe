#include "bake/pictures/raster.h"

#include "bake/bake.h"

#include <librsvg/rsvg.h>
#include <png.h>

namespace blorvy::bake {

namespace {

[[noreturn]] void fail(GError* error) {
    const std::string message = error->message;
    g_error_free(error);
    throw Error(message);
}

} // namespace

Raster renderSvg(std::string_view document, int width, int height) {
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> svg(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error),
        g_object_unref);
    if (!svg) fail(error);

    Raster raster{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(raster.pixels.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* context = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    const bool drawn = rsvg_handle_render_document(svg.get(), context, &viewport, &error);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    if (!drawn) fail(error);

    // Cairo's pixels are blue first, and multiplied by their alpha.
    for (uint8_t *pixel = raster.pixels.data(), *end = pixel + raster.pixels.size(); pixel != end; pixel += 4) {
        std::swap(pixel[0], pixel[2]);
        const int alpha = pixel[3];
        if (alpha == 0 || alpha == 255) continue;
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = uint8_t((pixel[channel] * 255 + alpha / 2) / alpha);
    }
    return raster;
}

std::string encodePng(const Raster& raster) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const auto append = [](png_structp self, png_bytep data, size_t size) {
        static_cast<std::string*>(png_get_io_ptr(self))->append(reinterpret_cast<char*>(data), size);
    };
    png_set_write_fn(png, &bytes, append, [](png_structp) {});
    // Flat colour packs best, and quickest, without a filter.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, raster.width, raster.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < raster.height; ++y) png_write_row(png, &raster.pixels[size_t(y) * raster.width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace blorvy::bake
