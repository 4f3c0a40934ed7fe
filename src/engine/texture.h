#pragma once

#include "engine/math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

/// Pixels in memory, rows from the top, alpha not premultiplied.
struct Image {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    Image() = default;
    Image(int w, int h, Pixel fill = {}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    /// Transparent outside the image.
    Pixel at(int x, int y) const { return inside(x, y) ? pixels[y * width + x] : Pixel{}; }
    /// Does nothing outside the image.
    void set(int x, int y, Pixel pixel) {
        if (inside(x, y)) pixels[y * width + x] = pixel;
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    /// Blends `other` over this image with its top left corner at (x, y).
    void draw(const Image& other, int x, int y);

    static std::optional<Image> decodePng(std::string_view bytes);
    bool savePng(const std::string& path) const;
    bool operator==(const Image&) const = default;
};

class Texture;
using TexturePtr = std::shared_ptr<Texture>;
struct RenderPass;

/// A picture to draw. Its size is logical; baked pictures hold two pixels to the unit. Pixels are made only when they
/// are drawn or asked for.
class Texture {
public:
    Texture(std::string name, Vec2 size, std::function<Image()> source);

    static TexturePtr fromImage(std::string name, Image image, float pixelsPerUnit = 1);
    /// A picture for a camera to draw into.
    static TexturePtr renderTarget(std::string name, int width, int height);
    static const TexturePtr& white();

    /// The lower-cased logical path of a baked picture; "text:cat" for printed text.
    const std::string& name() const { return mName; }
    float width() const { return mSize.x; }
    float height() const { return mSize.y; }
    Vec2 size() const { return mSize; }

    /// The true pixels, which stay in memory from then on.
    const Image& image() const;
    /// The same for changing; call it again in each step that changes them. Copy a baked picture first: it is shared.
    Image& edit();
    /// The pixel at a logical position from the top left.
    Pixel pixelAt(Vec2 position) const;

private:
    friend class Renderer;
    friend class Camera;

    std::string mName;
    Vec2 mSize;
    std::function<Image()> mSource;
    mutable std::optional<Image> mImage;
    bool mEdited = false, mIsTarget = false;
    std::shared_ptr<const RenderPass> mPendingPass;
    std::shared_ptr<void> mOnGpu;
};

} // namespace blorvy
