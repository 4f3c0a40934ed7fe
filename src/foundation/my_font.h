#pragma once

#include "engine/texture.h"
#include "foundation/draw_depths.h"

namespace blorvy {

using MyColor = Color;

/// A bitmap font that writes a line into the world for this step, along +x, for a camera looking along +z. The one
/// sheet, "C_font_secunder", is Andika in Latin-1: lines 100 pixels high, an em of 78, the baseline 26 above the foot.
/// A character that it lacks is a blank. A font that is not loaded draws nothing and measures 0.
class MyFont {
public:
    /// `scale` is in world units for each pixel. Sets the colour to dark grey. False, and a line in the log, when the
    /// sheet or its metrics are missing or damaged.
    bool Load(const std::string& name, Vec2 scale);

    float GetLineWidth(std::string_view text) const;
    float GetHeight() const { return mScale.y * mHeight; }
    float GetSpace() const { return mLetters.empty() ? 0 : mLetters[0].width * mScale.x; }
    float GetScaleX() const { return mScale.x; }
    float GetScaleY() const { return mScale.y; }
    char32_t ReplaceToValidChar(char32_t character) const;

    /// Changes advances and measures, but not the size of the letters.
    void SetScale(float x, float y) { mScale = {x, y}; }
    void SetScaleFull(float x, float y) { mScale = mGlyphScale = {x, y}; }
    /// Keeps the colour before it for `PopColor`; one deep.
    void SetColor(Color color);
    void SetColor(float r, float g, float b, float a) { SetColor({r, g, b, a}); }
    void PopColor() { mColor = mSavedColor; }
    /// Only its translation counts.
    void SetTextMtx(const Mat4& matrix) { mOrigin = Vec3(matrix[3]); }

    /// From the line's lower left corner; returns the pen after the last character.
    Vec3 Write(std::string_view text, Vec3 position) const;
    /// At (x, y) from the text matrix's origin, `mDrawOffsetFont` deep.
    void WriteLine(float x, float y, std::string_view text);
    /// Where the main camera shows the last `WriteLine` on the screen.
    Rect GetLastRect() const;

    float mLYD = 0;                ///< for page layouts: taken off the step from line to line
    int sortOrder = 0;             ///< among blended things
    Vec3 lastPos1{0}, lastPos2{0}; ///< the top left and bottom right of the last `WriteLine`

private:
    struct Letter {
        Rect uv;
        float width;
    };

    /// Null for a blank.
    const Letter* letterOf(char32_t character) const;
    float advanceOf(const Letter* letter) const;

    TexturePtr mFontTexture;
    std::vector<Letter> mLetters;
    char32_t mAscIIStart = 0;
    float mHeight = 0;
    Vec2 mScale{0}, mGlyphScale{0};
    Vec3 mOrigin{0};
    Color mColor = kTransparent, mSavedColor = kTransparent;
};

} // namespace blorvy
