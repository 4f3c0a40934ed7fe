#pragma once

#include "engine/math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct png_struct_def;
struct png_info_def;

namespace blorvy {
namespace gl {
struct PreparedPicture;
}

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

/// The rows of a PNG picture, read from the top one at a time, so that a large picture can be made smaller as it is
/// read rather than be whole in memory first.
class PngRows {
public:
    /// Null when the bytes begin no PNG picture of a size that could be held.
    static std::unique_ptr<PngRows> open(std::string bytes);
    PngRows(const PngRows&) = delete;
    ~PngRows();

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    /// Fills `row` with the next row's `width()` pixels; false, then and ever after, when the file proves damaged.
    bool next(Pixel* row);

private:
    explicit PngRows(std::string bytes) : mBytes(std::move(bytes)) {}

    std::string mBytes;
    size_t mRead = 0;
    ::png_struct_def* mPng = nullptr;
    ::png_info_def* mInfo = nullptr;
    int mWidth = 0, mHeight = 0, mRow = 0;
    bool mFailed = false;
    std::vector<Pixel> mInterlaced; ///< which cannot be read by rows, so it is read whole
};

class Texture;
using TexturePtr = std::shared_ptr<Texture>;
struct RenderPass;

/// A picture to draw. Its size is logical; baked pictures hold two pixels to the unit. Pixels are made only when they
/// are drawn or asked for.
class Texture {
public:
    /// `rows`, where there is one, reads the same pixels as `source` by rows.
    Texture(std::string name, Vec2 size, std::function<Image()> source,
            std::function<std::unique_ptr<PngRows>()> rows = nullptr);

    static TexturePtr fromImage(std::string name, Image image, float pixelsPerUnit = 1);
    /// Made in code by `make` on the thread of work ahead, begun before what waits there, for its first drawing to
    /// take; made again here where it is wanted again. `make` must touch nothing that the main thread changes.
    static TexturePtr madeAhead(std::string name, Vec2 size, std::function<Image()> make);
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
    /// The true pixels, made anew where they are not in memory, and not kept: for a picture drawn into another.
    Image pixelsOnce() const;
    /// What makes the same pixels on another thread, as for a picture made ahead from this one: the pixels held, or
    /// the reading of a baked picture's file; else null.
    std::function<Image()> pixelsElsewhere() const;
    /// The same for changing; call it again in each step that changes them. Copy a baked picture first: it is shared.
    Image& edit();
    /// The pixel at a logical position from the top left.
    Pixel pixelAt(Vec2 position) const;
    /// Gives back what the driver holds of its pixels, as for a picture that does not show again soon; a later drawing
    /// reads them again.
    void giveBack() { mOnGpu.reset(); }
    /// Its pixels made ready for drawing on another thread, for its first drawing to take; `take` gives null where
    /// they could not be made, and the drawing then reads them itself. `hurry` has them begun before all else, as the
    /// frame that is about to draw them first is drawn.
    void prepareAhead(std::function<std::shared_ptr<const gl::PreparedPicture>()> take, std::function<void()> hurry) {
        mAhead = std::move(take);
        mHurry = std::move(hurry);
    }

private:
    friend class Renderer;
    friend class Camera;

    std::string mName;
    Vec2 mSize;
    std::function<Image()> mSource;
    std::function<std::unique_ptr<PngRows>()> mRows;
    mutable std::function<std::shared_ptr<const gl::PreparedPicture>()> mAhead;
    std::function<void()> mHurry;
    mutable std::optional<Image> mImage;
    bool mEdited = false, mIsTarget = false;
    std::shared_ptr<const RenderPass> mPendingPass, mDrawnPass;
    std::shared_ptr<void> mOnGpu;
};

} // namespace blorvy
