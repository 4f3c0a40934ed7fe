/*
 * Drops a ball through a playfield and checks where it ends up. Each test sets the ball up by
 * hand, and fall() then alternates an engine step with the ball's own update until something stops
 * it.
 */
#include "games/words/bump/playfield.h"

#include "engine/input.h"
#include "support/engine_fixture.h"

namespace blorvy::bump {
namespace {

class Ball : public test::EngineTest {
protected:
    /// Until the ball rests, is bounced by a platform or is down among the targets.
    static void fall(Playfield& field) {
        BallLogic3D& ball = *field.mBall;
        // The limit of 1200 steps ends a fall that nothing else stops.
        for (int step = 0; step < 1200 && ball.mState == BallLogic3D::State::Moving && ball.mFailCntr == 0; ++step) {
            // Without a gap the fall ends by height, before the ball's state has to change.
            if (!field.mGapGame && ball.position.y < BallLogic3D::kLandingHeight) return;
            engine::step();
            ball.update(field, [](BallLogic3D::Wall) {});
        }
    }
};

TEST_F(Ball, FallsThroughTheGapWhereItIsDrawn) {
    // The gap for the "tch" of "match" lies under its middle letter.
    const std::pair<float, bool> cases[] = {{0.2f, true}, {0.6f, true}, {0.1f, false}, {0.72f, false}};
    for (const auto& [tappedX, dropsIn] : cases) {
        Playfield field(Level::WordBuilding);
        field.showWord("match", "01222", 2);
        field.mGapsize = Playfield::mStartWBGapSize;
        field.mainBall.position = {-0.5f, 1.5f};
        field.mainBall.blimpStart();
        field.mainBall.setTargetPosition({tappedX, 0});
        fall(field);
        EXPECT_EQ(field.mainBall.mFailCntr, dropsIn ? 0 : 1) << tappedX;
        // A ball that drops in is drawn to the gap's middle, so taps at 0.2 and 0.6 both end at
        // 0.4. One that is bounced stays at the x of its tap.
        EXPECT_NEAR(field.mainBall.position.x, dropsIn ? 0.4f : tappedX, 0.03f) << tappedX;
    }
}

TEST_F(Ball, ReleasedFromABlimpForgetsAnOldTap) {
    Playfield field(Level::Rhyme);
    field.mainBall.position = {-0.6f, 0.6f};
    // Tapped before blimpStart, which must drop the target. The test above taps after it, and
    // there the tap counts.
    field.mainBall.setTargetPosition({0.6f, 0});
    field.mainBall.blimpStart();
    fall(field);
    EXPECT_EQ(field.GetHitIndex(), 0);
}

TEST_F(Ball, BreaksItsCrateAndFollowsTheTilt) {
    Playfield field(Level::Phoneme);
    field.mainBall.createEmpty();
    // fall() would return at once in any other state.
    field.mainBall.mState = BallLogic3D::State::Moving;
    input::feedKey(Key::Right, true);
    fall(field);
    input::feedKey(Key::Right, false);
    EXPECT_FALSE(field.mainBall.mLittleBox);
    EXPECT_GT(field.mainBall.position.x, 0.38f);
}

} // namespace
} // namespace blorvy::bump
