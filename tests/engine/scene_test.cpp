/*
 * Plays small scenes step by step and checks what the hooks, timers, nodes and recorded quads are
 * like afterwards. Most tests hang lambdas on a Scripted component, let the engine call them
 * during engine::step() or engine::stepFor(), and compare what they noted down in locals of the
 * test. Sixty steps make a second, so the times in the tests are really counts of steps. The tests
 * of poses, activity and the camera's view need no steps: they make one change after another to
 * the same few nodes and ask again after each, so a stale answer kept from before a change shows
 * up.
 */
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/inner/world.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy {
namespace {

using test::Scripted;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using Scene = test::EngineTest;

// Allows a hundredth of a unit, as turned poses and screen places come out of float arithmetic
// that is not exact.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_LT(glm::distance(actual, expected), 1e-2f) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(Scene, ALeavingSceneGetsNoFurtherHookAndEndsBeforeTheNextBegins) {
    std::vector<std::string> calls;
    scene::add("next", [&] { calls.push_back("built"); });
    auto& first = scene::spawn<Scripted>();
    first.updating = [&] {
        scene::load("next");
        calls.push_back("rest of the hook");
    };
    const Handle<Scripted> second = scene::spawn<Scripted>();
    // One lambda serves both hooks, so either of them running after first has asked for the next
    // scene would leave "too late" in calls.
    second->updating = second->drawing = [&] { calls.push_back("too late"); };
    // The ending hook looks at its neighbour through a handle: nodes of the leaving scene must
    // still be there while the hooks that end it run, or a component could not reach the others to
    // tidy up.
    first.ending = [&] { calls.push_back(second ? "ended" : "lost its neighbour"); };
    // Due within two steps of 1/60 s, well inside the 0.1 s played, so only the end of its owner
    // keeps it from firing.
    first.after(0.03f, [&] { calls.push_back("dead timer"); });
    auto& kept = scene::spawn<Scripted>();
    kept.node().keepAcrossScenes();
    int keptUpdates = 0;
    kept.updating = [&] { ++keptUpdates; };

    engine::stepFor(0.1f);
    EXPECT_THAT(calls, ElementsAre("rest of the hook", "ended", "built"));
    EXPECT_FALSE(second);
    // 0.1 s is six steps, and the kept node is updated in each, the one in which the scene changes
    // included.
    EXPECT_EQ(keptUpdates, 6);
}

TEST_F(Scene, SurvivesHooksThatThrowOrDestroyTheirOwnNode) {
    Handle<Node> gone;
    // The handle was never given a node, so going through it throws. Six steps are played, yet one
    // error is expected, so the failed start is not tried again on each step.
    scene::spawn<Scripted>().starting = [&] { gone->name = "never"; };
    auto& doomed = scene::spawn<Scripted>();
    const Handle<Node> child = doomed.node().createChild("child");
    doomed.updating = [&] {
        doomed.node().destroyNow();
        doomed.node().destroy();
        // Checked inside the hook: destroyNow() takes the children along at once, without waiting
        // for the step to end, and asking for destroy() after it does no harm.
        EXPECT_FALSE(child);
    };
    engine::stepFor(0.1f);
    EXPECT_THAT(logged.errors, ElementsAre(HasSubstr("Scripted failed")));
    EXPECT_EQ(scene::components().size(), 1u);
}

// A scene counts as set up once its build function and its components' starting hooks are through.
// A throw before that empties the scene and calls the handler with its name; a throw from a later
// update is an error of that component alone, and the scene stays.
TEST_F(Scene, ASceneWhoseSetUpFailsIsEmptiedAndLeftBeforeAnyOfItRuns) {
    std::vector<std::string> left;
    scene::onSetUpFailed([&](const std::string& failed) {
        left.push_back(failed);
        scene::load("empty");
    });
    int updates = 0;
    // Spawned before the failing part in each scene, so there is a healthy component whose update
    // would run if the scene were not emptied in time.
    const auto spawnCounted = [&] { scene::spawn<Scripted>().updating = [&] { ++updates; }; };
    const auto fail = [] { throw std::runtime_error("damaged"); };
    scene::add("build fails", [&] {
        spawnCounted();
        fail();
    });
    scene::add("start fails", [&] {
        spawnCounted();
        scene::spawn<Scripted>().starting = fail;
    });
    scene::add("update fails", [&] {
        spawnCounted();
        scene::spawn<Scripted>().updating = fail;
    });
    const std::pair<const char*, bool> cases[] = {
        {"build fails", true}, {"start fails", true}, {"update fails", false}};
    for (const auto& [name, isLeft] : cases) {
        updates = 0;
        scene::load(name);
        engine::step();
        // For a scene that stays, the healthy component has had its one update although its
        // neighbour's update threw in the same step.
        EXPECT_EQ(updates, isLeft ? 0 : 1) << name;
        EXPECT_EQ(scene::components().empty(), isLeft) << name;
        engine::step();
        EXPECT_EQ(scene::name(), isLeft ? "empty" : name);
    }
    EXPECT_THAT(left, ElementsAre("build fails", "start fails"));
    EXPECT_THAT(logged.errors, Contains(HasSubstr("\"start fails\" could not be set up")));
    // The handler holds a reference to left, a local of this test, and must not outlive it.
    scene::onSetUpFailed(nullptr);
}

TEST_F(Scene, APauseStopsGameTimersButNotUpdatesOrRealTimers) {
    auto& owner = scene::spawn<Scripted>();
    int updates = 0, game = 0, real = 0;
    owner.updating = [&] { ++updates; };
    owner.after(0.5f, [&] { ++game; });
    owner.afterRealTime(0.5f, [&] { ++real; });
    Time::setScale(0);
    engine::stepFor(1);
    // At a scale of 0 a second is still 60 steps with an update in each, and the real timer of 0.5
    // s fires once, while the game timer has not moved.
    EXPECT_EQ(std::tuple(updates, game, real), std::tuple(60, 0, 1));
    Time::setScale(1);
    // 0.5 s is 30 steps. After 29 the game timer must still wait and on the 30th it fires, so the
    // pause neither used up any of its time nor added to it.
    engine::stepFor(29 / 60.f);
    EXPECT_EQ(game, 0);
    engine::step();
    EXPECT_EQ(game, 1);
}

TEST_F(Scene, AWaitThatSaysWhenItEndsFallsDueOnTheStepOnWhichItEndsOrTheOneBeforeAndOnlyWhileItSaysSo) {
    // Waits as the game's screens keep them, adding up the step's time in floats over minutes; each says how long it
    // has left, and whether it ended in this step.
    struct Wait {
        const char* name;
        float start;
        std::function<bool(float&)> advance;
        // Gets the same value that advance has just changed, so after an end it speaks of the wait
        // that has begun anew.
        std::function<float(float)> left;
    };
    const Wait waits[] = {
        {"past 30 s, then again from nothing", 0,
         [](float& waited) {
             waited += Time::delta();
             if (waited <= 30) return false;
             waited = 0;
             return true;
         },
         [](float waited) { return 30 - waited; }},
        {"past 40 s, then every 30", 0,
         [](float& waited) {
             waited += Time::delta();
             if (waited <= 40) return false;
             waited -= 30;
             return true;
         },
         [](float waited) { return 40 - waited; }},
        {"down to nothing from 0.9 s", 0.9f,
         [](float& left) {
             left -= Time::delta();
             if (left > 0) return false;
             left = 0.9f;
             return true;
         },
         [](float left) { return left; }},
        {"below nothing from 5 s", 5,
         [](float& left) {
             left -= Time::delta();
             if (left >= 0) return false;
             left = 5;
             return true;
         },
         [](float left) { return left; }},
    };
    for (const Wait& wait : waits) {
        SCOPED_TRACE(wait.name);
        auto& owner = scene::spawn<Scripted>();
        float value = wait.start;
        std::vector<long> ends, said;
        owner.updating = [&] {
            if (wait.advance(value)) ends.push_back(Time::stepCount());
            Time::dueIn(wait.left(value));
        };
        const long first = Time::stepCount();
        // 200 s of steps, as the slow waits need them: one that ends about every 30 s ends six
        // times, just enough for the check below that there are more than five.
        for (int i = 0; i < 200 * 60; ++i) {
            engine::step();
            // Kept as the number of the step on which the timer falls due, not as a distance, so
            // that it can be compared with ends. Where nothing is due, the large negative number
            // puts it far in the past, and it is counted as early.
            said.push_back(Time::stepCount() + World::get().stepsToNextTimer().value_or(-1'000'000));
        }
        ASSERT_GT(ends.size(), 5u);
        int late = 0, early = 0;
        // Stops before the last end, so that there is always a later one to find. upper_bound
        // takes the first end after the step and not the step itself, as a wait that ends on a
        // step already speaks of its next end. For an end on step 1000, a due step of 999 or 1000
        // passes, 1001 is late and 998 early.
        for (long step = first + 1; step < ends.back(); ++step) {
            const long end = *std::ranges::upper_bound(ends, step), due = said[step - first - 1];
            late += due > end;
            early += due < end - 1;
        }
        EXPECT_EQ(late, 0);
        EXPECT_EQ(early, 0);
        // In a pause nothing falls due, and a step that says nothing leaves nothing due.
        Time::setScale(0);
        engine::step();
        EXPECT_EQ(World::get().stepsToNextTimer(), std::nullopt);
        Time::setScale(1);
        owner.updating = nullptr;
        engine::step();
        EXPECT_EQ(World::get().stepsToNextTimer(), std::nullopt);
        owner.node().destroy();
        engine::step();
    }
}

TEST_F(Scene, FindsActiveNodesAndKeepsTheWorldPoseOnRequest) {
    Node& arm = scene::create("body").createChild("arm");
    Node& hand = arm.createChild("hand");
    arm.localPosition = {1, 0, 0};
    arm.localRotation = euler(0, 90, 0);
    arm.localScale = Vec3(2);
    hand.localPosition = {0, 0, 1};
    // The hand's (0, 0, 1) is doubled by the arm's scale to (0, 0, 2), turned by 90 degrees about
    // y to (2, 0, 0), and moved by the arm's place to (3, 0, 0).
    expectNear(hand.position(), {3, 0, 0});
    EXPECT_EQ(scene::find("body/arm/hand"), &hand);
    arm.setActive(false);
    EXPECT_EQ(scene::find("hand"), nullptr);

    // Without a Keep argument the world pose is kept: what was the hand's world place, turn and
    // scale below the arm becomes its local one at the top.
    hand.setParent(nullptr);
    expectNear(hand.localPosition, {3, 0, 0});
    expectNear(hand.forward(), {1, 0, 0});
    expectNear(hand.localScale, Vec3(2));
    expectNear(eulerAngles(euler(20, 200, 340)), {20, 200, 340});
}

TEST_F(Scene, AKeptWorldPoseIsTheOneThatAWalkFromTheTopWouldMakeWhateverChangedAboveIt) {
    Node& body = scene::create("body");
    Node& arm = body.createChild("arm");
    Node& hand = arm.createChild("hand");
    Node& other = scene::create("other");
    // Deeper than the chain that a pose keeps at hand.
    Node* tip = &other;
    // Each link turns 3 degrees more, 180 over the whole chain, so a link left out or counted
    // twice moves the tip by far more than the 1e-3 allowed.
    for (int i = 0; i < 60; ++i) {
        tip = &tip->createChild("link");
        tip->localPosition = {0, 0.1f, 0};
        tip->localRotation = euler(0, 3, 0);
    }
    // The plain reckoning to compare with: the local matrices from the node up to the top, each
    // parent's multiplied on the left, with nothing kept between calls.
    const auto walk = [](const Node& node) {
        Mat4 matrix(1);
        for (const Node* above = &node; above; above = above->parent()) matrix = above->localMatrix() * matrix;
        return matrix;
    };
    // The changes add up: each is made on the tree as the earlier ones left it, so their order
    // matters.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the top moves",
         [&] {
             body.localPosition = {1, 2, 3};
         }},
        {"the top turns", [&] { body.localRotation = euler(0, 90, 0); }},
        {"the middle grows", [&] { arm.localScale = Vec3(2); }},
        {"the middle stretches",
         [&] {
             arm.localScale = {1, 3, 1};
         }},
        {"the hand moves",
         [&] {
             hand.localPosition = {0, 0, 1};
         }},
        {"the middle is even again", [&] { arm.localScale = Vec3(0.5f); }},
        {"to another parent", [&] { arm.setParent(&other, Node::Keep::LocalPose); }},
        {"that parent turns", [&] { other.localRotation = euler(30, 0, 0); }},
        {"back", [&] { arm.setParent(&body); }},
        {"to zero", [&] { body.localPosition.x = 0; }},
        {"to zero of the other sign", [&] { body.localPosition.x = -0.f; }},
        {"to the top", [&] { hand.setParent(nullptr, Node::Keep::LocalPose); }},
        {"below the deep chain", [&] { hand.setParent(tip, Node::Keep::LocalPose); }},
        {"the deep chain's top moves",
         [&] {
             other.localPosition = {0, -5, 0};
         }},
        {"a link halfway turns", [&] { tip->parent()->parent()->localRotation = euler(10, 0, 0); }},
    };
    const auto check = [&](const Node& node, const char* what) {
        const Mat4 expected = walk(node);
        for (int column = 0; column < 4; ++column)
            EXPECT_LT(glm::distance(node.matrix()[column], expected[column]), 1e-3f) << what << ", " << node.name;
        EXPECT_LT(glm::distance(node.position(), Vec3(expected[3])), 1e-3f) << what << ", " << node.name;
        EXPECT_LT(glm::distance(node.toWorld({1, 2, 3}), transformPoint(expected, {1, 2, 3})), 1e-3f)
            << what << ", " << node.name;
    };
    for (const auto& [what, change] : changes) {
        change();
        // The hand is asked again after the arm, so that working out one node's pose must not
        // spoil what is kept for another.
        for (const Node* node : {&hand, &arm, &hand, tip}) check(*node, what);
        // body stays at the top throughout, so its world place is its local one, down to the sign
        // of zero. 0 and -0 compare equal, so a change found by == alone would be missed here.
        EXPECT_EQ(std::signbit(body.position().x), std::signbit(body.localPosition.x)) << what;
        // While poses are held, what is above is checked once for all the nodes asked.
        const Node::PosesHold hold;
        // The hold ends with the loop's body, so the next change is made with none in force.
        for (const Node* node : {&arm, tip, &hand, tip->parent(), &arm}) check(*node, what);
    }
}

TEST_F(Scene, ANodeIsActiveOnlyWhileItAndAllAboveItAreWhateverChangedSince) {
    Node& body = scene::create("body");
    Node& arm = body.createChild("arm");
    Node& hand = arm.createChild("hand");
    Node& other = scene::create("other");
    // The bool is whether the hand is active after the change, with all earlier ones still in
    // place. Turning off recursively clears each node's own flag, so turning body and arm on again
    // leaves the hand off until it is turned on itself; turning off body alone leaves the flags
    // below as they were.
    const std::pair<std::function<void()>, bool> changes[] = {
        {[] {}, true},
        {[&] { body.setActive(false); }, false},
        {[&] { body.setActive(true); }, true},
        {[&] { other.setActive(false); }, true},
        {[&] { arm.setParent(&other, Node::Keep::LocalPose); }, false},
        {[&] { arm.setParent(&body, Node::Keep::LocalPose); }, true},
        {[&] { body.setActiveRecursively(false); }, false},
        {[&] { body.setActive(true), arm.setActive(true); }, false},
        {[&] { hand.setActive(true); }, true},
        {[&] { hand.setParent(nullptr); }, true},
        {[&] { arm.setActive(false); }, true},
    };
    for (const auto& [change, active] : changes) {
        change();
        EXPECT_EQ(hand.isActive(), active) << &change - &changes[0].first;
        EXPECT_EQ(hand.isActive(), active); // and again, as it is kept
    }
}

TEST_F(Scene, ARayFromTheScreenHitsTheNearestColliderOfItsLayers) {
    const Camera& camera = Camera::createMain({0, 0, -10}, {0, 0, 0});
    Node &near = scene::create("near"), &far = scene::create("far");
    near.localPosition = {1, 1, 0};
    near.localScale = Vec3(2);
    near.collider = Collider::sphere(Vec3(0), 0.25f);
    far.localPosition = {2, 2, 10};
    far.collider = Collider::box(Vec3(0), Vec3(1));
    far.layer = 3;

    const Vec3 onScreen = camera.worldToScreen(near.position());
    // At a depth of 10 a unit is 83.14 pixels, counted from the middle at (320, 480). One unit
    // right gives 403.14 and one unit up gives 396.86, as y runs downwards on the screen; z is the
    // depth.
    expectNear(onScreen, {403.14f, 396.86f, 10});
    const Ray ray = camera.screenRay(onScreen);
    // The ray through (1, 1, 0) reaches (2, 2, 10), the middle of the box, so both colliders lie
    // on it and the nearer one wins. The mask with bit 3 leaves only the box's layer, and the ray
    // passes through the sphere.
    EXPECT_EQ(scene::raycast(ray).value().node, &near);
    EXPECT_EQ(scene::raycast(ray, 100, 1u << 3).value().node, &far);
    // Through the middle of the screen the ray runs along the z axis, past both colliders.
    EXPECT_FALSE(scene::raycast(camera.screenRay({320, 480})));
}

TEST_F(Scene, ACameraSeesFromWhereItsNodeIsNowWhetherItOrWhatHoldsItMoved) {
    Node& rig = scene::create("rig");
    Camera& camera = Camera::createMain({0, 0, -10}, {0, 0, 0});
    camera.node().setParent(&rig);
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"as made", [] {}},
        {"itself", [&] { camera.node().localPosition.x += 2; }},
        {"turned", [&] { camera.node().localRotation = angleAxis(20, Vec3(0, 1, 0)); }},
        {"its holder",
         [&] {
             rig.localPosition = {0, 5, 0};
         }},
        {"its holder turned", [&] { rig.localRotation = angleAxis(-12, Vec3(1, 0, 0)); }},
        {"held no more", [&] { camera.node().setParent(nullptr); }},
    };
    for (const auto& [move, make] : moves) {
        make();
        // Compared exactly, without a tolerance, so the view has to be made from the node's world
        // place and turn by these same operations. The node's scale has no part in it.
        const Mat4 fresh = inverse(compose(camera.node().position(), camera.node().rotation()));
        EXPECT_EQ(camera.view(), fresh) << move;
        EXPECT_EQ(camera.view(), fresh) << move << ", asked again";
    }
}

TEST_F(Scene, ABurstsDotsFaceTheCameraGrowWithTheirPlaceInTurnAndFadeUntilItIsGone) {
    Camera& camera = Camera::createMain({3, 2, -6}, {0, 1, 0}); // turned on two axes, so that no side lies on an axis
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const Handle<Node> puff(&burst({0, 1, 0}, {.count = 6, .life = 0.5f, .size = 0.4f, .colors = {red, blue}}));
    // 25 steps in all are 0.417 s of the life of 0.5 s, and the last two fifths begin at 0.3 s.
    for (const int steps : {1, 24}) { // then in its last two fifths, where it fades
        for (int i = 0; i < steps; ++i) engine::step();
        const Vec3 right = camera.node().rotation() * Vec3(1, 0, 0), up = camera.node().rotation() * Vec3(0, 1, 0);
        const auto& quads = draw::recordedQuads();
        ASSERT_EQ(quads.size(), 6u) << steps;
        const float strength = quads[0].color.a;
        EXPECT_GT(strength, 0) << steps;
        for (size_t i = 0; i < quads.size(); ++i) {
            const auto& [tl, tr, br, bl] = quads[i].corners;
            // The size goes by the dot's place in threes and shrinks as it fades: at full strength
            // the sides are 0.28, 0.38 and 0.48, and each loses up to 0.08 by the end.
            const float side = 0.4f * (0.5f + 0.25f * (i % 3) + 0.2f * strength);
            EXPECT_LT(glm::distance(tr - tl, right * side), 1e-5f) << steps << " " << i;
            EXPECT_LT(glm::distance(tl - bl, up * side), 1e-5f) << steps << " " << i;
            EXPECT_LT(glm::distance(br - tr, bl - tl), 1e-5f) << steps << " " << i;
            EXPECT_EQ(quads[i].color, (i % 2 ? blue : red).withAlpha(strength)) << steps << " " << i;
            EXPECT_EQ(quads[i].uv, Rect(0, 0, 1, 1));
            EXPECT_NE(quads[i].texture, nullptr);
        }
    }
    EXPECT_LT(draw::recordedQuads()[0].color.a, 0.5f);
    // Goes past the end of the burst's life, after which its node has removed itself, as the
    // handle shows, and no quads are drawn.
    engine::stepFor(0.5f);
    EXPECT_FALSE(puff);
    EXPECT_TRUE(draw::recordedQuads().empty());
}

} // namespace
} // namespace blorvy
