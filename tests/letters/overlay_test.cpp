#include "coach/hud.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "letters/overlay/overlay.h"
#include "letters/overlay/painter.h"
#include "support/engine_fixture.h"
#include "support/main_thread_opens.h"

#include <gmock/gmock.h>

namespace blorvy {
namespace {

using testing::IsEmpty;

class Overlay : public test::EngineTest {
protected:
    Overlay() {
        audio::setListener([this](const AudioSource& source) { heard.push_back(source.clip()->name()); });
    }
    ~Overlay() override { audio::setListener(nullptr); }

    /// With `wobble`, the finger is that far off the path all the way, now to this side and now to that.
    static void drag(const std::vector<Vec2>& path, float wobble = 0, bool lift = true) {
        Vec2 at;
        for (size_t i = 0; i < path.size(); ++i) {
            at = path[i] + wobble * Vec2(std::cos(i * 0.9f), std::sin(i * 0.9f));
            i == 0 ? input::feedPress(at) : input::feedMove(at);
            engine::stepFor(0.04f);
        }
        if (lift) input::feedRelease(at);
        engine::stepFor(0.05f);
    }
    int timesHeard(const std::string& clip) const { return std::ranges::count(heard, clip); }

    std::vector<std::string> heard;
};

TEST_F(Overlay, EveryLetterCanBePaintedWithAWobblyFingerButNotByScribbling) {
    std::optional<letters::Painter> painter;
    scene::spawn<test::Scripted>().drawing = [&] {
        painter->PaintLetter();
        painter->draw();
    };
    Time::setScale(0); // so that the overlay does not paint the capitals itself
    for (const bool capital : {false, true})
        for (const float wobble : {0, 10})
            for (char name = 'a'; name <= 'z'; ++name) {
                const std::string letter(1, name);
                painter.emplace(letter, capital);
                drag({{80, 700}, {560, 690}, {90, 250}, {90, 700}});
                for (const auto& stroke : IATools::SetupIA(letter, capital ? "capital" : "lowercase").strokes) {
                    EXPECT_FALSE(painter->isFinished()) << letter << capital << wobble;
                    drag(stroke, wobble);
                }
                EXPECT_TRUE(painter->isFinished()) << letter << capital << wobble;
            }
    EXPECT_THAT(assets::missing(), IsEmpty());
}

TEST_F(Overlay, TheNextStrokeTakesNoPaintUntilTheFingerLifts) {
    addCoach();
    scene::spawn<IA>().StartWithLetters("t", "lowercase", IA::kPaintOnly, false);
    engine::step();
    const auto strokes = IATools::SetupIA("t", "lowercase").strokes;
    auto both = strokes[0];
    both.insert(both.end(), strokes[1].begin(), strokes[1].end());
    drag(both);
    engine::stepFor(10);
    EXPECT_TRUE(IA::IsWorking());
    drag(strokes[1]);
    engine::stepFor(5);
    EXPECT_FALSE(IA::IsWorking());
}

TEST_F(Overlay, PaintsACapitalAtOnceAndALowercaseLetterAfterTwentySeconds) {
    auto& overlay = scene::spawn<IA>();
    for (const auto& [mode, seconds] : {std::pair("capital", 6.2f), std::pair("lowercase", 23.8f)}) {
        overlay.StartWithLetters("l", mode, IA::kPaintOnly); // 28 and 18 targets, and the last once more
        engine::stepFor(seconds - 0.8f);
        EXPECT_TRUE(IA::IsWorking()) << mode;
        engine::stepFor(1.6f);
        EXPECT_FALSE(IA::IsWorking()) << mode;
    }
}

TEST_F(Overlay, TheEighthStrokeBurstsAndTheContinuationRunsOnce) {
    addCoach();
    int continued = 0;
    IA::endFunc = [&] { continued += IA::mWorking; };
    scene::spawn<IA>().StartWithLetters("m", "lowercase", IA::kPumpOnly);
    input::feedPress({320, 480});
    engine::stepFor(2.9f);
    EXPECT_EQ(timesHeard("c_m"), 0);
    engine::stepFor(9);
    EXPECT_EQ(timesHeard("c_m"), 8);
    EXPECT_EQ(timesHeard("LSFX6"), 1);
    EXPECT_FALSE(IA::IsWorking());
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(IA::endFunc);
}

// Made ahead as the overlay came, the pump's pictures held 9 MB (its backdrop of a thousand pixels each way among them)
// through scenes whose pump never came. They are read as a task with a pump starts, and its first frame waits for them
// rather than read its backdrop itself. Read as the window draws them, halved where they are large, they take 3.3 MB.
TEST_F(Overlay, ThePumpsPicturesAreReadAheadOnlyForATaskWithAPumpAndItsFirstFrameDoesNotReadThem) {
    addCoach();
    Display display(Display::Kind::OffScreen);
    auto& overlay = scene::spawn<IA>();
    const auto drawFor = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            engine::step();
            display.capture();
        }
        return test::waitForWorkAhead();
    };
    ASSERT_TRUE(drawFor(5));
    EXPECT_EQ(assets::bytesOfPicturesAhead(), 0);

    test::countOpensOnMainThread("bg_pump.png");
    overlay.StartWithLetters("m", "lowercase", IA::kPumpOnly, false);
    drawFor(1);
    const long made = assets::bytesOfPicturesAhead();
    EXPECT_GT(made, 2'000'000);
    ASSERT_TRUE(drawFor(30));
    // Its backdrop was drawn from what was made ahead; what shows only as it bursts still waits.
    EXPECT_EQ(test::gOpenedOnMainThread, 0);
    EXPECT_LT(assets::bytesOfPicturesAhead(), made - 2'000'000);
}

TEST_F(Overlay, SkippingEndsItAndLeavingTheSceneDropsItsContinuation) {
    auto& overlay = scene::spawn<IA>();
    overlay.StartWithLetters("a b", "lowercase");
    engine::stepFor(0.1f);
    drag({gui::recordedFrame().buttons.at(0).rect.center()});
    EXPECT_FALSE(IA::IsWorking());

    IA::endFunc = [] { ADD_FAILURE() << "a dead scene's continuation ran"; };
    QuestManagerFlags::mManagerEventPlay = true;
    overlay.StartWithLetters("a", "lowercase");
    scene::load("empty");
    engine::step();
    EXPECT_FALSE(IA::mWorking || QuestManagerFlags::mManagerEventPlay);
    scene::spawn<IA>().StartWithLetters("a", "story"); // a mode without letters
    engine::stepFor(0.1f);
    EXPECT_FALSE(IA::mWorking);
}

TEST_F(Overlay, SetsUpTargetsAndNecks) {
    for (const auto& [length, targets] : {std::pair(100, 7u), std::pair(20, 3u), std::pair(19, 2u)}) {
        LetterSetup setup;
        setup.AddLetterPart({{320, 320}, {320, 320 + length}});
        EXPECT_EQ(setup.strokes[0].size(), targets);
    }
    const LetterSetup sh = IATools::SetupIA("sh", "phoneme");
    EXPECT_EQ(std::tuple(sh.strokes.size(), sh.mPipeOffset.x, sh.mPipeOffset2.x), std::tuple(0u, 120, 260));
    EXPECT_NEAR(IATools::SetupIA("w", "capital").strokes[0][0].x, 166.5f, 0.1f);
}

} // namespace
} // namespace blorvy
