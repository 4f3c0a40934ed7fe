#include "engine/font.h"

#include "engine/assets.h"
#include "engine/inner/printing.h"
#include "engine/inner/surface.h"
#include "engine/log.h"
#include "engine/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

namespace blorvy {
namespace {

constexpr int kMeasuringPixels = 128;
constexpr const char* kFaceFiles[] = {"andika/Andika-Regular.ttf", "andika/Andika-Bold.ttf",
                                      "nanum/NanumSquareRoundR.ttf", "nanum/NanumSquareRoundB.ttf"};
/// The bake's Andika, whose "l" has a tail so that it never looks like "I": the installed one is a fallback.
constexpr const char* kContentFaces[] = {"fonts/andika-regular.ttf", "fonts/andika-bold.ttf"};

/// The bytes of a face from the content, which its fonts read for as long as they live; empty when there is none.
const std::string& contentFace(int face) {
    static std::map<int, std::string> faces;
    static const std::string kNone;
    if (const auto known = faces.find(face); known != faces.end()) return known->second;
    if (face >= int(std::size(kContentFaces))) return kNone;
    // Not kept when missing: the content folder may be set later.
    std::optional<std::string> bytes = assets::readFile(kContentFaces[face]);
    return bytes ? faces.emplace(face, std::move(*bytes)).first->second : kNone;
}

int faceFor(std::string_view line, bool bold) {
    const auto isHangul = [](char32_t c) { return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3130 && c <= 0x318F); };
    return 2 * std::ranges::any_of(text::decodeUtf8(line), isHangul) + bold;
}

/// A beginning reader must see "fi" and "fl" as two letters: a non-joiner keeps the font from fusing them.
std::string withoutLigatures(std::string_view line) {
    std::string apart;
    for (const char c : line) {
        if (apart.ends_with('f') && (c == 'f' || c == 'i' || c == 'l')) apart += "\u200C";
        apart += c;
    }
    return apart;
}

/// Null when the font is not installed.
TTF_Font* openFont(int face, int pixels, int outline = 0) {
    static std::map<std::tuple<int, int, int>, std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>> fonts;
    const std::tuple key(face, pixels, outline);
    if (const auto known = fonts.find(key); known != fonts.end()) return known->second.get();
    if (!TTF_WasInit()) TTF_Init();
    if (fonts.size() > 24) fonts.clear(); // each keeps its glyphs in memory

    const std::string path = std::string("/usr/share/fonts/truetype/") + kFaceFiles[face];
    const std::string& baked = contentFace(face);
    TTF_Font* font = baked.empty() ? TTF_OpenFont(path.c_str(), pixels)
                                   : TTF_OpenFontRW(SDL_RWFromConstMem(baked.data(), int(baked.size())), 1, pixels);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_NONE);
        TTF_SetFontOutline(font, outline);
    } else {
        log::error("Cannot open the font {}; ./play installs it", path);
    }
    fonts.emplace(key, decltype(fonts)::mapped_type(font, TTF_CloseFont));
    return font;
}

/// Remembers what was used lately: when the young half is full it replaces the old one.
template <class Value>
class RecentCache {
public:
    explicit RecentCache(size_t capacity) : mCapacity(capacity) {}

    template <class Make>
    Value get(const std::string& key, Make make) {
        if (const auto young = mYoung.find(key); young != mYoung.end()) return young->second;
        const auto old = mOld.find(key);
        Value value = old != mOld.end() ? old->second : make();
        if (mYoung.size() >= mCapacity) mOld = std::exchange(mYoung, {});
        return mYoung[key] = value;
    }

private:
    size_t mCapacity;
    std::unordered_map<std::string, Value> mYoung, mOld;
};

struct LinePicture {
    TexturePtr texture;
    Rect extent; ///< in ems, from the line's top left
};

LinePicture linePicture(const std::string& line, bool bold, int pixels, int outline) {
    static RecentCache<LinePicture> pictures(200);
    return pictures.get(fmt::format("{} {} {} {}", bold, pixels, outline, line), [&] {
        const int face = faceFor(line, bold);
        TTF_Font* plain = openFont(face, kMeasuringPixels);
        const float ascent = plain ? TTF_FontAscent(plain) / float(kMeasuringPixels) : 1;
        const float height = plain ? TTF_FontHeight(plain) / float(kMeasuringPixels) : 1;
        const Rect extent =
            Rect(0, font::kBaseline - ascent, font::width(line, 1, bold), height).inset(-float(outline) / pixels);
        const auto render = [=] {
            TTF_Font* font = openFont(face, pixels, outline);
            return inner::takeSurface(
                       font ? TTF_RenderUTF8_Blended(font, withoutLigatures(line).c_str(), {255, 255, 255, 255})
                            : nullptr)
                .value_or(Image(1, 1));
        };
        return LinePicture{
            std::make_shared<Texture>((outline ? "rim:" : "text:") + line, extent.size() * float(pixels), render),
            extent};
    });
}

/// A word alone on the last line of a paragraph reads as torn from its phrase ("right / now?"): the line above hands
/// it the words after its last comma or stop when they fit ("Yes, / It Is Meg!"), or else its last word when that
/// fits and leaves the line above more than one word.
void keepLastWordCompany(std::vector<std::string>& lines, size_t first, float size, bool bold, float maxWidth) {
    if (lines.size() < first + 2) return;
    std::string& last = lines.back();
    std::string& above = lines[lines.size() - 2];
    const size_t blank = above.rfind(' ');
    constexpr std::string_view kMarks = ",.;:!?";
    // A word after a comma or a stop is a phrase of its own, and may stand alone.
    if (last.find(' ') != std::string::npos || blank == std::string::npos || kMarks.find(above.back()) != kMarks.npos)
        return;
    const auto moveFrom = [&](size_t at) {
        const std::string joined = above.substr(at + 1) + " " + last;
        if (font::width(joined, size, bold) > maxWidth) return false;
        last = joined;
        above.resize(at);
        return true;
    };
    for (size_t at = blank; at != std::string::npos && at > 0; at = above.rfind(' ', at - 1))
        if (kMarks.find(above[at - 1]) != kMarks.npos) {
            if (moveFrom(at)) return;
            break;
        }
    if (above.find(' ') != blank) moveFrom(blank);
}

std::vector<std::string> breakLines(std::string_view whole, const TextStyle& style, float size, float maxWidth) {
    std::vector<std::string> lines;
    for (std::string& paragraph : text::split(whole, '\n')) {
        if (!style.wrap || maxWidth <= 0 || font::width(paragraph, size, style.bold) <= maxWidth + 0.01f * size) {
            lines.push_back(std::move(paragraph));
            continue;
        }
        const size_t first = lines.size();
        std::string line;
        for (const std::string& word : text::words(paragraph)) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (line.empty() || font::width(longer, size, style.bold) <= maxWidth)
                line = longer;
            else
                lines.push_back(std::exchange(line, word));
        }
        lines.push_back(line);
        keepLastWordCompany(lines, first, size, style.bold, maxWidth);
    }
    return lines;
}

Vec2 sizeOf(const std::vector<std::string>& lines, float size, bool bold) {
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, font::width(line, size, bold));
    return {widest, lines.size() * size * font::kLineHeight};
}

} // namespace

float font::width(std::string_view line, float size, bool bold) {
    if (line.empty()) return 0;
    static RecentCache<float> widths(4000);
    std::string key(line);
    key += bold ? 'b' : 'r';
    return size * widths.get(key, [&] {
        int pixels = 0;
        if (TTF_Font* font = openFont(faceFor(line, bold), kMeasuringPixels))
            TTF_SizeUTF8(font, withoutLigatures(line).c_str(), &pixels, nullptr);
        return float(pixels) / kMeasuringPixels;
    });
}

Vec2 font::measure(std::string_view text, const TextStyle& style, float maxWidth) {
    return sizeOf(breakLines(text, style, style.size, maxWidth), style.size, style.bold);
}

font::Layout font::layout(std::string_view text, const TextStyle& style, Rect rect) {
    float size = style.size;
    auto lines = breakLines(text, style, size, rect.width);
    for (int tries = 0; style.fit && rect.width > 0 && rect.height > 0 && tries < 40; ++tries) {
        const Vec2 needed = sizeOf(lines, size, style.bold);
        const float factor = std::min(rect.width / std::max(needed.x, 1e-9f), rect.height / needed.y);
        if (factor >= 0.999f) break;
        size *= style.wrap ? std::max(factor, 0.94f) : factor;
        lines = breakLines(text, style, size, rect.width);
    }

    const int anchor = static_cast<int>(style.anchor);
    const float lineHeight = size * kLineHeight;
    float top = rect.y + (rect.height - lines.size() * lineHeight) * (anchor / 3) / 2;
    Layout result{size};
    for (std::string& line : lines) {
        const float lineWidth = width(line, size, style.bold);
        const Rect place(rect.x + (rect.width - lineWidth) * (anchor % 3) / 2, top, lineWidth, lineHeight);
        result.lines.push_back({std::move(line), place});
        top += lineHeight;
    }
    return result;
}

bool font::canDraw(std::string_view text) {
    TTF_Font* font = openFont(faceFor(text, false), kMeasuringPixels);
    return font && std::ranges::all_of(text::decodeUtf8(text),
                                       [&](char32_t c) { return c == '\n' || TTF_GlyphIsProvided32(font, c); });
}

TexturePtr font::picture(std::string_view text, const TextStyle& style, Vec2 size) {
    const auto render = [text = std::string(text), style, size] {
        constexpr float kDensity = 2;
        Image image(roundToInt(size.x * kDensity), roundToInt(size.y * kDensity));
        const Layout lines = layout(text, style, Rect(0, 0, size.x, size.y).inset(style.outline));
        const int pixels = std::max(1, roundToInt(lines.size * kDensity));
        for (const bool rim : {true, false})
            for (const Line& line : lines.lines) {
                if (line.text.empty() || (rim && style.outline <= 0)) continue;
                const auto [texture, extent] =
                    linePicture(line.text, style.bold, pixels, rim ? roundToInt(style.outline * kDensity) : 0);
                // Made anew for the paragraph rather than kept in memory with the line's picture once the paragraph
                // is drawn: kept, they held 1.8 MB through the pool's minute.
                Image letters = texture->pixelsOnce();
                const Color color = rim ? style.outlineColor : style.color;
                for (Pixel& p : letters.pixels)
                    p = {Uint8(color.r * 255), Uint8(color.g * 255), Uint8(color.b * 255), Uint8(color.a * p.a)};
                const Vec2 at = (line.rect.position() + extent.position() * lines.size) * kDensity;
                image.draw(letters, roundToInt(at.x), roundToInt(at.y));
            }
        return image;
    };
    return std::make_shared<Texture>("text:" + std::string(text), size, render);
}

std::vector<inner::PrintedPiece> inner::print(std::string_view text, const TextStyle& style, Rect rect,
                                              float pixelsPerUnit) {
    const font::Layout layout = font::layout(text, style, rect);
    if (!(layout.size > 0)) return {};
    // Sizes come in quarter octaves, so text that grows or shrinks is not printed anew at every step.
    const float octaves = std::ceil(4 * std::log2(std::clamp(layout.size * pixelsPerUnit, 10.f, 400.f))) / 4;
    const int pixels = roundToInt(std::exp2(octaves));
    const int rimPixels = std::clamp(roundToInt(style.outline / style.size * pixels), 1, pixels);

    std::vector<PrintedPiece> pieces;
    for (const bool rim : {true, false})
        for (const font::Line& line : layout.lines) {
            if (line.text.empty() || (rim && style.outline <= 0)) continue;
            const auto [texture, extent] = linePicture(line.text, style.bold, pixels, rim ? rimPixels : 0);
            const Vec2 at = line.rect.position() + extent.position() * layout.size;
            pieces.push_back({texture, Rect(at.x, at.y, extent.width * layout.size, extent.height * layout.size),
                              rim ? style.outlineColor * kWhite.withAlpha(style.color.a) : style.color});
        }
    return pieces;
}

} // namespace blorvy
