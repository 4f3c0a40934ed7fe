/*
 * Decodes PNG data into RGBA pixels, blends and saves them, and gives textures their pixels on
 * demand. Compressed bytes go through PngRows, which sets libpng up once and then hands out rows
 * in order; Image::decodePng is a loop over those rows. A texture holds a function that makes its
 * pixels: image() runs it once and keeps the result in mImage, while pixelsOnce() runs it without
 * keeping anything. fromImage fills mImage at once and so needs no such function.
 */
#include "engine/texture.h"

#include "engine/ahead.h"
#include "engine/inner/surface.h"

#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <utility>

namespace blorvy {
namespace {

// Limits the product, not each side: 16384 by 4096 still passes. At four bytes a pixel this is 256
// MiB.
constexpr long kMostPixels = 8192L * 8192;

/// libpng reports a damaged file by jumping back to the call that asked.
template <class Call>
bool guarded(png_structp png, Call call) {
    // setjmp gives 0 at first and non-zero after a jump. The jump target dies with this frame, so
    // each group of libpng calls needs its own guarded(). A jump runs no destructors, so `call`
    // must own nothing that needs one.
    if (setjmp(png_jmpbuf(png))) return false;
    call();
    return true;
}

} // namespace

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Takes ownership: the surface is freed on every path, and null gives nullopt.
std::optional<Image> inner::takeSurface(SDL_Surface* surface) {
    SurfacePtr rgba(surface, SDL_FreeSurface);
    // The conversion runs before reset() frees the old surface, so its input is still alive. If it
    // fails, rgba becomes null and the next check catches it.
    if (rgba && rgba->format->format != SDL_PIXELFORMAT_RGBA32)
        rgba.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    Image image(rgba->w, rgba->h);
    // Copied by rows because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(reinterpret_cast<const Pixel*>(static_cast<const char*>(rgba->pixels) + y * rgba->pitch),
                    image.width, image.pixels.begin() + y * image.width);
    return image;
}

void Image::draw(const Image& other, int left, int top) {
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x) {
            const Pixel over = other.at(x, y), under = at(left + x, top + y);
            if (over.a == 0) continue;
            // Half-covering 200 (alpha 128) over an opaque 100: shown = 127, alpha = 255, and mix
            // gives (200 * 128 + 100 * 127) / 255 = 150. The skip above keeps alpha over zero, so
            // mix never divides by zero.
            const int shown = under.a * (255 - over.a) / 255, alpha = over.a + shown;
            const auto mix = [&](int a, int b) { return static_cast<std::uint8_t>((a * over.a + b * shown) / alpha); };
            set(left + x, top + y,
                {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), static_cast<std::uint8_t>(alpha)});
        }
}

std::unique_ptr<PngRows> PngRows::open(std::string bytes) {
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8)) return nullptr;
    // libpng's read callback keeps this object's raw address, so it stays at one place on the
    // heap. Its destructor cleans up after each early return below.
    std::unique_ptr<PngRows> rows(new PngRows(std::move(bytes)));
    png_structp png = rows->mPng = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
        [](png_structp, png_const_charp) {});
    if (!png || !(rows->mInfo = png_create_info_struct(png))) return nullptr;
    png_set_read_fn(png, rows.get(), [](png_structp png, png_bytep into, size_t count) {
        PngRows& self = *static_cast<PngRows*>(png_get_io_ptr(png));
        // Subtracting keeps the test from overflowing, as mRead never passes the size.
        if (self.mBytes.size() - self.mRead < count) png_error(png, "The file ends early.");
        std::memcpy(into, self.mBytes.data() + self.mRead, count);
        self.mRead += count;
    });
    png_infop info = rows->mInfo;
    bool interlaced = false;
    // Whatever its kind, each pixel is read as 8-bit red, green, blue and alpha.
    const bool isRead = guarded(png, [&] {
        png_read_info(png, info);
        // These conversions must come after the header is read and before png_read_update_info,
        // which works out the new row size from them.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        interlaced = png_set_interlace_handling(png) > 1;
        png_read_update_info(png, info);
    });
    rows->mWidth = isRead ? png_get_image_width(png, info) : 0;
    rows->mHeight = isRead ? png_get_image_height(png, info) : 0;
    // The row size check proves four bytes to a pixel, so a caller's buffer of width() pixels
    // holds a whole row.
    if (!isRead || long(rows->mWidth) * rows->mHeight > kMostPixels ||
        png_get_rowbytes(png, info) != rows->mWidth * sizeof(Pixel))
        return nullptr;
    if (interlaced) {
        rows->mInterlaced.resize(long(rows->mWidth) * rows->mHeight);
        // Declared outside the guarded call, so that it is still freed after a jump.
        std::vector<png_bytep> starts;
        for (int y = 0; y < rows->mHeight; ++y)
            starts.push_back(reinterpret_cast<png_bytep>(&rows->mInterlaced[long(y) * rows->mWidth]));
        if (!guarded(png, [&] { png_read_image(png, starts.data()); })) return nullptr;
    }
    return rows;
}

PngRows::~PngRows() {
    png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr);
}

bool PngRows::next(Pixel* row) {
    if (mFailed || mRow >= mHeight) return false;
    const long at = long(mRow++) * mWidth;
    // Filled only for an interlaced picture, so this also tells which way to read.
    if (!mInterlaced.empty()) {
        std::copy_n(mInterlaced.begin() + at, mWidth, row);
        return true;
    }
    mFailed = !guarded(mPng, [&] { png_read_row(mPng, reinterpret_cast<png_bytep>(row), nullptr); });
    return !mFailed;
}

// Straight into the pixels that are kept: a large picture in memory twice while it loads would raise the peak.
std::optional<Image> Image::decodePng(std::string_view bytes) {
    const auto rows = PngRows::open(std::string(bytes));
    if (!rows) return std::nullopt;
    Image image(rows->width(), rows->height());
    for (int y = 0; y < image.height; ++y)
        if (!rows->next(&image.pixels[long(y) * image.width])) return std::nullopt;
    return image;
}

bool Image::savePng(const std::string& path) const {
    // The surface borrows these pixels without copying them, and saving only reads them, hence the
    // const_cast.
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(pixels.data()), width, height, 32,
                                                                width * 4, SDL_PIXELFORMAT_RGBA32),
                             SDL_FreeSurface);
    return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

Texture::Texture(std::string name, Vec2 size, std::function<Image()> source,
                 std::function<std::unique_ptr<PngRows>()> rows)
    : mName(std::move(name)), mSize(size), mSource(std::move(source)), mRows(std::move(rows)) {}

TexturePtr Texture::fromImage(std::string name, Image image, float pixelsPerUnit) {
    // A 200 by 100 image at 2 pixels to the unit has the size 100 by 50.
    auto texture = std::make_shared<Texture>(std::move(name), Vec2(image.width, image.height) / pixelsPerUnit, nullptr);
    texture->mImage = std::move(image);
    return texture;
}

TexturePtr Texture::madeAhead(std::string name, Vec2 size, std::function<Image()> make) {
    auto later = std::make_shared<Later<Image>>(make);
    later->hurry();
    return std::make_shared<Texture>(std::move(name), size, [later = std::move(later), make]() mutable {
        // The first call empties `later`, so the finished work is taken once and then let go;
        // later calls run `make`.
        if (const auto made = std::exchange(later, nullptr)) {
            try {
                return made->take();
            } catch (const std::exception&) {
                // made again here, as it would have been
            }
        }
        return make();
    });
}

TexturePtr Texture::renderTarget(std::string name, int width, int height) {
    // Until edited, its own pixels are one transparent pixel, whatever its logical size.
    auto texture = std::make_shared<Texture>(std::move(name), Vec2(width, height), [] { return Image(1, 1); });
    texture->mIsTarget = true;
    return texture;
}

const TexturePtr& Texture::white() {
    static const TexturePtr texture = fromImage("white", Image(1, 1, {255, 255, 255, 255}));
    return texture;
}

const Image& Texture::image() const {
    if (!mImage) mImage = mSource();
    mAhead = nullptr; // drawn from these pixels from now on
    return *mImage;
}

Image Texture::pixelsOnce() const {
    return mImage ? *mImage : mSource();
}

std::function<Image()> Texture::pixelsElsewhere() const {
    // Copied now, so later edits do not reach the other thread; copies of the function share that
    // one copy.
    if (mImage) return [pixels = std::make_shared<const Image>(*mImage)] { return *pixels; };
    // Only a baked picture's are read from its file alone; one made in code may need what the main thread keeps.
    return mRows ? mSource : nullptr;
}

Image& Texture::edit() {
    // Fills mImage first, as the return below dereferences it.
    image();
    mEdited = true;
    return *mImage;
}

Pixel Texture::pixelAt(Vec2 position) const {
    const Image& pixels = image();
    // With size 100 and 200 pixels across, x = 10.3 gives pixel 20. Floor sends -0.3 to -1,
    // outside and so transparent, where a plain cast would give pixel 0.
    const Vec2 at = glm::floor(position / mSize * Vec2(pixels.width, pixels.height));
    return pixels.at(static_cast<int>(at.x), static_cast<int>(at.y));
}

} // namespace blorvy
