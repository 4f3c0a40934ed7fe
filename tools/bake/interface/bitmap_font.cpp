// The glyph sheet and the metrics that `MyFont` reads.
#include "bake/bake.h"
#include "bake/interface/reading_font.h"
#include "bake/text.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace blorvy::bake {
namespace {

// All in pixels. The layouts of the books count on the line height.
constexpr int kSheetWidth = 1024, kSheetHeight = 1536;
constexpr int kLineHeight = 100, kEm = 78, kBaseline = 74;
constexpr int kMargin = 8;      ///< keeps neighbours apart when the sheet is drawn small
constexpr int kGap = 2;         ///< what the reader adds after every glyph
constexpr int kBlankWidth = 30; ///< the first glyph's width is also that of a blank
constexpr char32_t kFirst = '!', kLast = 0xFF;

/// What the sheet shows for a code: the reader looks for "é" at "{", and control codes stay empty.
std::string shownFor(char32_t code) {
    if (code >= 0x7F && code <= 0xA0) return "";
    if (code == '{') code = U'é';
    if (code < 0x80) return {static_cast<char>(code)};
    return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
}

void appendNumbers(std::string& bytes, std::initializer_list<int> numbers) {
    for (const int number : numbers) bytes += {static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)};
}

/// The sheet as a PNG, with the metrics as its note.
Product drawSheet() {
    const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> sheet(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, kSheetHeight), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, void (*)(cairo_t*)> owner(cairo_create(sheet.get()), cairo_destroy);
    cairo_t* pen = owner.get();
    cairo_font_face_t* face = readingFace(false);
    if (!face) throw Error("Andika is not installed: install the package fonts-sil-andika");
    cairo_set_font_face(pen, face);
    cairo_set_font_size(pen, kEm);
    cairo_set_source_rgb(pen, 1, 1, 1);

    Product product;
    appendNumbers(product.note, {kFirst, kLast - kFirst + 1, kLineHeight});
    int x = kMargin, y = kMargin;
    for (char32_t code = kFirst; code <= kLast; ++code) {
        const std::string glyph = shownFor(code);
        cairo_text_extents_t ink;
        cairo_text_extents(pen, glyph.c_str(), &ink);
        const double left = std::min(ink.x_bearing, kGap / 2.0);
        const double right = std::max(ink.x_bearing + ink.width, ink.x_advance - kGap / 2.0);
        const int width = std::max(static_cast<int>(std::ceil(right - left)), code == kFirst ? kBlankWidth : 0);
        if (x + width + kMargin > kSheetWidth) {
            x = kMargin;
            y += kLineHeight + kMargin;
        }
        if (y + kLineHeight > kSheetHeight) throw Error("the glyphs do not fit on the font's sheet");
        cairo_move_to(pen, x - left, y + kBaseline);
        cairo_text_path(pen, glyph.c_str());
        cairo_fill(pen);
        appendNumbers(product.note, {x + 1, y, width});
        x += width + kMargin;
    }
    const auto append = [](void* bytes, const unsigned char* data, unsigned size) {
        static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), size);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(sheet.get(), append, &product.bytes) != CAIRO_STATUS_SUCCESS)
        throw Error("the font's sheet cannot be written");
    return product;
}

/// Where the game finds the faces that it sets text in, beside the installed ones that it falls back on.
constexpr const char* kReadingFontFiles[] = {"fonts/andika-regular.ttf", "fonts/andika-bold.ttf"};

void bakeFont(Bake& bake) {
    std::string recipe = "bitmap font 2";
    for (int bold = 0; bold < 2; ++bold) {
        const std::string andika = bake.readInstalled(kAndikaFiles[bold]);
        recipe += ' ' + digest(andika);
        // The pages set their text in it too.
        bake.add({Kind::Verbatim,
                  {kReadingFontFiles[bold], std::string("htmlassets/") + kReadingFontFiles[bold]},
                  "reading font 1 " + digest(andika),
                  {},
                  [andika] { return Product{readingFont(andika)}; }});
    }
    const Ticket sheet = bake.add({Kind::Picture, {"C_font_secunder"}, recipe, {}, drawSheet});
    bake.later([&bake, sheet] { bake.write(Kind::Text, "C_font_secunderInfo", bake.note(sheet)); });
}

const Step kStep("font", bakeFont);

} // namespace
} // namespace blorvy::bake
