/*
 * Runs scenes, timers and movements on the engine's own clock: each case sets something up,
 * advances time with step or stepFor, and compares what has happened by then. Calls are noted in a
 * list in the order they arrive, while messages land on the probe that Stage puts on the camera.
 * The chosen times lie between the expected events, so a call that comes too early or too late
 * changes the result.
 */
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/preferences.h"
#include "flow/flags.h"
#include "foundation/common.h"
#include "foundation/fade.h"
#include "foundation/movers.h"
#include "foundation/props.h"
#include "foundation/texture_change.h"
#include "foundation/timers.h"
#include "foundation/triggers.h"
#include "stage.h"

namespace blorvy {
namespace {

using SceneHelpers = Stage;

TEST_F(SceneHelpers, AWaitingSignOnRedirectsEverySceneChangeButTheStartScreens) {
    DevicePrefs::setString("urlSchemeNew", "1");
    Common::ChangeScene("ActivityBoard");
    // The scene changes only in the next step.
    engine::step();
    EXPECT_EQ(scene::name(), "LoaderScene");
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "StartScreen");
    // From the start screen the same request goes through, although the sign-on is still waiting;
    // otherwise the start screen could never be left.
    open("StartScreen");
    Common::ChangeScene("ActivityBoard");
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "ActivityBoard");
    DevicePrefs::remove("urlSchemeNew");
}

TEST_F(SceneHelpers, APauseHoldsTheEffectButDoesNotRestartAFinishedOne) {
    addClip("sfx/ding", 1);
    Common::PlaySFX("ding");
    // Half of the one-second clip has played when the pause begins. The two paused seconds must
    // not count, so it still plays afterwards, and 0.6 seconds more bring it to its end.
    engine::stepFor(0.5f);
    Common::togglePause();
    engine::stepFor(2);
    Common::togglePause();
    EXPECT_TRUE(Common::IsSFXPlay());
    engine::stepFor(0.6f);
    // Pausing and resuming after the end must not start the clip anew.
    Common::togglePause();
    Common::togglePause();
    EXPECT_FALSE(Common::IsSFXPlay());
}

TEST_F(SceneHelpers, ASoundTriggerNamesTheClipAtItsFrame) {
    addClip("sfx/bark");
    Animation& animation = probe->node().animation();
    animation.addClip(std::make_shared<AnimationClip>(AnimationClip{"film", 2, Wrap::Once, {}}));
    LocaleSettings::LANGUAGE = "es";
    // Frame 30 falls between 0.9 and 1.1 seconds, which fits 30 frames a second. The probe sits on
    // the animated node and so receives the message, which carries the path as it was given.
    Common::soundEffectTrigger(probe->node(), 30, "sfx/bark");
    animation.play("film");
    engine::stepFor(0.9f);
    EXPECT_EQ(probe->heard, Texts{});
    engine::stepFor(0.2f);
    EXPECT_EQ(probe->heard, Texts{"playEffect sfx/bark"});
}

class Timers : public Stage {
protected:
    // The returned call holds the fixture by pointer, so it may run only while the fixture is
    // alive.
    std::function<void()> note(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    Texts calls;
};

TEST_F(Timers, StandStillInAPauseUnlessNonPausable) {
    EventManager::AddTimerEvent(*probe, 1, note("timer"));
    CallbackManager::Add(*probe, note("callback"), 1.5f);
    CallbackManager::AddNonPausable(*probe, note("frames"), 1);
    Time::setScale(0);
    // Steps go on at time scale 0, but game time stands still. One second is too short even for
    // the non-pausable call, while four are enough.
    engine::stepFor(1);
    EXPECT_EQ(calls, Texts{});
    engine::stepFor(3);
    EXPECT_EQ(calls, Texts{"frames"});
    Time::setScale(1);
    engine::stepFor(5);
    EXPECT_EQ(calls, (Texts{"frames", "timer", "callback"}));
}

TEST_F(Timers, DieWithTheirOwner) {
    Probe& survivor = scene::spawn<Probe>();
    // This node outlives the scene change, so its callback still runs while those of the old probe
    // are gone.
    survivor.node().keepAcrossScenes();
    EventManager::AddTimerEvent(*probe, 1, note("old timer"));
    CallbackManager::Add(*probe, note("old callback"), 1);
    CallbackManager::Add(survivor, note("kept"), 1);
    Messaging::AddListener(*probe);
    open("Game");
    // The listener went with the old scene, so the broadcast must not reach it.
    Messaging::Broadcast("OnWeldingEnd");
    // From here on, probe is the new one that open has put on the new camera.
    EventManager::AddTimerEvent(*probe, 2, note("new"));
    engine::stepFor(3);
    EXPECT_EQ(calls, (Texts{"kept", "new"}));
}

TEST_F(Timers, MayBeCancelledRestartedAndClearedFromACall) {
    EventManager::AddTimerEvent(*probe, 1, [this] {
        // The beat has sounded at 0.4 and 0.8 seconds when this call at 1 second removes it. The
        // new timer takes the same name from within the call and sounds once, at 2 seconds.
        EventManager::RemoveEventListener("beat");
        EventManager::AddTimerEvent(*probe, 1, note("restarted"), true, "beat");
    });
    EventManager::AddTimerEvent(*probe, 0.4f, note("beat"), false, "beat");
    EventManager::AddTimerEvent(*probe, 0.1f, [] { throw std::runtime_error("oops"); });
    // Both callbacks are due at the same time. Clear was added first, so the second one is gone
    // before its turn.
    CallbackManager::Add(*probe, CallbackManager::Clear, 1);
    CallbackManager::Add(*probe, note("cleared"), 1);
    engine::stepFor(4);
    EXPECT_EQ(calls, (Texts{"beat", "beat", "restarted"}));
    // The timer that throws is logged once, and the others go on.
    EXPECT_THAT(log.errors, testing::ElementsAre(testing::EndsWith("Tick oops")));
}

TEST_F(Timers, ClearingLeavesNothingWaitingAndAnyFailureIsLogged) {
    EventManager::AddTimerEvent(*probe, 1, note("timer"), false, "beat");
    EventManager::AddEventListener(*probe, "word", [this](const std::string&) { calls.push_back("cue"); });
    CallbackManager::Add(*probe, note("callback"), 1);
    // The timer and the cue listener both count as pending.
    EXPECT_EQ(EventManager::pending(), 2);
    EXPECT_EQ(CallbackManager::pending(), 1);
    // The cue is sent but not yet delivered, so clearing must drop it as well.
    EventManager::DispatchEvent("word");
    EventManager::Clear();
    CallbackManager::Clear();
    EXPECT_EQ(EventManager::pending() + CallbackManager::pending(), 0);

    // They run on their owner's timers: stopping those stops them too.
    EventManager::AddTimerEvent(*probe, 0.5f, note("stopped"));
    probe->cancelTimers();
    // Neither a number nor a bare text derives from std::exception, so these two check that
    // anything thrown is caught. They are added after cancelTimers and still run, so the owner can
    // take new timers.
    EventManager::AddTimerEvent(*probe, 0.1f, [] { throw 7; });
    CallbackManager::Add(
        *probe, [] { throw "no exception"; }, 0.1f);
    engine::stepFor(3);
    EXPECT_EQ(calls, Texts{});
    EXPECT_THAT(log.errors, testing::ElementsAre(testing::EndsWith("Tick an unknown failure"),
                                                 testing::EndsWith("Callback an unknown failure")));
}

TEST_F(Timers, CuesAndBroadcastsArriveLater) {
    // The false keeps the listener after its first cue, so both "word" events reach it. It gets
    // the field after the first bar, "cat", or an empty text if there is none.
    EventManager::AddEventListener(
        *probe, "word", [this](const std::string& data) { calls.push_back(data); }, false);
    for (const char* event : {"word|cat|extra", "other|dog", "word"}) EventManager::DispatchEvent(event);
    Messaging::AddListener(*probe);
    Messaging::Broadcast("OnWeldingStart");
    EXPECT_EQ(probe->heard, Texts{});
    engine::stepFor(0.05f);
    EXPECT_EQ(calls, (Texts{"cat", ""}));
    EXPECT_EQ(probe->heard, Texts{"OnWeldingStart"});
}

using Motion = Stage;

TEST_F(Motion, FadesFollowTheirEnvelope) {
    // The first row rises for one second, holds for two and falls for one, so at 3.75 seconds a
    // quarter is left. A first number of 2 is full after half a second already. A hold of 1.9
    // counts as one whole second, and a hold of -1 never ends.
    const std::tuple<Fade, float, float> cases[] = {
        {{1, 2, 1}, 0.5f, 0.5f},    {{1, 2, 1}, 2.5f, 1},  {{1, 2, 1}, 3.75f, 0.25f}, {{2, 2, 1}, 0.5f, 1},
        {{0, 1.9f, 1}, 1.5f, 0.5f}, {{1, -1, 0.5f}, 9, 1}, {{0, 0, 0}, 0.2f, 0}};
    // The fade is copied out of the table, because Update changes it while the table is const.
    for (auto [fade, seconds, alpha] : cases) {
        probe->draw = std::bind(&Fade::Update, &fade);
        engine::stepFor(seconds);
        EXPECT_NEAR(fade.Alpha, alpha, 0.08f) << seconds;
    }
}

TEST_F(Motion, AMouthCyclesWhileTalkingAndRestsOnItsSecondPicture) {
    Node& head = scene::create("head");
    // The mouth's picture goes on the first material, so there must be one.
    head.materials.resize(1);
    auto& mouth = head.add<TextureChange>();
    mouth.SetGameObject(&head, 4);
    for (const char* path : {"m0", "m1", "m2"}) {
        addPicture(path);
        mouth.AddTexture(path);
    }
    // At four pictures a second, 0.33, 0.66 and 0.99 seconds fall on the second, the third and
    // again the first picture.
    for (const char* shown : {"m1", "m2", "m0"}) {
        engine::stepFor(0.33f);
        EXPECT_EQ(head.materials[0].texture->name(), shown);
    }
    mouth.StopTalking();
    engine::stepFor(1);
    EXPECT_EQ(head.materials[0].texture->name(), "m1");
}

TEST_F(Motion, QueuedMovesPlayInOrderAndSkipMissingMarkers) {
    scene::create("a");
    Node& b = scene::create("b");
    b.localPosition = {4, 0, 0};
    b.localRotation = euler(0, 180, 0);
    Node& figure = scene::create("figure");
    // The mover sits on a child, but it is the parent figure that moves.
    auto& mover = figure.createChild("body").add<MoveCharacter>();
    // This move has no end marker, so it is skipped with a note in the log. Were its nine seconds
    // waited out, the next move would not be halfway after 0.5 seconds.
    mover.MovePux("a", "nowhere", 9, "");
    mover.MovePux("a", "b", 1, "none");
    engine::stepFor(0.5f);
    EXPECT_NEAR(figure.position().x, 2, 0.2f);
    // On the way the figure faces its direction of travel; on arrival it takes the rotation of the
    // marker, here turned by 180 degrees.
    EXPECT_NEAR(figure.forward().x, 1, 1e-4f);
    engine::stepFor(1);
    EXPECT_EQ(figure.position(), Vec3(4, 0, 0));
    EXPECT_NEAR(figure.forward().z, -1, 1e-4f);
    // A move of no length arrives within one step.
    mover.Move(b, "a", 0, "");
    engine::step();
    EXPECT_EQ(figure.position(), Vec3(0));
    EXPECT_THAT(log.infos, testing::Contains(testing::EndsWith("Move(a,nowhere,9,): no marker nowhere")));
}

TEST_F(Motion, TheCameraGlidesFromWhereItLastRested) {
    Node& camera = probe->node();
    camera.add<VIruCamera>();
    VIruCamera::setMainTarget({{8, 0, -5}, kNoRotation, 2});
    engine::stepFor(1);
    EXPECT_NEAR(camera.position().x, 4, 0.1f);
    VIruCamera::setMainTarget({{-8, 0, -5}, kNoRotation, 2});
    // The first glide was cut short at 4, yet the second starts from the resting place at 0, so
    // halfway to -8 is -4. From 4 it would be -2.
    engine::stepFor(1);
    EXPECT_NEAR(camera.position().x, -4, 0.1f);
    EXPECT_TRUE(VIruCamTrg::mIsCameraMoving);
    engine::stepFor(1.1f);
    EXPECT_FALSE(VIruCamTrg::mIsCameraMoving);
}

TEST_F(Motion, AJiggleEndsWhereItBegan) {
    Node& ball = scene::create("ball");
    auto& jiggle = ball.add<Jiggle>();
    jiggle.StartJiggle();
    engine::stepFor(0.15f);
    EXPECT_NEAR(ball.localPosition.y, 0.066f, 0.002f);
    // Starting again in mid-air must not take the raised position for the resting one, or the ball
    // would end too high.
    jiggle.StartJiggle();
    engine::stepFor(0.5f);
    EXPECT_EQ(ball.localPosition, Vec3(0));
}

} // namespace
} // namespace blorvy
