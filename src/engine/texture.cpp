#include "engine/texture.h"

#include "engine/inner/surface.h"

#include <SDL_image.h>
#include <png.h>

namespace blorvy {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::optional<Image> inner::takeSurface(SDL_Surface* surface) {
    SurfacePtr rgba(surface, SDL_FreeSurface);
    if (rgba && rgba->format->format != SDL_PIXELFORMAT_RGBA32)
        rgba.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    Image image(rgba->w, rgba->h);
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
            const int shown = under.a * (255 - over.a) / 255, alpha = over.a + shown;
            const auto mix = [&](int a, int b) { return static_cast<std::uint8_t>((a * over.a + b * shown) / alpha); };
            set(left + x, top + y,
                {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), static_cast<std::uint8_t>(alpha)});
        }
}

// Straight into the pixels that are kept: a large picture in memory twice while it loads would raise the peak.
std::optional<Image> Image::decodePng(std::string_view bytes) {
    png_image png{.version = PNG_IMAGE_VERSION};
    if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
    png.format = PNG_FORMAT_RGBA;
    std::optional<Image> image(std::in_place, png.width, png.height);
    if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) image.reset();
    png_image_free(&png);
    return image;
}

bool Image::savePng(const std::string& path) const {
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(pixels.data()), width, height, 32,
                                                                width * 4, SDL_PIXELFORMAT_RGBA32),
                             SDL_FreeSurface);
    return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

Texture::Texture(std::string name, Vec2 size, std::function<Image()> source)
    : mName(std::move(name)), mSize(size), mSource(std::move(source)) {}

TexturePtr Texture::fromImage(std::string name, Image image, float pixelsPerUnit) {
    auto texture = std::make_shared<Texture>(std::move(name), Vec2(image.width, image.height) / pixelsPerUnit, nullptr);
    texture->mImage = std::move(image);
    return texture;
}

TexturePtr Texture::renderTarget(std::string name, int width, int height) {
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
    return *mImage;
}

Image& Texture::edit() {
    image();
    mEdited = true;
    return *mImage;
}

Pixel Texture::pixelAt(Vec2 position) const {
    const Image& pixels = image();
    const Vec2 at = glm::floor(position / mSize * Vec2(pixels.width, pixels.height));
    return pixels.at(static_cast<int>(at.x), static_cast<int>(at.y));
}

} // namespace blorvy
