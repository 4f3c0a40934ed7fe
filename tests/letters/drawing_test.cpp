/*
 * Checks the tracing of a letter, the brush's flight home and the pump game, each driven step by
 * step without the scene around it. Progress in tracing is a length along all strokes together, so
 * the expected numbers are distances from the start of the first stroke.
 */
#include "letters/scenes/pump_game.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy {
namespace {

using Drawing = test::EngineTest;

TEST_F(Drawing, TracingFollowsTheStrokesInOrderAndNeverGoesBack) {
    // The offset is static, so a value set elsewhere would shift the points below.
    LetterPart::mYOffset = 0;
    DLetter letter; // a stem from (0, 0) to (0, -4), then a bar from (-2, -1) to (2, -1), then a dot
    // (160, 240) becomes the origin, 100 units make 1 and y is turned round, so (-40, 340) gives
    // (-2, -1).
    letter.AddLetterPart(Vec2(0), {{160, 240}, {160, 640}}, {1, -1});
    letter.AddLetterPart(Vec2(0), {{-40, 340}, {360, 340}}, {1, -1});
    EXPECT_FALSE(letter.AddLetterPart(Vec2(0), {{160, 100}}, {1, -1}));

    const struct {
        bool down;
        Vec2 finger;
        bool onPath;
        float done;
    } moves[] = {
        {true, {1, -1}, false, 0}, {true, {0.9f, -2}, true, 2}, {true, {0, -1}, true, 2}, {true, {0, -4.2f}, true, 4},
        {true, {0, -1}, true, 4},  {false, {0, -1}, true, 4},   {true, {0, -1}, true, 6}, {true, {2.1f, -1}, true, 8},
    };
    // The fifth move touches the middle of the bar but adds nothing, as the finger has not lifted
    // since the stem. After the lift the same touch counts 4 + 2 = 6.
    for (const auto& move : moves) {
        EXPECT_FALSE(letter.IsDone());
        EXPECT_EQ(letter.Track(move.down, move.finger), move.onPath) << &move - moves;
        EXPECT_NEAR(letter.GetDone(), move.done, 1e-3f) << &move - moves;
    }
    EXPECT_TRUE(letter.IsDone());
    // The stem takes up 4, so 5 lies 1 along the bar.
    EXPECT_LT(glm::distance(letter.GetPos(5), Vec2(-1, -1)), 1e-3f);
}

TEST_F(Drawing, TheBrushFliesHomeFromAnywhere) {
    for (const Vec2 from : {Vec2(0, 512), Vec2(105, 340), Vec2(512, 512), Vec2(460, 45)}) {
        DrawPict brush("brush_base", from, 0);
        // A brush that never arrives stops at 300 and fails the check below.
        int frames = 0;
        while (frames < 300 && !brush.DoHoming(5 / 30.f, {470, 40}, 0.2f, 0.15f, 0.85f)) ++frames;
        EXPECT_LT(frames, 150) << from.x;
        EXPECT_LT(glm::distance(brush.pixelPosition(), Vec2(470, 40)), 0.01f);
    }
}

TEST_F(Drawing, ThePumpGameBurstsTheCapitalAndThenTheLowercaseLetter) {
    std::vector<std::string> heard;
    audio::setListener([&](const AudioSource& source) { heard.push_back(source.clip()->name()); });
    SfxPlayer sounds;
    letters::PumpGame game(Vec3(0), true, sounds);
    game.InitPump("b");
    game.StartPump();
    const float limp = scene::find("b_begin")->bounds().size().z;
    float fullest = 0;
    for (int step = 0; step < 3000 && !game.DoPump(Vec2(419, 200)); ++step) {
        engine::step();
        if (const Node* balloon = scene::find("b_begin")) {
            fullest = std::max(fullest, balloon->bounds().size().z);
            // The lowercase balloon must keep its limp size for as long as the capital is there.
            EXPECT_TRUE(fullest == limp || !scene::find("capital_b_BEGIN"));
        }
    }
    // The listener writes to a local vector, so it must be gone before the test returns.
    audio::setListener(nullptr);
    EXPECT_GT(fullest, 2.5f * limp);
    EXPECT_EQ(std::ranges::count(heard, "LSFX6"), 2);
    EXPECT_THAT(std::ranges::count(heard, "c_b"), testing::AllOf(testing::Ge(8), testing::Le(11)));
    EXPECT_EQ(heard.back(), "MAGIC-PAINT_single");
    EXPECT_THAT(assets::missing(), testing::IsEmpty());
}

} // namespace
} // namespace blorvy
