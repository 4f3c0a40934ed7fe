/*
 * Draws SVG with librsvg on a Cairo surface and packs the pixels as PNG. renderSvg undoes Cairo's
 * pixel format, because both withPalette and libpng take red, green, blue and straight alpha.
 * encodePng asks withPalette first and writes one byte per pixel if it gets a palette, otherwise
 * four. A failed drawing throws an Error, but a failed palette only means full colour.
 */
#include "bake/pictures/raster.h"

#include "bake/bake.h"

#include <libimagequant.h>
#include <librsvg/rsvg.h>
#include <omp.h>
#include <optional>
#include <png.h>
#include <span>

namespace blorvy::bake {

namespace {

[[noreturn]] void fail(GError* error) {
    // Copied first, as freeing the error frees its message too.
    const std::string message = error->message;
    g_error_free(error);
    throw Error(message);
}

// A pixel is an index into `colors` and `alphas`, which run in parallel.
struct Indexed {
    std::vector<uint8_t> pixels;
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
};

/// The picture in 256 colours, which takes a third of the room; absent for a small one, and where the eye could tell.
std::optional<Indexed> withPalette(const Raster& raster) {
    constexpr int kLeastPixels = 200 * 200, kLeastQuality = 92;
    if (raster.width * raster.height < kLeastPixels) return std::nullopt;
    omp_set_num_threads(1); // every core has a worker already, and the result must not depend on their number
    const std::unique_ptr<liq_attr, void (*)(liq_attr*)> settings(liq_attr_create(), liq_attr_destroy);
    liq_set_speed(settings.get(), 8);
    // Below the least quality the quantizer gives up instead of returning a poor palette, and the
    // picture stays in full colour.
    liq_set_quality(settings.get(), kLeastQuality, 100);
    // The image refers to the raster's pixels without copying them, so the raster must outlive it.
    const std::unique_ptr<liq_image, void (*)(liq_image*)> image(
        liq_image_create_rgba(settings.get(), raster.pixels.data(), raster.width, raster.height, 0), liq_image_destroy);
    liq_result* found = nullptr;
    if (!image || liq_image_quantize(image.get(), settings.get(), &found) != LIQ_OK) return std::nullopt;
    const std::unique_ptr<liq_result, void (*)(liq_result*)> result(found, liq_result_destroy);

    Indexed indexed{std::vector<uint8_t>(raster.pixels.size() / 4)};
    // Without dithering, flat areas stay flat, which packs better.
    liq_set_dithering_level(found, 0);
    liq_write_remapped_image(found, image.get(), indexed.pixels.data(), indexed.pixels.size());
    // Read only after the remapping, which can still refine the palette's colours.
    const liq_palette* palette = liq_get_palette(found);
    for (const liq_color& color : std::span(palette->entries, palette->count)) {
        indexed.colors.push_back({color.r, color.g, color.b});
        indexed.alphas.push_back(color.a);
    }
    return indexed;
}

} // namespace

Raster renderSvg(std::string_view document, int width, int height) {
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> svg(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error),
        g_object_unref);
    if (!svg) fail(error);

    // The pixels start at zero, which is transparent. Cairo draws straight into them, so the
    // vector must not be resized while the surface exists.
    Raster raster{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(raster.pixels.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* context = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    const bool drawn = rsvg_handle_render_document(svg.get(), context, &viewport, &error);
    // Both are released before a failure can throw, since no owner would do it, and before the
    // pixels are read below.
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    if (!drawn) fail(error);

    // Cairo's pixels are blue first, and multiplied by their alpha.
    for (uint8_t *pixel = raster.pixels.data(), *end = pixel + raster.pixels.size(); pixel != end; pixel += 4) {
        std::swap(pixel[0], pixel[2]);
        const int alpha = pixel[3];
        if (alpha == 0 || alpha == 255) continue;
        // Divides the alpha out again; adding half of it rounds to the nearest value. A channel of
        // 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 is skipped above, as it cannot
        // divide.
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
    const auto indexed = withPalette(raster);
    png_set_IHDR(png, info, raster.width, raster.height, 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alphas have to be set before png_write_info, which writes them ahead of
    // the pixels.
    if (indexed) {
        png_set_PLTE(png, info, indexed->colors.data(), int(indexed->colors.size()));
        png_set_tRNS(png, info, indexed->alphas.data(), int(indexed->alphas.size()), nullptr);
    }
    png_write_info(png, info);
    const std::vector<uint8_t>& pixels = indexed ? indexed->pixels : raster.pixels;
    // The size divided by the height is the length of a row in either format: for a width of 300,
    // it is 300 bytes with a palette and 1200 without.
    for (int y = 0; y < raster.height; ++y) png_write_row(png, &pixels[pixels.size() / raster.height * y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace blorvy::bake
