#include "foundation/my_font.h"

#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/text.h"
#include "foundation/basics.h"

namespace blorvy {
namespace {

constexpr float kPixelsPerUnit = 2; ///< of a baked picture
constexpr float kGap = 2;           ///< pixels after every letter
constexpr size_t kRecordSize = 6;   ///< bytes of the head and of each glyph: three 16-bit numbers
constexpr size_t kAcuteE = 90;      ///< the glyph that a sheet has in place of "{"

} // namespace

bool MyFont::Load(const std::string& name, Vec2 scale) {
    mLetters.clear();
    mHeight = 0;
    SetScaleFull(scale.x, scale.y);
    mFontTexture = assets::sheet(name);
    if (!mFontTexture) return false;

    const std::string metrics = assets::findText(name + "Info").value_or("");
    const auto number = [&](size_t record, size_t field) {
        const size_t at = record * kRecordSize + field * 2;
        return static_cast<unsigned char>(metrics[at]) + 256u * static_cast<unsigned char>(metrics[at + 1]);
    };
    if (metrics.size() < kRecordSize || metrics.size() < kRecordSize * (1 + number(0, 1))) {
        Common::LogError("The metrics of the font " + name + " are missing or cut short");
        return false;
    }

    mAscIIStart = number(0, 0);
    mHeight = static_cast<float>(number(0, 2));
    const Vec2 sheet = mFontTexture->size() * kPixelsPerUnit;
    for (size_t record = 1; record <= number(0, 1); ++record) {
        const Vec3 glyph(number(record, 0), number(record, 1), number(record, 2));
        mLetters.push_back(
            {{(glyph.x - 1) / sheet.x, glyph.y / sheet.y, glyph.z / sheet.x, (mHeight - 1) / sheet.y}, glyph.z});
    }
    mColor = {0.2f, 0.2f, 0.2f, 1};
    return true;
}

char32_t MyFont::ReplaceToValidChar(char32_t character) const {
    if (character == U'\uFFFD') character = '{';
    // The sheet has no curly quotes; a text that holds them gets the straight ones, not blanks.
    if (character == U'\u2019') character = '\'';
    if (character == U'\u201C' || character == U'\u201D') character = '"';
    return character >= mAscIIStart && character < mAscIIStart + mLetters.size() ? character : ' ';
}

const MyFont::Letter* MyFont::letterOf(char32_t character) const {
    character = ReplaceToValidChar(character);
    if (character == ' ') return nullptr;
    const bool isAcuteE = (character == 130 || character == 233) && mLetters.size() > kAcuteE;
    return &mLetters[isAcuteE ? kAcuteE : character - mAscIIStart];
}

float MyFont::advanceOf(const Letter* letter) const {
    return letter ? (letter->width + kGap) * mScale.x : GetSpace();
}

// Measured with the very glyphs that `Write` draws, so that "é" (drawn with the glyph at "{") is as wide on the page
// as it was in the layout.
float MyFont::GetLineWidth(std::string_view line) const {
    float width = 0;
    for (const char32_t character : text::decodeUtf8(line)) width += advanceOf(letterOf(character));
    return width;
}

void MyFont::SetColor(Color color) {
    mSavedColor = mColor;
    mColor = color;
}

Vec3 MyFont::Write(std::string_view line, Vec3 pen) const {
    const Vec3 up(0, mHeight * mGlyphScale.y, 0);
    for (const char32_t character : text::decodeUtf8(line)) {
        const Letter* letter = letterOf(character);
        if (letter) {
            const Vec3 across(letter->width * mGlyphScale.x, 0, 0);
            draw::quad({mFontTexture,
                        {pen + up, pen + up + across, pen + across, pen},
                        letter->uv,
                        mColor,
                        BookDrawDepths::mDrawLayer,
                        sortOrder});
        }
        pen.x += advanceOf(letter);
    }
    return pen;
}

void MyFont::WriteLine(float x, float y, std::string_view line) {
    const Vec3 start = mOrigin + Vec3(x, y, BookDrawDepths::mDrawOffsetFont);
    lastPos1 = start + Vec3(0, GetHeight(), 0);
    lastPos2 = Write(line, start);
}

Rect MyFont::GetLastRect() const {
    const Camera* camera = Camera::main();
    if (!camera) return {};
    const Vec3 from = camera->worldToScreen(lastPos1), to = camera->worldToScreen(lastPos2);
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

} // namespace blorvy
