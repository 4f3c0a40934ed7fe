/*
 * Plays small made-up clips on a figure with an arm and a leg and checks where the nodes end up,
 * which events fire and which states still run. The fixture builds the figure and hands each test
 * its animation, to which the tests add clips by name. The first three tests move the clock with
 * engine::stepFor. The last two never step the engine: they sample a second figure with the same
 * clip at the same times and demand equal results.
 */
#include "engine/animation.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <cstring>

namespace blorvy {
namespace {

using testing::ElementsAre;

// The children's names are what a clip's channels refer to, so they must match the targets given
// to addSlide. The figure has to stay declared first, as the other members are made from it.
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
    // A play that rewound would leave 0 here.
    EXPECT_NEAR(animation["wave"].time, 0.5f, 1e-3f);
    engine::stepFor(0.5f);
    EXPECT_NEAR(arm.localPosition.x, 10, 1e-2f);
    // The finished clip's time is back at 0, yet the arm still shows its last pose in this step.
    EXPECT_EQ(animation["wave"].time, 0);
    EXPECT_TRUE(animation.isPlaying("walk"));

    engine::stepFor(2.25f);
    // A loop's time runs on past its length and only the pose wraps: 2.25 s into a clip of 1 s
    // shows 0.25 s, so x = 2.5.
    EXPECT_NEAR(animation["walk"].time, 2.25f, 1e-3f);
    EXPECT_NEAR(leg.localPosition.x, 2.5f, 1e-2f);
    // The walk has no channel for the arm, which therefore returns to its rest place.
    EXPECT_EQ(arm.localPosition.x, 0);
}

TEST_F(Clips, EventsFireAtBothEndsOnceAndNotWhenSkipped) {
    const struct {
        Wrap wrap;
        float speed, start;
        // Frames in the order expected. The loop's row lists frame 0 of the new lap before frame
        // 30 of the lap that ends.
        std::vector<int> fired;
    } cases[] = {
        {Wrap::Once, 1, 0, {0, 15, 30}},  {Wrap::Clamp, 1, 0, {0, 15, 30}},   {Wrap::Once, 1, 0.6f, {30}},
        {Wrap::Once, -1, 0, {30, 15, 0}}, {Wrap::Loop, 1, 0, {0, 15, 0, 30}},
    };
    for (const auto& row : cases) {
        addSlide("wave", "arm", row.wrap);
        // The callbacks hold this row's list by reference, so none may outlive the row: adding
        // "wave" anew must drop the events of the one before.
        std::vector<int> fired;
        for (const int frame : {0, 15, 30})
            animation.addEvent("wave", frame / 30.f, animation, [&, frame] { fired.push_back(frame); });
        animation["wave"].speed = row.speed;
        // Played backwards from time 0, the clip is expected to begin at its end, hence 30 first.
        animation["wave"].time = row.start;
        animation.play("wave");
        // A quarter of a second past the end shows an event that fires twice, and stops short of
        // the loop's second frame 15, at 1.5 s.
        engine::stepFor(1.25f);
        EXPECT_EQ(fired, row.fired) << &row - cases;
    }
}

TEST_F(Clips, CrossFadesCutsAndAdds) {
    addSlide("slide", "arm", Wrap::Clamp);
    // At speed 0 it stays on its first frame, the slide's frame 15, where x = 5.
    animation.addSubClip("slide", "late", 15, 30).speed = 0;
    animation.play("slide");
    engine::stepFor(1.5f);
    animation.crossFade("late", 1);
    engine::stepFor(0.5f);
    // Halfway through the fade: (10 + 5) / 2.
    EXPECT_NEAR(arm.localPosition.x, 7.5f, 1e-2f);
    engine::stepFor(0.6f);
    EXPECT_FALSE(animation.isPlaying("slide"));

    addSlide("nudge", "arm", Wrap::Once);
    animation["nudge"].layer = 1;
    animation["nudge"].additive = true;
    animation.play("nudge");
    engine::stepFor(0.1f);
    // A tenth of a second of the nudge adds 1 to the 5 that "late" holds.
    EXPECT_NEAR(arm.localPosition.x, 6, 1e-2f);

    animation.play("no such clip");
    EXPECT_THAT(assets::missing(), ElementsAre("clip \"no such clip\" of figure"));
    // Neither the missing clip nor the nudge on layer 1 takes the place of "late".
    EXPECT_EQ(animation.current(), "late");
}

TEST_F(Clips, APoseSampledAsTimeRunsOnEqualsOneSampledAfresh) {
    // Uneven keys, some holding a value for a while, a stepped channel and one that never moves.
    const auto turn = [](float degrees) {
        const Quat q = angleAxis(degrees, glm::normalize(Vec3(1, 2, 3)));
        return Vec4(q.x, q.y, q.z, q.w);
    };
    // Two keys at 0.8 make the value jump there, with no time between them to interpolate over.
    const std::vector<float> times{0, 0.1f, 0.15f, 0.5f, 0.8f, 0.8f, 1.2f, 2};
    const AnimationClip clip{
        "mix",
        2,
        Wrap::Loop,
        {{.node = "arm",
          .property = AnimationClip::Property::Rotation,
          .times = times,
          .values = {turn(0), turn(40), turn(40), turn(-170), turn(100), turn(120), turn(120), turn(5)}},
         {.node = "arm",
          .times = times,
          .values = {Vec4(0), Vec4(1), Vec4(2), Vec4(2), Vec4(-3), Vec4(4), Vec4(0), Vec4(5)}},
         {.node = "leg", .stepped = true, .times = {0.3f, 0.9f}, .values = {Vec4(1, 0, 0, 0), Vec4(2, 0, 0, 0)}},
         {.node = "leg",
          .property = AnimationClip::Property::Scale,
          .times = times,
          .values = std::vector(8, Vec4(2))}}};
    animation.addClip(std::make_shared<AnimationClip>(clip));
    AnimationState& played = animation["mix"];
    // Switched on by hand instead of played, so that its time is only what the loop below writes.
    played.enabled = true;
    played.weight = 1;

    Node& other = scene::create("other");
    Node& otherArm = other.createChild("arm");
    Node& otherLeg = other.createChild("leg");
    Animation& fresh = other.add<Animation>();
    fresh.addClip(std::make_shared<AnimationClip>(clip));

    std::vector<float> walk;
    for (int step = -10; step < 300; ++step) walk.push_back(step / 60.f);   // on, through a loop
    for (int step = 120; step > -5; step -= 7) walk.push_back(step / 60.f); // back
    // 0.8 lands on the double key twice in a row, and 7.3 wraps to 1.3.
    for (float t : {0.8f, 0.8f, 0.15f, 1.9f, 0.1f, 0.f, 2.f, 7.3f, -0.4f, 0.5f, 0.5f, 0.79f})
        walk.push_back(t); // jumps
    for (const float t : walk) {
        played.time = t;
        animation.sample();
        fresh.sample("mix", t);
        ASSERT_EQ(arm.localRotation, otherArm.localRotation) << t;
        ASSERT_EQ(arm.localPosition, otherArm.localPosition) << t;
        ASSERT_EQ(leg.localPosition, otherLeg.localPosition) << t;
        ASSERT_EQ(leg.localScale, Vec3(2)) << t;
    }
}

TEST_F(Clips, APreparedClipTurnsBitForBitAsOneThatWorksOutItsTurnsAtEachStep) {
    const auto turn = [](float degrees, Vec3 axis, float length = 1) {
        const Quat q = angleAxis(degrees, glm::normalize(axis));
        return Vec4(q.x, q.y, q.z, q.w) * length;
    };
    // Keys the other way round, nearly the same, the same, half a turn apart, of another length, and small turns on
    // either side of where two keys count as near.
    std::vector<Vec4> keys{turn(10, {0, 1, 0}),       -turn(80, {0, 1, 0}),      -turn(80.001f, {0, 1, 0}),
                           -turn(80.001f, {0, 1, 0}), turn(260, {1, 0, 1}),      turn(80, {1, 0, 1}, 1.3f),
                           turn(79.9f, {1, 0, 1}),    turn(-170, {1, -2, 3}),    turn(175, {1, -2, 3}),
                           turn(0.2f, {3, 1, 1}),     turn(0.2f, {3, 1, 1}, -1), turn(45, {0, 0, 1}, 0.5f)};
    for (const float degrees : {20.f, 20.04f, 20.1f, 20.17f, 20.25f, 20.34f, 20.42f})
        keys.push_back(turn(degrees, {2, 1, 0}));
    std::vector<float> times;
    for (size_t key = 0; key < keys.size(); ++key) times.push_back(key * 0.25f);
    AnimationClip clip{
        "turns",
        times.back(),
        Wrap::Clamp,
        {{.node = "arm", .property = AnimationClip::Property::Rotation, .times = times, .values = keys}}};
    animation.addClip(std::make_shared<AnimationClip>(clip));
    // The first figure's copy is taken before this and the second's after it; otherwise both would
    // play the same clip and the comparison would show nothing.
    clip.prepare();
    // One turn for each pair of neighbouring keys.
    ASSERT_EQ(clip.channels[0].turns.size(), keys.size() - 1);
    Node& other = scene::create("other");
    Node& otherArm = other.createChild("arm");
    Animation& prepared = other.add<Animation>();
    prepared.addClip(std::make_shared<AnimationClip>(clip));

    // Keys lie 48 steps apart, so each is hit exactly, with 47 samples between two; the range also
    // reaches before the first key and past the last.
    for (int step = -3; step <= int(keys.size()) * 48 + 3; ++step) {
        const float t = step / 192.f;
        animation.sample("turns", t);
        prepared.sample("turns", t);
        // Compares bytes, as == would take 0 and -0 for the same.
        ASSERT_EQ(std::memcmp(&arm.localRotation, &otherArm.localRotation, sizeof(Quat)), 0) << t;
    }
}

} // namespace
} // namespace blorvy
