/*
 * Checks how large a board floats and which boards Hide takes out of sight. The boards change over
 * time, so the engine runs for some seconds before their scale or sight is looked at.
 */
#include "engine/scene.h"
#include "games/pool/floating_letter.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy {
namespace {

using Boards = test::EngineTest;

FloatingLetter& floatBoard(const std::string& text) {
    Node& node = scene::create("board");
    return node.add<FloatingLetter>(text, 0);
}

TEST_F(Boards, ASingleCapitalFloatsAtTwoThirdsOfTheOthersSize) {
    const std::pair<const char*, float> cases[] = {
        {"A", 0.5f}, {"a", 0.75f}, {"sh", 0.75f}, {"cat", 0.75f}, {"Ab", 0.75f}};
    std::vector<std::pair<Handle<FloatingLetter>, float>> boards;
    for (const auto& [text, size] : cases) {
        EXPECT_FLOAT_EQ(FloatingLetter::sizeFor(text), size) << text;
        boards.emplace_back(floatBoard(text), size);
    }
    engine::stepFor(3);
    // The node's scale is relative to 0.75: "A" ends at 0.5 / 0.75, about 0.667, and the others at
    // 1.
    for (const auto& [board, size] : boards)
        EXPECT_NEAR(board->node().localScale.x, size / 0.75f, 1e-4f) << board->LetterSet;
}

TEST_F(Boards, HidingLeavesOnlyFlyingBoardsInSight) {
    FloatingLetter &afloat = floatBoard("a"), &sinking = floatBoard("b"), &flying = floatBoard("c");
    engine::stepFor(3);
    sinking.sink();
    flying.flyUp();
    engine::step();
    // Made after the 3 seconds and given a single step, so that Hide meets this board while it is
    // still rising.
    FloatingLetter& rising = floatBoard("d");
    engine::step();
    for (FloatingLetter* board : {&afloat, &sinking, &flying, &rising}) board->Hide();
    EXPECT_TRUE(afloat.isHidden());
    EXPECT_TRUE(sinking.isHidden());
    EXPECT_FALSE(flying.isHidden());
    EXPECT_TRUE(rising.isHidden());
    EXPECT_FALSE(afloat.node().visible);
    EXPECT_FALSE(sinking.node().visible);

    engine::stepFor(0.5f);
    EXPECT_TRUE(afloat.isHidden()) << "welding takes its time";
    engine::stepFor(2);
    EXPECT_FALSE(rising.isHidden()) << "a board that has risen floats in sight";
    // No step follows, so Show must make the node visible by itself.
    afloat.Show();
    EXPECT_TRUE(afloat.node().visible);
}

} // namespace
} // namespace blorvy
