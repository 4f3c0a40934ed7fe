#include "engine/animation.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy {
namespace {

using testing::ElementsAre;

class Clips : public test::EngineTest {
protected:
    /// Moves the node from x = 0 to x = 10 in a second.
    void addSlide(const std::string& name, const std::string& target, Wrap wrap) {
        animation.addClip(std::make_shared<AnimationClip>(
            AnimationClip{name, 1, wrap, {{.node = target, .times = {0, 1}, .values = {Vec4(0), Vec4(10, 0, 0, 0)}}}}));
    }

    Node& figure = scene::create("figure");
    Node& arm = figure.createChild("arm");
    Node& leg = figure.createChild("leg");
    Animation& animation = figure.add<Animation>();
};

TEST_F(Clips, AQueuedLoopFollowsAndWhatItLeavesAloneGoesToRest) {
    addSlide("wave", "arm", Wrap::Once);
    addSlide("walk", "leg", Wrap::Loop);
    animation.play("wave");
    engine::stepFor(0.5f);
    animation.play("wave"); // does not rewind
    animation.playQueued("walk");
    EXPECT_NEAR(animation["wave"].time, 0.5f, 1e-3f);
    engine::stepFor(0.5f);
    EXPECT_NEAR(arm.localPosition.x, 10, 1e-2f);
    EXPECT_EQ(animation["wave"].time, 0);
    EXPECT_TRUE(animation.isPlaying("walk"));

    engine::stepFor(2.25f);
    EXPECT_NEAR(animation["walk"].time, 2.25f, 1e-3f);
    EXPECT_NEAR(leg.localPosition.x, 2.5f, 1e-2f);
    EXPECT_EQ(arm.localPosition.x, 0);
}

TEST_F(Clips, EventsFireAtBothEndsOnceAndNotWhenSkipped) {
    const struct {
        Wrap wrap;
        float speed, start;
        std::vector<int> fired;
    } cases[] = {
        {Wrap::Once, 1, 0, {0, 15, 30}},  {Wrap::Clamp, 1, 0, {0, 15, 30}},   {Wrap::Once, 1, 0.6f, {30}},
        {Wrap::Once, -1, 0, {30, 15, 0}}, {Wrap::Loop, 1, 0, {0, 15, 0, 30}},
    };
    for (const auto& row : cases) {
        addSlide("wave", "arm", row.wrap);
        std::vector<int> fired;
        for (const int frame : {0, 15, 30})
            animation.addEvent("wave", frame / 30.f, animation, [&, frame] { fired.push_back(frame); });
        animation["wave"].speed = row.speed;
        animation["wave"].time = row.start;
        animation.play("wave");
        engine::stepFor(1.25f);
        EXPECT_EQ(fired, row.fired) << &row - cases;
    }
}

TEST_F(Clips, CrossFadesCutsAndAdds) {
    addSlide("slide", "arm", Wrap::Clamp);
    animation.addSubClip("slide", "late", 15, 30).speed = 0;
    animation.play("slide");
    engine::stepFor(1.5f);
    animation.crossFade("late", 1);
    engine::stepFor(0.5f);
    EXPECT_NEAR(arm.localPosition.x, 7.5f, 1e-2f);
    engine::stepFor(0.6f);
    EXPECT_FALSE(animation.isPlaying("slide"));

    addSlide("nudge", "arm", Wrap::Once);
    animation["nudge"].layer = 1;
    animation["nudge"].additive = true;
    animation.play("nudge");
    engine::stepFor(0.1f);
    EXPECT_NEAR(arm.localPosition.x, 6, 1e-2f);

    animation.play("no such clip");
    EXPECT_THAT(assets::missing(), ElementsAre("clip \"no such clip\" of figure"));
    EXPECT_EQ(animation.current(), "late");
}

} // namespace
} // namespace blorvy
