#pragma once

#include "engine/texture.h"
#include "foundation/draw_depths.h"

namespace blorvy {

/// A box of a page layout: its position and its extent.
struct MyRect {
    float mPX = 0, mPY = 0, mEX = 0, mEY = 0;

    void Set(float x, float y, float width, float height) { *this = {x, y, width, height}; }
    std::string ToString() const;
};

/// A flat, unlit picture that its owner puts into the world each step, centred on the place given. It reads rightly for
/// a camera looking along +z.
class MyIcon {
public:
    /// Its translation is the origin of the relative draws. The identity at the start of every scene.
    static inline Mat4 mIconMtx{1};
    static void SetIconMtx(const Mat4& matrix) { mIconMtx = matrix; }

    /// The world's units that each logical unit of a picture takes at the factor 1.
    static constexpr float kWorldPerUnit = 0.001f;

    /// Each logical unit of the picture becomes `kWorldPerUnit` times the factor. Without a picture ("", or a
    /// missing one) the quad is plain and the factors are its size.
    void Init(float factorX, float factorY, std::string_view path);
    /// The size stays.
    void SetTexture(TexturePtr texture) { mTexture = std::move(texture); }
    const TexturePtr& texture() const { return mTexture; }
    void SetColor(Color color) { mColor = color; }
    void SetColor(float r, float g, float b, float a) { mColor = {r, g, b, a}; }

    /// At that place in the world.
    void Render(Vec3 position) const;
    /// From the icon origin; remembered in `mPos`.
    void Render(float x, float y, float z);
    /// From the icon origin, scaled.
    void Render(Vec3 offset, float scaleX, float scaleY) const;
    /// The same for a camera looking along -z.
    void Render2(Vec3 offset, float scaleX, float scaleY) const;
    /// At that place in the world, facing the main camera.
    void RenderBillboard(Vec3 position, float scaleX, float scaleY) const;

    /// A solid bar from the icon origin, `mDrawOffsetBubble` deep and TWELVE times as high as given. Colours: 1 red,
    /// 2 blue, 3 black, 4 grey-blue; any other draws nothing.
    static void RenderRect(float x0, float x1, float y0, float y1, int colour);

    float mWidth = 0.1f, mHeight = 0.1f; ///< of the picture, in its own units
    Vec2 mSize{0};                       ///< in the world
    Vec3 mPos{0};
    int sortOrder = 0; ///< among blended things

private:
    void drawAt(Vec3 position, Quat rotation, Vec2 scale) const;

    TexturePtr mTexture;
    Color mColor;
};

} // namespace blorvy
