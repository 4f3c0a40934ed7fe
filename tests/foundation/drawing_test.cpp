/*
 * Writes texts and icons through the drawing classes and compares the quads and letters recorded
 * with places worked out by hand. Drawing happens inside a step: a test sets probe->draw, steps
 * the engine once and then reads the record. Plain measuring and loading need no step. Fonts and
 * pictures are made up in the tests, so the sizes expected follow from the numbers given there.
 */
#include "engine/draw.h"
#include "foundation/my_font.h"
#include "foundation/my_icon.h"
#include "foundation/text_writer.h"
#include "stage.h"

namespace blorvy {
namespace {

using Drawing = Stage;

/// "!" is 10 wide at the sheet's corner, and the quotation mark 20 wide at (50, 25); lines are 26 high.
const std::string kMetrics("\x21\0\x02\0\x1A\0"
                           "\x01\0\0\0\x0A\0"
                           "\x33\0\x19\0\x14\0",
                           18);

TEST_F(Drawing, TheBitmapFontPlacesGlyphsByItsMetrics) {
    addPicture("font", 50, 50);
    addFile("fontinfo.txt", kMetrics);
    MyFont font;
    ASSERT_TRUE(font.Load("font", {0.5f, 1}));
    // At a scale of 0.5 a glyph takes half its width and 1 more, so 6 for the 10 wide "!" and 11
    // for the 20 wide mark. The blank and the "z", which has no metrics, take 5 each.
    EXPECT_EQ(font.GetLineWidth("! \"z"), 6 + 5 + 11 + 5);

    font.SetTextMtx(compose({1, 2, 3}));
    probe->draw = [&] { font.WriteLine(1, 0, "! \""); };
    engine::step();
    ASSERT_EQ(draw::recordedQuads().size(), 2u);
    const draw::Quad& second = draw::recordedQuads()[1];
    // The mark starts at 1 of the matrix, 1 of the call, 6 for "!" and 5 for the blank, which
    // draws no quad: 13. It is 10 wide and, unscaled upwards, 26 high.
    EXPECT_EQ(second.corners[3], Vec3(13, 2, 2.8f));
    EXPECT_EQ(second.corners[1], Vec3(23, 28, 2.8f));
    EXPECT_EQ(second.uv, Rect(0.5f, 0.25f, 0.2f, 0.25f));
}

TEST_F(Drawing, AFontWithShortMetricsIsRefused) {
    addPicture("font", 50, 50);
    // One byte short of the last glyph's end.
    addFile("fontinfo.txt", kMetrics.substr(0, 17));
    MyFont font;
    EXPECT_FALSE(font.Load("font", {1, 1}));
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(font.Write("!\"", Vec3(0)), Vec3(0));
}

TEST_F(Drawing, IconsTakeTheirSizeFromThePictureAndBarsAreTwelveTimesAsHigh) {
    addPicture("page", 200, 100);
    MyIcon icon;
    icon.Init(5, 20, "page");
    MyIcon::SetIconMtx(compose({10, 0, 0}));
    probe->draw = [&] {
        icon.Render(1, 0, 0);
        MyIcon::RenderRect(0, 1, 0, 0.5f, 1);
        MyIcon::RenderRect(0, 1, 0, 0.5f, 5);
    };
    engine::step();
    // Three calls leave two quads: one of the bars, which differ only in their last argument, is
    // not drawn.
    ASSERT_EQ(draw::recordedQuads().size(), 2u);
    EXPECT_LT(glm::distance(draw::recordedQuads()[0].corners[0], Vec3(10.5f, 1, 0)), 1e-4f);
    EXPECT_LT(glm::distance(draw::recordedQuads()[1].corners[0], Vec3(10, 3.25f, -0.15f)), 1e-4f);
}

TEST_F(Drawing, TheWriterMeasuresByItsTable) {
    EXPECT_FLOAT_EQ(TextWriter::GetLineWidth("Wig", 1), 64);
    EXPECT_FLOAT_EQ(TextWriter::GetLineWidth("ab\nécdef", 2), 160);
    probe->draw = [] { EXPECT_FLOAT_EQ(TextWriter::Write(kScreen, "Wig", 2, 0, kBlack, {.size = 30}), 64); };
    engine::step();
    // The style's 30 times the 2 passed to Write().
    EXPECT_EQ(gui::recordedFrame().items.at(0).style.size, 60);
}

TEST_F(Drawing, TheWordPopsWordIsRedAlsoWithACapital) {
    probe->draw = [] {
        // The text holds a backslash and an "n", not a line break, and the writer itself has to
        // start the new line there.
        TextWriter::WriteForWordPop(kScreen, " Cats\\nnap", "cat", 1, TextWriter::ALIGN_LEFT, kBlack, {});
    };
    engine::step();
    std::string red, secondLine;
    for (const gui::Item& letter : gui::recordedFrame().items) {
        if (letter.style.color.r == 1) red += letter.text;
        if (letter.rect.y > 30) secondLine += letter.text;
    }
    EXPECT_EQ(red, "Cat");
    EXPECT_EQ(secondLine, "nap");
}

TEST_F(Drawing, TheWordPopsWordIsAWholeWordWhereThereIsOne) {
    // The place of the first red letter among the letters drawn, blanks left out.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"Pat has a cat.", "a", 6}, {"A cat and a hat", "a", 7}, {"The mat is at home", "at", 8}, {"Cats", "cat", 0}};
    for (const auto& [line, word, at] : cases) {
        probe->draw = [&] { TextWriter::WriteForWordPop(kScreen, line, word, 1, TextWriter::ALIGN_LEFT, kBlack, {}); };
        engine::step();
        const auto& letters = gui::recordedFrame().items;
        const auto red = std::ranges::find_if(letters, [](const gui::Item& item) { return item.style.color.r == 1; });
        EXPECT_EQ(red - letters.begin(), at) << line;
    }
}

} // namespace
} // namespace blorvy
