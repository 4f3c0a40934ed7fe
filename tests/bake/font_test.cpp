#include "bake/bake.h"
#include "bake/interface/reading_font.h"
#include "bake/text.h"

#include <gmock/gmock.h>

#include <memory>

namespace blorvy::bake {
namespace {

/// A character as the face draws it, 100 pixels to the em, its origin at the same place for every character.
std::vector<uint8_t> inkOf(cairo_font_face_t* face, const char* text) {
    constexpr int kSide = 160;
    const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> sheet(
        cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, void (*)(cairo_t*)> pen(cairo_create(sheet.get()), cairo_destroy);
    cairo_set_font_face(pen.get(), face);
    cairo_set_font_size(pen.get(), 100);
    cairo_move_to(pen.get(), 30, 120);
    cairo_show_text(pen.get(), text);
    cairo_surface_flush(sheet.get());
    const uint8_t* pixels = cairo_image_surface_get_data(sheet.get());
    const int stride = cairo_image_surface_get_stride(sheet.get());
    std::vector<uint8_t> ink;
    for (int y = 0; y < kSide; ++y) ink.insert(ink.end(), pixels + y * stride, pixels + y * stride + kSide);
    return ink;
}

/// The share of the pixels inked in either that are inked in only one.
double apart(const std::vector<uint8_t>& one, const std::vector<uint8_t>& other) {
    int either = 0, only = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        either += one[i] > 127 || other[i] > 127;
        only += (one[i] > 127) != (other[i] > 127);
    }
    return either ? double(only) / either : 0;
}

/// How many columns of the drawing hold ink: a bare stroke is narrow, a tail or a flag widens it.
int inkedColumns(const std::vector<uint8_t>& ink) {
    constexpr int kSide = 160;
    int columns = 0;
    for (int x = 0; x < kSide; ++x) {
        bool inked = false;
        for (int y = 0; y < kSide && !inked; ++y) inked = ink[y * kSide + x] > 127;
        columns += inked;
    }
    return columns;
}

TEST(ReadingFont, DrawsATailedLAndKeepsEveryOtherCharacter) {
    for (const char* file : kAndikaFiles) {
        SCOPED_TRACE(file);
        const std::string installed = readFile(file);
        const std::map<std::string, int> names = glyphNames(installed);
        std::map<char32_t, uint32_t> expected = characterMapOf(installed);
        ASSERT_GT(expected.size(), 1000u);
        expected[U'l'] = names.at("l.TailL");
        EXPECT_EQ(characterMapOf(readingFont(installed)), expected);
    }
    for (const bool bold : {false, true}) {
        cairo_font_face_t* face = readingFace(bold);
        ASSERT_NE(face, nullptr);
        cairo_font_face_t* plain = cairo_toy_font_face_create("Andika", CAIRO_FONT_SLANT_NORMAL,
                                                              bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        const std::vector<uint8_t> l = inkOf(face, "l"), capital = inkOf(face, "I"), one = inkOf(face, "1");
        // The installed "l" is a bare stroke; the tail widens it. "I" has its serifs, "1" its flag and foot.
        EXPECT_GT(inkedColumns(l), 1.5 * inkedColumns(inkOf(plain, "l"))) << "bold " << bold;
        cairo_font_face_destroy(plain);
        for (const auto& [one, other, names] :
             {std::tuple{&l, &capital, "l and I"}, {&l, &one, "l and 1"}, {&capital, &one, "I and 1"}})
            EXPECT_GT(apart(*one, *other), 0.3) << names << ", bold " << bold;
    }
}

TEST(ReadingFont, RefusesWhatIsNoFontOrIsCutShort) {
    const std::string installed = readFile(kAndikaFiles[0]);
    for (const std::string& bytes :
         {std::string("not a font at all"), installed.substr(0, 400), installed.substr(0, installed.size() / 2)})
        EXPECT_THROW(readingFont(bytes), Error) << bytes.size() << " bytes";
}

} // namespace
} // namespace blorvy::bake
