/*
 * Checks the picture puzzle through what it draws, and the layout of a story page's sentence by
 * calling it directly. In the puzzle tests a scripted host draws the puzzle during each engine
 * step, and the items recorded for that frame are then searched by texture name. Fingers are fed
 * as input between steps, so the puzzle meets them as it would in play.
 */
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "games/words/vocab_overlay/picture_puzzle.h"
#include "games/words/vocab_overlay/story_page.h"
#include "support/engine_fixture.h"
#include "support/main_thread_opens.h"

#include <gmock/gmock.h>

namespace blorvy::vocab {
namespace {

using Puzzle = test::EngineTest;

// Returns a copy of the first match, so the item can still be used after later steps have recorded
// new frames.
std::optional<gui::Item> drawn(const std::string& picture) {
    for (const gui::Item& item : gui::recordedFrame().items)
        if (item.texture && item.texture->name() == picture) return item;
    return std::nullopt;
}

TEST_F(Puzzle, PiecesLieInTheirSlotsAndGoHomeToTheirHoles) {
    // A word without a picture: white pieces on a white display, and nothing printed.
    PicturePuzzle puzzle("zzzz", {0, 4, 8});
    auto& host = scene::spawn<test::Scripted>();
    host.updating = [&] { puzzle.update(); };
    host.drawing = [&] {
        puzzle.drawPicture();
        puzzle.drawPieces();
    };
    engine::step();
    for (const gui::Item& item : gui::recordedFrame().items)
        EXPECT_FALSE(item.texture && item.texture->name().starts_with("text:")) << item.texture->name();

    // The middle hole, moved with the picture from the tables' layout to the machine's display.
    const auto hole = drawn("gfx/puzzle_5");
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->rect, (Rect{250.5f, 768, 93, 100}));
    EXPECT_NEAR(hole->uv.x, 0.3125f, 1e-4f);
    EXPECT_NEAR(hole->uv.y, 0.3126f, 1e-3f);

    const std::vector<Vec2> slots{{256, 235}, {380, 235}, {135, 392}, {256, 392},
                                  {380, 392}, {135, 526}, {256, 526}, {380, 526}};
    std::vector<Vec2> taken;
    // The puzzle takes cells counted from 0, while pieces and masks are named from 1: cell 4 is
    // "piece 5" and lies in the hole "gfx/puzzle_5".
    for (const int piece : {1, 5, 9}) {
        std::optional<gui::Item> shown;
        // Keeps the last item of that name, where drawn() would return the first.
        for (const gui::Item& item : gui::recordedFrame().items)
            if (item.texture && item.texture->name() == "piece " + std::to_string(piece)) shown = item;
        ASSERT_TRUE(shown) << piece;
        EXPECT_THAT(slots, testing::Contains(shown->rect.position())) << piece;
        taken.push_back(shown->rect.position());
    }
    // unique compares neighbours only, so equal places have to be sorted next to each other. It
    // returns the surplus, which is empty when no two pieces share a slot.
    std::ranges::sort(taken, [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    EXPECT_EQ(std::ranges::unique(taken, {}).size(), 0u) << "each piece has a slot of its own";

    std::optional<gui::Item> middle;
    for (const gui::Item& item : gui::recordedFrame().items)
        if (item.texture && item.texture->name() == "piece 5") middle = item;
    // Press, move and release each get a step of their own, so the puzzle sees a drag over three
    // frames. The piece is let go at the hole's centre, (297, 818).
    input::feedPress(middle->rect.center());
    engine::step();
    input::feedMove(hole->rect.center());
    engine::step();
    input::feedRelease(hole->rect.center());
    engine::step();
    EXPECT_EQ(puzzle.piecesHome(), 1);
}

// The frame that first drew a puzzle cut all its pieces itself, 3-4 ms each, reading each mask and the word's picture.
TEST_F(Puzzle, PiecesAreCutOnTheThreadOfWorkAheadAsTheFrameWouldCutThem) {
    PicturePuzzle puzzle("milk", {0, 4, 8});
    // The pieces must be finished before the first draw, or the count of files opened by the frame
    // would depend on timing.
    ASSERT_TRUE(test::waitForWorkAhead());
    auto& host = scene::spawn<test::Scripted>();
    host.drawing = [&] { puzzle.drawPieces(); };
    test::countOpensOnMainThread(".png");
    engine::step();
    std::vector<Image> cut;
    for (const int piece : {1, 5, 9}) {
        const auto shown = drawn("piece " + std::to_string(piece));
        ASSERT_TRUE(shown) << piece;
        cut.push_back(shown->texture->image());
    }
    // Checked before the textures below are asked for, because those requests come from this
    // thread and could add to the count.
    EXPECT_EQ(test::gOpenedOnMainThread, 0);
    const Image& word = assets::texture("gfx/pictures/milk.picture")->image();
    for (size_t i = 0; i < cut.size(); ++i) {
        const int cell = std::array{0, 4, 8}[i];
        const Image& mask = assets::texture("gfx/puzzle_" + std::to_string(cell + 1))->image();
        EXPECT_TRUE(cut[i] == CreateUsingMaskAlpha(word, mask)) << cell;
    }
}

TEST(PageSentence, StartsLowerForFewLinesAndShrinksForAWideOne) {
    const std::tuple<const char*, float, float> cases[] = {
        {"Pat sat.", 480, 0.9f},
        {"Pat sat.\nThe cat sat.", 480, 0.9f},
        {"a\nb\nc", 430, 0.9f},
        {"a\nb\nc\nd", 380, 0.9f},
        {"Pat and the cat sat on the mat by the big red map.\nNo.", 480, 0.675f}};
    for (const auto& [sentence, top, scale] : cases) {
        const auto lines = layOutSentence(sentence, "cat");
        ASSERT_FALSE(lines.empty()) << sentence;
        EXPECT_EQ(lines[0].rect.y, top) << sentence;
        // Read from the last line although the first is the wide one, so a single wide line
        // shrinks the others too: 0.9 * 0.75 = 0.675.
        EXPECT_FLOAT_EQ(lines.back().scale, scale) << sentence;
        if (lines.size() > 1) {
            EXPECT_EQ(lines[1].rect.y - lines[0].rect.y, 50) << sentence;
        }
    }
    // "catch" holds the letters of "cat" but is not marked, so the first line has no mark and the
    // second has one for the whole word only.
    const auto marked = layOutSentence("Pat sat in a catch.\nThe cat, the catch.\nCat!", "cat");
    EXPECT_EQ(marked[0].marked, "");
    EXPECT_EQ(marked[1].marked, "cat");
    EXPECT_EQ(marked[2].marked, "cat") << "also at the start of a sentence";
}

} // namespace
} // namespace blorvy::vocab
