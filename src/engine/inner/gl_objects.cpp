#include "engine/inner/gl_objects.h"

#include <GLES2/gl2ext.h>
#include <GLES3/gl32.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string_view>

namespace blorvy::gl {

namespace {

constexpr long kBytesToKeep = 12'000'000, kPixelsWorthHalving = 60'000;
/// Ten seconds; and what less than this takes is not worth reading again.
constexpr long kStepsToKeepUnused = 600, kBytesWorthGivingBack = 65'536;
/// A picture may be drawn this much larger than it is before it looks soft.
constexpr float kStretch = 1.12f;

void premultiply(Pixel& p) {
    if (p.a < 255) p = {GLubyte(p.r * p.a / 255), GLubyte(p.g * p.a / 255), GLubyte(p.b * p.a / 255), p.a};
}

/// Of `p`, the pixel `right` of it and those `below` them.
Pixel meanOf(const Pixel* p, int right, int below) {
    const auto mean = [&](GLubyte Pixel::*part) {
        return GLubyte((p[0].*part + p[right].*part + p[below].*part + p[below + right].*part + 2) / 4);
    };
    return {mean(&Pixel::r), mean(&Pixel::g), mean(&Pixel::b), mean(&Pixel::a)};
}

/// An odd last row or column is left out.
int halfOf(int length) {
    return std::max(length / 2, 1);
}

void halve(Image& image) {
    const int width = halfOf(image.width), height = halfOf(image.height);
    const int right = image.width > 1, below = image.height > 1 ? image.width : 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels[y * width + x] = meanOf(&image.pixels[2 * y * below + 2 * x * right], right, below);
    image.width = width;
    image.height = height;
    image.pixels.resize(width * height);
}

Image halvedOf(const Image& image) {
    Image half(halfOf(image.width), halfOf(image.height));
    const int right = image.width > 1, below = image.height > 1 ? image.width : 0;
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            half.pixels[y * half.width + x] = meanOf(&image.pixels[2 * y * below + 2 * x * right], right, below);
    return half;
}

/// Around its centre, the tallest rectangle of opaque pixels that reaches from the top of that to its bottom, and the
/// widest that reaches from side to side, as their first column and row and their end: for a picture whose edges or
/// corners are clear, what lies between its corners.
template <typename Opaque>
std::array<glm::ivec4, 2> opaqueBandsOf(int width, int height, const Opaque& opaque) {
    std::array<glm::ivec4, 2> bands{};
    const int x = width / 2, y = height / 2;
    if (width == 0 || height == 0 || !opaque(x, y)) return bands;
    const auto runThrough = [](int at, int count, const auto& isOpaque) {
        glm::ivec2 run(at, at + 1);
        while (run.x > 0 && isOpaque(run.x - 1)) --run.x;
        while (run.y < count && isOpaque(run.y)) ++run.y;
        return run;
    };
    // As wide as the narrowest run across it of the rows that the centre's column reaches, and the other way round.
    const glm::ivec2 column = runThrough(y, height, [&](int row) { return opaque(x, row); });
    glm::ivec2 across(0, width);
    for (int row = column.x; row < column.y; ++row) {
        const glm::ivec2 run = runThrough(x, width, [&](int at) { return opaque(at, row); });
        across = {std::max(across.x, run.x), std::min(across.y, run.y)};
    }
    const glm::ivec2 row = runThrough(x, width, [&](int at) { return opaque(at, y); });
    glm::ivec2 upDown(0, height);
    for (int at = row.x; at < row.y; ++at) {
        const glm::ivec2 run = runThrough(y, height, [&](int other) { return opaque(at, other); });
        upDown = {std::max(upDown.x, run.x), std::min(upDown.y, run.y)};
    }
    bands[0] = {across.x, column.x, across.y, column.y};
    bands[1] = {row.x, upDown.x, row.y, upDown.y};
    return bands;
}

std::array<glm::ivec4, 2> opaqueBandsOf(const Image& image) {
    return opaqueBandsOf(image.width, image.height,
                         [&](int x, int y) { return image.pixels[long(y) * image.width + x].a == 255; });
}

/// A picture of shades takes its one channel for all four.
void setShades(bool shades) {
    const GLenum parts[] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
    const GLint own[] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, parts[i], shades ? GL_RED : own[i]);
}

} // namespace

std::vector<Picture*>& Picture::all() {
    static auto& pictures = *std::make_unique<std::vector<Picture*>>().release(); // outlives static textures
    return pictures;
}

Picture::Picture() {
    glGenTextures(1, &mTexture);
    all().push_back(this);
}

Picture::~Picture() {
    std::erase(all(), this);
    if (!isUsable()) return;
    glDeleteTextures(1, &mTexture);
    glDeleteFramebuffers(2, mFramebuffers);
    glDeleteRenderbuffers(2, mRenderbuffers);
}

namespace {

/// What a copy shows of itself, as `keep` needs it.
PreparedPicture::Head headOf(const Image& image, bool still, bool opaque) {
    // Premultiplied, white and its shades of clear (letters, for one) are alike in all four channels, and a picture
    // of one colour is that colour however it is drawn.
    PreparedPicture::Head head{.shades = true, .oneColour = !image.pixels.empty()};
    glm::ivec4 shown(image.width, image.height, 0, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Pixel& p = image.pixels[long(y) * image.width + x];
            head.shades = head.shades && p.r == p.a && p.g == p.a && p.b == p.a;
            head.oneColour = head.oneColour && p == image.pixels.front();
            // Premultiplied, a clear pixel is clear in all four channels.
            if (p.a != 0 || p.r != 0 || p.g != 0 || p.b != 0)
                shown = {std::min(shown.x, x), std::min(shown.y, y), std::max(shown.z, x + 1),
                         std::max(shown.w, y + 1)};
        }
    head.shown = shown.x < shown.z ? shown : glm::ivec4(0);
    // Not for a picture that keeps changing, which is not drawn over others as a backdrop is.
    if (still && !opaque && !head.shades)
        head.bands = opaqueBandsOf(head.oneColour ? Image(1, 1, image.pixels.front()) : image);
    return head;
}

/// Premultiplied, and halved as it is read when `halve`, which takes two rows at a time as `halve` does. False when the
/// rows cannot be read.
bool readPremultiplied(PngRows& rows, bool halve, Image& image, bool& opaque) {
    const int width = rows.width(), height = rows.height();
    opaque = true;
    if (!halve) {
        image = Image(width, height);
        for (int y = 0; y < height; ++y)
            if (!rows.next(&image.pixels[long(y) * width])) return false;
        for (Pixel& p : image.pixels) {
            opaque = opaque && p.a == 255;
            premultiply(p);
        }
        return true;
    }
    image = Image(halfOf(width), halfOf(height));
    std::vector<Pixel> two(2 * width);
    const int right = width > 1, below = height > 1 ? width : 0, count = below ? 2 : 1;
    for (int y = 0; y < image.height; ++y) {
        for (int row = 0; row < count; ++row)
            if (!rows.next(&two[row * width])) return false;
        for (Pixel& p : std::span(two).first(count * width)) {
            opaque = opaque && p.a == 255;
            premultiply(p);
        }
        for (int x = 0; x < image.width; ++x)
            image.pixels[y * image.width + x] = meanOf(&two[2 * x * right], right, below);
    }
    return true;
}

} // namespace

PreparedPicture PreparedPicture::of(Image premultiplied, bool opaque, bool mipmaps, bool still) {
    PreparedPicture prepared{.width = premultiplied.width, .height = premultiplied.height, .opaque = opaque};
    prepared.levels.push_back(std::move(premultiplied));
    while (mipmaps && prepared.levels.back().pixels.size() > 1)
        prepared.levels.push_back(halvedOf(prepared.levels.back()));
    prepared.heads[0] = headOf(prepared.levels[0], still, opaque);
    return prepared;
}

std::unique_ptr<PreparedPicture> PreparedPicture::read(PngRows& rows, bool halve) {
    Image image;
    bool opaque = true;
    if (!readPremultiplied(rows, halve, image, opaque)) return nullptr;
    auto prepared = std::make_unique<PreparedPicture>(of(std::move(image), opaque, true, true));
    prepared->width = rows.width();
    prepared->height = rows.height();
    prepared->firstLevel = halve;
    // Drawn smaller than it was thought, it starts from its second copy.
    if (prepared->levels.size() > 1) prepared->heads[1] = headOf(prepared->levels[1], true, opaque);
    // A picture of shades waits for its drawing in the one channel that the driver is given: the book's sheet of
    // letters, read ahead as its scene is built and first drawn when a page's words show, held 8.4 MB where 2.1.
    const auto ofShades = [](const PreparedPicture::Head& head) { return head.shades && !head.oneColour; };
    if (ofShades(prepared->heads[0]) && (prepared->levels.size() < 2 || ofShades(prepared->heads[1]))) {
        for (Image& level : prepared->levels) {
            auto& channel = prepared->shades.emplace_back(level.pixels.size());
            std::ranges::transform(level.pixels, channel.begin(), &Pixel::a);
            std::vector<Pixel>().swap(level.pixels);
        }
    }
    return prepared;
}

void Picture::upload(Image&& image, Copies copies, Vec2 wanted) {
    mOpaque = true;
    for (Pixel& p : image.pixels) {
        mOpaque = mOpaque && p.a == 255;
        premultiply(p);
    }
    mHalved = needsHalving(image.width, image.height, wanted);
    if (mHalved) halve(image);
    keep(std::move(image), copies, wanted);
}

bool Picture::upload(PngRows& rows, Copies copies, Vec2 wanted) {
    const bool halved = needsHalving(rows.width(), rows.height(), wanted);
    if (!halved && long(rows.width()) * rows.height() * 4 >= kBandedFrom) return uploadInBands(rows, copies, wanted);
    Image image;
    bool opaque = true;
    if (!readPremultiplied(rows, halved, image, opaque)) return false;
    mOpaque = opaque;
    mHalved = halved;
    keep(std::move(image), copies, wanted);
    return true;
}

bool Picture::uploadInBands(PngRows& rows, Copies copies, Vec2 wanted) {
    const int width = rows.width(), height = rows.height();
    const bool still = copies != Copies::None;
    const bool mipmaps =
        copies == Copies::All || (copies == Copies::AsDrawn && !needsNoCopies({width, height}, wanted));
    glBindTexture(GL_TEXTURE_2D, mTexture);
    setFilters(mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, GL_LINEAR);
    setShades(false);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // What `headOf` finds, row by row: whether it is of shades alone, with their one channel kept until a pixel shows
    // that it is not, whether it is of one colour, the part that shows, and which pixels are opaque, for its bands.
    bool opaque = true, shades = true, oneColour = true;
    Pixel first{};
    glm::ivec4 shown(width, height, 0, 0);
    std::vector<GLubyte> alphas;
    std::vector<bool> opaquePixels;
    // The second copy is made from each two rows as they come, as `halvedOf` makes it; the odd last row is left out.
    Image second;
    const int right = width > 1;
    constexpr int kBandRows = 32; // even, so that each two rows of the second copy's lie in one band
    std::vector<Pixel> band(size_t(width) * std::min(kBandRows, height));
    for (int top = 0; top < height; top += kBandRows) {
        const int count = std::min(kBandRows, height - top);
        for (int row = 0; row < count; ++row)
            if (!rows.next(&band[size_t(row) * width])) return false;
        // Taken once the first band has been read: a file that cannot be read from its start takes none of it.
        if (top == 0) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            alphas.reserve(size_t(width) * height);
            opaquePixels.resize(size_t(width) * height);
            if (mipmaps && long(width) * height > 1) second = Image(halfOf(width), halfOf(height));
        }
        for (int row = 0; row < count; ++row)
            for (int x = 0; x < width; ++x) {
                Pixel& p = band[size_t(row) * width + x];
                opaque = opaque && p.a == 255;
                opaquePixels[size_t(top + row) * width + x] = p.a == 255;
                premultiply(p);
                if (top + row == 0 && x == 0) first = p;
                if (shades && !(p.r == p.a && p.g == p.a && p.b == p.a)) {
                    shades = false;
                    std::vector<GLubyte>().swap(alphas);
                }
                if (shades) alphas.push_back(p.a);
                oneColour = oneColour && p == first;
                if (p.a != 0 || p.r != 0 || p.g != 0 || p.b != 0)
                    shown = {std::min(shown.x, x), std::min(shown.y, top + row), std::max(shown.z, x + 1),
                             std::max(shown.w, top + row + 1)};
            }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, count, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        if (second.pixels.empty()) continue;
        const int below = height > 1 ? width : 0;
        for (int y = top / 2; y < std::min(second.height, (top + count) / 2 + (height == 1)); ++y)
            for (int x = 0; x < second.width; ++x)
                second.pixels[size_t(y) * second.width + x] =
                    meanOf(&band[size_t(2 * y - top) * width * (below != 0) + 2 * x * right], right, below);
    }
    std::vector<Pixel>().swap(band);

    mOpaque = opaque;
    mHalved = false;
    mWithoutCopies = still && !mipmaps;
    mWidth = width;
    mHeight = height;
    mOpaqueBands = still && !opaque && !shades
                       ? opaqueBandsOf(oneColour ? 1 : width, oneColour ? 1 : height,
                                       [&](int x, int y) { return bool(opaquePixels[size_t(y) * width + x]); })
                       : std::array<glm::ivec4, 2>{};
    mShown = shown.x < shown.z ? shown : glm::ivec4(0);
    mWhite = oneColour && first == Pixel{255, 255, 255, 255};
    mBytes = (oneColour ? 1 : long(width) * height) * (shades ? 1 : 4);
    mStorage = glm::ivec2(0);
    mMipmapped = mipmaps;
    const auto hand = [&](int index, const Image& image) {
        if (shades) {
            std::vector<GLubyte> channel(image.pixels.size());
            std::ranges::transform(image.pixels, channel.begin(), &Pixel::a);
            glTexImage2D(GL_TEXTURE_2D, index, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         channel.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.pixels.data());
        }
    };
    setShades(shades);
    // One colour is that colour however it is drawn, and of shades the driver is given their one channel, as `keep`
    // hands them over.
    if (oneColour) {
        hand(0, Image(1, 1, first));
        return true;
    }
    if (shades) glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alphas.data());
    std::vector<GLubyte>().swap(alphas);
    for (int index = 1; !second.pixels.empty(); ++index) {
        hand(index, second);
        second = second.pixels.size() > 1 ? halvedOf(second) : Image();
    }
    return true;
}

bool Picture::upload(const PreparedPicture& prepared, Copies copies, Vec2 wanted) {
    const bool halved = needsHalving(prepared.width, prepared.height, wanted);
    const int level = int(halved) - prepared.firstLevel;
    if (level < 0 || level >= std::ssize(prepared.levels) || level >= std::ssize(prepared.heads)) return false;
    mOpaque = prepared.opaque;
    mHalved = halved;
    keep(prepared, level, copies, wanted);
    return true;
}

bool Picture::needsNoCopies(glm::ivec2 kept, Vec2 wanted) {
    return long(kept.x) * kept.y > kPixelsWorthHalving && wanted.x >= kLeastWholeShare * float(kept.x) &&
           wanted.y >= kLeastWholeShare * float(kept.y);
}

void Picture::keep(Image image, Copies copies, Vec2 wanted) {
    const bool mipmaps =
        copies == Copies::All || (copies == Copies::AsDrawn && !needsNoCopies({image.width, image.height}, wanted));
    keep(PreparedPicture::of(std::move(image), mOpaque, mipmaps, copies != Copies::None), 0, copies, wanted);
}

void Picture::keep(const PreparedPicture& prepared, size_t level, Copies copies, Vec2 wanted) {
    const Image& first = prepared.levels[level];
    const PreparedPicture::Head& head = prepared.heads[level];
    const bool still = copies != Copies::None;
    const bool mipmaps =
        copies == Copies::All || (copies == Copies::AsDrawn && !needsNoCopies({first.width, first.height}, wanted));
    mWithoutCopies = still && !mipmaps;
    mWidth = first.width;
    mHeight = first.height;
    mOpaqueBands = still && !mOpaque && !head.shades ? head.bands : std::array<glm::ivec4, 2>{};
    mShown = head.shown;
    mWhite = head.oneColour && first.pixels.front() == Pixel{255, 255, 255, 255};
    mBytes = (head.oneColour ? 1 : long(first.width) * first.height) * (head.shades ? 1 : 4);
    mStorage = glm::ivec2(0);

    glBindTexture(GL_TEXTURE_2D, mTexture);
    mMipmapped = mipmaps;
    setFilters(mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, GL_LINEAR);
    setShades(head.shades);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image one = head.oneColour ? Image(1, 1, first.pixels.front()) : Image();
    std::vector<GLubyte> shades;
    for (size_t at = level; at < prepared.levels.size(); ++at) {
        const Image& image = head.oneColour ? one : prepared.levels[at];
        const int index = int(at - level);
        if (!head.oneColour && at < prepared.shades.size()) {
            glTexImage2D(GL_TEXTURE_2D, index, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         prepared.shades[at].data());
        } else if (head.shades) {
            shades.resize(image.pixels.size());
            std::ranges::transform(image.pixels, shades.begin(), &Pixel::a);
            glTexImage2D(GL_TEXTURE_2D, index, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         shades.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.pixels.data());
        }
        if (!mipmaps || long(image.width) * image.height <= 1) break;
    }
}

void Picture::upload(const Image& image, Copies copies, Vec2 wanted) {
    const bool opaque = std::ranges::all_of(image.pixels, [](Pixel p) { return p.a == 255; });
    if (!opaque || copies != Copies::None || needsHalving(image.width, image.height, wanted))
        return upload(Image(image), copies, wanted);
    mOpaque = true;
    mHalved = false;
    store(image, false);
}

bool Picture::needsHalving(int width, int height, Vec2 wanted) {
    return long(width) * height > kPixelsWorthHalving && wanted.x <= kStretch * width / 2 &&
           wanted.y <= kStretch * height / 2;
}

void Picture::store(const Image& image, bool mipmaps) {
    mWhite = false;
    mWithoutCopies = false;
    mOpaqueBands = {};
    mWidth = image.width;
    mHeight = image.height;
    mShown = {0, 0, mWidth, mHeight};
    mBytes = long(mWidth) * mHeight * 4;
    glBindTexture(GL_TEXTURE_2D, mTexture);
    mMipmapped = mipmaps;
    setFilters(mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, GL_LINEAR);
    setShades(false);
    // Storage made anew at every change of a page would cost as much as the copy.
    if (!mipmaps && mStorage == glm::ivec2(mWidth, mHeight))
        return glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    mStorage = mipmaps ? glm::ivec2(0) : glm::ivec2(mWidth, mHeight);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
}

std::array<Rect, 2> Picture::opaqueBands(Vec2 pixels) const {
    std::array<Rect, 2> bands;
    if (mWidth <= 0 || mHeight <= 0 || pixels.x <= 0 || pixels.y <= 0) return bands;
    // Each pixel is filtered from the smaller copy that it is drawn from, a pixel or so of it around its centre, and a
    // pixel of a smaller copy is the mean of several of the first: so many of its pixels along the edge of a band may
    // show some of what lies beyond. The copy is taken one smaller than the window's pixels ask for, to be safe.
    const auto margin = [&](float size, float drawn) {
        const float level = std::max(std::floor(std::log2(size / drawn) + 0.5f), 0.f) + 1;
        return 3 * std::exp2(level);
    };
    const Vec2 edge(margin(mWidth, pixels.x), margin(mHeight, pixels.y));
    // Along the picture's own edges, what lies beyond is the same pixels.
    const auto span = [](int start, int end, int size, float edge) {
        return std::pair(start == 0 ? 0.f : start + edge, end == size ? float(size) : end - edge);
    };
    for (size_t i = 0; i < bands.size(); ++i) {
        const glm::ivec4 band = mOpaqueBands[i];
        const auto [left, right] = span(band.x, band.z, mWidth, edge.x);
        const auto [top, bottom] = span(band.y, band.w, mHeight, edge.y);
        if (left < right && top < bottom)
            bands[i] = Rect(left / mWidth, top / mHeight, (right - left) / mWidth, (bottom - top) / mHeight);
    }
    return bands;
}

Rect Picture::shownPart(Vec2 pixels) const {
    // Not known, or clear all over, as is rare: all of it.
    if (mWidth <= 0 || mHeight <= 0 || pixels.x <= 0 || pixels.y <= 0 || mShown.x >= mShown.z || mShown.y >= mShown.w)
        return Rect(0, 0, 1, 1);
    // As for the opaque bands: a pixel drawn from a smaller copy filters some of the first's pixels around it, and a
    // pixel of that copy is the mean of several of the first, so the part grows by as many as may reach into it.
    const auto margin = [&](float size, float drawn) {
        const float level = std::max(std::floor(std::log2(size / drawn) + 0.5f), 0.f) + 1;
        return 3 * std::exp2(level);
    };
    const Vec2 edge(margin(mWidth, pixels.x), margin(mHeight, pixels.y));
    const float left = std::max(mShown.x - edge.x, 0.f), right = std::min(mShown.z + edge.x, float(mWidth)),
                top = std::max(mShown.y - edge.y, 0.f), bottom = std::min(mShown.w + edge.y, float(mHeight));
    return Rect(left / mWidth, top / mHeight, (right - left) / mWidth, (bottom - top) / mHeight);
}

bool Picture::serves(Vec2 wanted, bool flat) {
    mLastFrame = sFrame;
    mLastStep = sStep;
    return mWidth > 0 && !(mHalved && (wanted.x > kStretch * mWidth || wanted.y > kStretch * mHeight)) &&
           !(mWithoutCopies && !(flat && needsNoCopies({mWidth, mHeight}, wanted)));
}

void Picture::trim(long step) {
    ++sFrame;
    sStep = step;
    long bytes = 0;
    std::vector<Picture*> idle;
    for (Picture* picture : all()) {
        if (!picture->isUsable() || picture->isTarget() || picture->mWidth == 0) continue;
        bytes += picture->mBytes;
        if (picture->mLastFrame < sFrame - 2) idle.push_back(picture);
    }
    std::ranges::sort(idle, {}, &Picture::mLastFrame);
    for (Picture* picture : idle) {
        // A large one that has not been drawn for a while gives its memory back whatever the others take: most such
        // are shown once, as a round's pictures, and were held until their scene ended. A small one, as a line of
        // text, is kept for when it shows again.
        if (bytes <= kBytesToKeep &&
            (picture->mLastStep >= sStep - kStepsToKeepUnused || picture->mBytes < kBytesWorthGivingBack))
            continue;
        bytes -= picture->mBytes;
        glDeleteTextures(1, &picture->mTexture);
        glGenTextures(1, &picture->mTexture);
        picture->mWidth = picture->mHeight = 0;
        picture->mStorage = glm::ivec2(0);
        picture->mTiled = true;
        picture->mMinFilter = 0;
        picture->mMagFilter = GL_LINEAR;
    }
}

long Picture::bytesHeld() {
    long bytes = 0;
    for (const Picture* picture : all())
        if (picture->isUsable() && !picture->isTarget()) bytes += picture->mWidth > 0 ? picture->mBytes : 0;
    return bytes;
}

void Picture::letDriverGiveBack(int drawings) {
    GLint drawn = 0, read = 0, viewport[4] = {};
    GLfloat clearColour[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    {
        Picture few;
        for (int drawing = 0; drawing < drawings; ++drawing) {
            few.beginDrawing(4, 4, false, false);
            glClear(GL_COLOR_BUFFER_BIT);
            few.endDrawing();
            glFlush();
        }
        glFinish();
    }
    if (scissored) glEnable(GL_SCISSOR_TEST);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawn);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
}

void Picture::setFilters(GLint min, GLint mag) {
    if (min != mMinFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mMinFilter = min);
    if (mag != mMagFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mMagFilter = mag);
}

void Picture::bind(bool tiled, Sampling sampling) {
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // Looked up at the centres of its pixels, the nearest one is the one that filtering takes whole.
    const bool exact = sampling == Sampling::Exact;
    setFilters(exact                                         ? GL_NEAREST
               : mMipmapped && sampling == Sampling::Smaller ? GL_LINEAR_MIPMAP_NEAREST
                                                             : GL_LINEAR,
               exact ? GL_NEAREST : GL_LINEAR);
    if (tiled == mTiled) return;
    mTiled = tiled;
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

long Picture::bytesDrawnWith() const {
    if (!isTarget()) return 0;
    const long pixels = long(mWidth) * mHeight;
    return pixels * 4 + (mSmooth ? pixels * 16 : 0) + (mDeep ? pixels * (mSmooth ? 16 : 4) : 0);
}

void Picture::giveBackBeforeTakingAnew() {
    if (bytesDrawnWith() < kLetGoFrom) return;
    release();
    letDriverGiveBack(kLetGoDrawings);
}

void Picture::beginDrawing(int width, int height, bool smooth, bool deep) {
    mWhite = false;
    mShown = glm::ivec4(0); // what it will show is not known
    if (!isTarget() || width != mWidth || height != mHeight || smooth != mSmooth || deep != mDeep || mWindowsOrder) {
        giveBackBeforeTakingAnew();
        mWindowsOrder = false;
        if (isTarget()) {
            glDeleteFramebuffers(2, mFramebuffers);
            glDeleteRenderbuffers(2, mRenderbuffers);
        }
        glGenFramebuffers(2, mFramebuffers);
        glGenRenderbuffers(2, mRenderbuffers);
        mWidth = width;
        mHeight = height;
        mSmooth = smooth;
        mDeep = deep;
        mHalved = false;
        mStorage = glm::ivec2(0);
        mBytes = long(width) * height * 4;
        glBindTexture(GL_TEXTURE_2D, mTexture);
        mMipmapped = mWithoutCopies = false;
        setFilters(GL_LINEAR, GL_LINEAR);
        setShades(false);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[1]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
        glClearColor(0, 0, 0, 0); // a new target is clear, as a camera that has not drawn leaves it
        glClear(GL_COLOR_BUFFER_BIT);
        const auto attach = [&](int kind, int samples, GLenum format, GLenum attachment) {
            glBindRenderbuffer(GL_RENDERBUFFER, mRenderbuffers[kind]);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, mRenderbuffers[kind]);
        };
        if (smooth) {
            glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[0]);
            attach(0, 4, GL_RGBA8, GL_COLOR_ATTACHMENT0);
        }
        if (deep) attach(1, smooth ? 4 : 0, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[smooth ? 0 : 1]);
    glViewport(0, 0, width, height);
}

void Picture::endDrawing() {
    if (mSmooth) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffers[0]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffers[1]);
        glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Picture::copyUpright(Rect pixels, glm::ivec2 at) {
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffers[1]);
    const int x = int(pixels.x), y = int(pixels.y), width = int(pixels.width), height = int(pixels.height);
    glBlitFramebuffer(x, mHeight - y - height, x + width, mHeight - y, at.x, at.y + height, at.x + width, at.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
}

KeptPicture::~KeptPicture() {
    clear();
}

bool KeptPicture::canCopy(bool smooth) {
    // Copies of pictures, with their smoothing and depth, come with the third version of OpenGL ES's second revision;
    // before it, only pictures of one sample a pixel can be copied into others, by a blit.
    static const bool copiesImages = [] {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        int major = 0, minor = 0;
        return version && std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 &&
               (major > 3 || (major == 3 && minor >= 2));
    }();
    return copiesImages || !smooth;
}

void KeptPicture::clear() {
    const bool letsGo = mFramebuffer && isUsable();
    if (letsGo) {
        glDeleteFramebuffers(1, &mFramebuffer);
        const GLuint buffers[] = {mColour, mDepth};
        glDeleteRenderbuffers(2, buffers);
    }
    const long held = bytes();
    mFramebuffer = mColour = mDepth = 0;
    mWidth = mHeight = 0;
    if (letsGo && held >= Picture::kLetGoFrom) Picture::letDriverGiveBack(Picture::kLetGoDrawings);
}

void KeptPicture::beginDrawing(int width, int height, bool smooth) {
    if (!fits(width, height, smooth)) {
        clear();
        belongToContext();
        mWidth = width;
        mHeight = height;
        mSmooth = smooth;
        glGenFramebuffers(1, &mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        GLuint buffers[2];
        glGenRenderbuffers(2, buffers);
        mColour = buffers[0];
        mDepth = buffers[1];
        // As those of a picture drawn into, so that one is copied into the other as it is.
        const int samples = smooth ? 4 : 0;
        glBindRenderbuffer(GL_RENDERBUFFER, mColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColour);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, width, height);
}

void KeptPicture::endDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void KeptPicture::copyInto(const Picture& into, Rect pixels) const {
    const int x = std::max(0, int(pixels.x)), y = std::max(0, int(pixels.y)),
              width = std::min(mWidth, int(pixels.right())) - x, height = std::min(mHeight, int(pixels.bottom())) - y;
    const GLuint drawn = into.mFramebuffers[mSmooth ? 0 : 1];
    if (width > 0 && height > 0) {
        if (canCopy(true)) {
            // The driver copies the buffers as they are, where a blit could take a way of drawing of its own.
            const auto [colour, kind] = mSmooth ? std::pair(into.mRenderbuffers[0], GLenum(GL_RENDERBUFFER))
                                                : std::pair(into.mTexture, GLenum(GL_TEXTURE_2D));
            glCopyImageSubData(mColour, GL_RENDERBUFFER, 0, x, y, 0, colour, kind, 0, x, y, 0, width, height, 1);
            glCopyImageSubData(mDepth, GL_RENDERBUFFER, 0, x, y, 0, into.mRenderbuffers[1], GL_RENDERBUFFER, 0, x, y, 0,
                               width, height, 1);
        } else {
            // Without a scissor, a blit of the same size and kind copies the pixels as they are.
            GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawn);
            glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height,
                              GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            if (scissored) glEnable(GL_SCISSOR_TEST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
}

void Picture::readInto(glm::ivec4 part, Pixel* into) {
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[1]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(part.x, part.y, part.z - part.x, part.w - part.y, GL_RGBA, GL_UNSIGNED_BYTE, into);
}

bool Picture::takesWindowsOrder() {
    // Such a picture is copied into a window of that order as memory, where a picture of another order is converted
    // pixel by pixel, which takes a software driver as long as drawing it.
    static const bool windowsOrder = [] {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i)
            if (const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
                name && std::string_view(name) == "GL_EXT_texture_format_BGRA8888")
                return true;
        return false;
    }();
    return windowsOrder;
}

void Picture::holdForWindow(glm::ivec2 size) {
    const bool windowsOrder = takesWindowsOrder();
    if (isTarget() && !mDeep && !mSmooth && mWindowsOrder == windowsOrder && mWidth == size.x && mHeight == size.y)
        return;
    release();
    glGenFramebuffers(2, mFramebuffers);
    glGenRenderbuffers(2, mRenderbuffers);
    mWidth = size.x;
    mHeight = size.y;
    mWindowsOrder = windowsOrder;
    mBytes = long(size.x) * size.y * 4;
    glBindTexture(GL_TEXTURE_2D, mTexture);
    mMipmapped = mWithoutCopies = false;
    setFilters(GL_NEAREST, GL_NEAREST);
    setShades(false);
    const GLenum format = windowsOrder ? GL_BGRA_EXT : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, windowsOrder ? GL_BGRA_EXT : GL_RGBA8, size.x, size.y, 0, format, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[1]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Picture::put(glm::ivec2 at, glm::ivec2 size, const Pixel* pixels) {
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, size.x, size.y, mWindowsOrder ? GL_BGRA_EXT : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
}

void Picture::release() {
    if (isTarget()) {
        glDeleteFramebuffers(2, mFramebuffers);
        glDeleteRenderbuffers(2, mRenderbuffers);
        std::fill_n(mFramebuffers, 2, 0);
        std::fill_n(mRenderbuffers, 2, 0);
    }
    glDeleteTextures(1, &mTexture);
    glGenTextures(1, &mTexture);
    mWidth = mHeight = 0;
    mBytes = 0;
    mStorage = glm::ivec2(0);
    mTiled = true;
    mMipmapped = mWithoutCopies = false;
    mMinFilter = 0; // as a new texture's
    mMagFilter = GL_LINEAR;
    mWindowsOrder = false;
}

Image Picture::read(bool straight) {
    Image image(mWidth, mHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[1]);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!straight) return image;
    for (Pixel& p : image.pixels) {
        const auto straight = [&](int value) { return GLubyte(std::min(value * 255 / p.a, 255)); };
        if (p.a > 0) p = {straight(p.r), straight(p.g), straight(p.b), p.a};
    }
    return image;
}

void Picture::copyToWindow() {
    glDisable(GL_SCISSOR_TEST); // which would leave out what lies beyond it
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffers[1]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Geometry::Geometry(const Mesh::Part& part) : mIndexCount(part.indices.size()) {
    glGenVertexArrays(1, &mArray);
    glGenBuffers(2, mBuffers);
    glBindVertexArray(mArray);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, part.vertices.size() * sizeof(Vertex), part.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, part.indices.size() * 4, part.indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, int count, GLenum type, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, GL_FLOAT, offsetof(Vertex, position));
    attribute(1, 2, GL_FLOAT, offsetof(Vertex, uv));
    attribute(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    attribute(3, 3, GL_FLOAT, offsetof(Vertex, normal));
}

Geometry::~Geometry() {
    if (!isUsable()) return;
    glDeleteVertexArrays(1, &mArray);
    glDeleteBuffers(2, mBuffers);
}

void Geometry::draw() const {
    glBindVertexArray(mArray);
    glDrawElements(GL_TRIANGLES, mIndexCount, GL_UNSIGNED_INT, nullptr);
}

void Geometry::draw(std::uint32_t first, std::uint32_t count) const {
    glBindVertexArray(mArray);
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(first) * sizeof(std::uint32_t)));
}

GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint program = glCreateProgram();
    std::string messages;
    char message[1024] = {};
    for (const GLenum kind : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
        const char* source[] = {"#version 300 es\nprecision highp float;\n",
                                (kind == GL_VERTEX_SHADER ? vertexSource : fragmentSource).c_str()};
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 2, source, nullptr);
        glCompileShader(shader);
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        messages += message;
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) throw std::runtime_error("The graphics driver refused a shader: " + messages);
    return program;
}

} // namespace blorvy::gl
