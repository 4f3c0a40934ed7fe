#include "autoplay/race/round_scenario.h"
#include "avatar/avatar.h"
#include "coach/score_board.h"
#include "coach/subtitle.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/text.h"
#include "games/race/race_game.h"
#include "profile/pux_main.h"

namespace blorvy::autoplay {
namespace {

class Race : public RoundScenario {
protected:
    static RaceGame& race() { return *scene::findComponent<RaceGame>(); }
    static bool plays(std::string_view clip) { return race().player.mount->isPlaying(clip); }
    static float speed() { return race().player.traveler->mSpeed; }

    void steerTo(int lane) {
        while (race().GetPuxPath() != lane && child().tapButton(lane < race().GetPuxPath() ? "left" : "right"))
            run->watchUntil([&] { return !child().isBusy() && race().player.lanes->isSettled(); });
    }

    template <class Has>
    static int laneWhere(Has has) {
        return has(-1) ? -1 : has(0) ? 0 : 1;
    }
    static int obstacleLane() {
        return laneWhere([](int lane) { return race().obstacles->obstacleIn(lane) != nullptr; });
    }

    std::vector<std::string> printed() {
        std::vector<std::string> texts;
        for (const Answer& offered : waitForAnswers()) texts.push_back(offered.shown);
        return texts;
    }
};

TEST_F(Race, TheDogRunPaysForThePlaceThatItNames) {
    open({.lesson = 1, .mode = 1, .scene = "dogrun"});
    for (int round = 1; round <= 9; ++round) {
        waitForAnswers();
        EXPECT_TRUE(child().button("left"));
        answer(true);
        EXPECT_FALSE(child().button("left"));
        ASSERT_TRUE(run->watchUntil([&] { return QuestManager::RigthSolusions == round; }));
    }
    ASSERT_TRUE(run->watchUntil([] { return scene::find("Finishline") != nullptr; }));
    const int coins = PuxMain::mCoinNum;
    EXPECT_TRUE(run->play());
    const long promised = 3 * timesHeard("coins_first") + 2 * timesHeard("coins_second") + timesHeard("coins_third");
    EXPECT_GE(promised, 1);
    EXPECT_EQ(PuxMain::mCoinNum, coins + promised);
    EXPECT_EQ(timesSent("QuitButtonPushed"), 1);
}

TEST_F(Race, TheKartSpinsAtAnObstacleUnlessItIsTapped) {
    open({.lesson = 1, .mode = 1, .scene = "gokart_02"});
    waitForAnswers();
    steerTo(obstacleLane());
    ASSERT_TRUE(run->watchUntil([] { return plays("spin"); }, 10));
    run->watch(0.1f);
    EXPECT_EQ(speed(), 0);
    EXPECT_EQ(QuestManager::AllInRow, true) << "it was not the ramp";

    ASSERT_TRUE(run->watchUntil([&] { return answersOnShow(child()).empty(); }));
    waitForAnswers();
    Node& obstacle = race().obstacles->obstacleIn(obstacleLane())->node();
    const auto ahead = [&] { return obstacle.position().z - race().GetPuxZ(); };
    ASSERT_TRUE(run->watchUntil([&] { return ahead() < 25; }));
    child().tap(child().placeOf(obstacle.position() + kUp));
    ASSERT_TRUE(run->watchUntil([&] { return ahead() < 0; }, 10));
    EXPECT_TRUE(plays("jump"));
}

TEST_F(Race, APowerUpLightsTheFlameForTwoSeconds) {
    open({.lesson = 1, .mode = 1, .scene = "gokart_02"});
    const auto isFlaming = [] { return race().player.mount->node().require("Flame_particle").isActive(); };
    ASSERT_TRUE(run->watchUntil([] { return race().obstacles->isVisible(); }));
    const int lane = laneWhere([](int each) { return race().obstacles->powerUpIn(each) != nullptr; });
    if (!isFlaming() && race().obstacles->powerUpIn(lane))
        child().tapButton(lane < 0 ? "left" : lane > 0 ? "right" : "none");
    ASSERT_TRUE(run->watchUntil(isFlaming, 3));
    const float lit = Time::now();
    ASSERT_TRUE(run->watchUntil([&] { return !isFlaming(); }));
    EXPECT_NEAR(Time::now() - lit, 2, 0.05f);
    EXPECT_EQ(timesHeard("carengine2"), 1);
    run->watch(0.1f);
    EXPECT_EQ(run->clips().back(), "sfx/carengine");
}

TEST_F(Race, TheTimeRunsOutAfterTheSentenceThatTheRoundHandsOverAClipAtATime) {
    open({.lesson = 13, .mode = 4, .scene = "gokart_02"});
    // What is said, leaving out the engine and the music.
    const auto said = [&] {
        std::vector<std::string> names;
        for (const Heard& clip : child().heard())
            if (!clip.words.empty()) names.push_back(clip.name());
        return names;
    };
    // "The first sound in", "The next sound in" or "The last sound in", and the word, which "is" and its sound follow.
    const std::set<std::string> openings = {"cch_11_17_09", "cch_11_17_12", "modeb_12_14_1", "modeb_12_14_3"};
    ASSERT_TRUE(run->watchUntil([&] {
        const auto names = said();
        return names.size() >= 2 && names.back().starts_with("cwords_") && openings.contains(names[names.size() - 2]);
    }));
    const size_t word = said().size();
    ScoreBoard::The->CountdownTimer = 0.01f;
    ASSERT_TRUE(run->watchUntil(
        [&] { return std::ranges::any_of(said(), [](auto& name) { return name.starts_with("times_up"); }); }));
    const auto names = said();
    EXPECT_THAT(std::vector(names.begin() + word, names.end()),
                testing::ElementsAre(testing::AnyOf("modeb_12_14_2", "cch_11_17_10"), testing::StartsWith("m_"),
                                     testing::StartsWith("times_up")));
}

struct Stumble {
    const char *scene, *clip;
};
void PrintTo(const Stumble& stumble, std::ostream* out) {
    *out << stumble.scene;
}

class EveryRace : public Race, public testing::WithParamInterface<Stumble> {};

TEST_P(EveryRace, AWrongLaneIsTriedAgainOnAnEndlessTrack) {
    open({.lesson = 13, .mode = 6, .scene = GetParam().scene});
    EXPECT_TRUE(Subtitle::inGame) << "the captions would spell out the answers";
    float longestStep = 0, shortestRoad = 1e9f;
    Vec3 eye = Camera::main()->node().position();
    run->afterStep = [&](double) {
        const Vec3 now = Camera::main()->node().position();
        longestStep = std::max(longestStep, glm::distance(now, std::exchange(eye, now)));
        float first = 1e9f, last = -1e9f;
        for (const auto& point : race().player.traveler->mPath->mCtrlPoints) {
            first = std::min(first, point->position().z);
            last = std::max(last, point->position().z);
        }
        shortestRoad = std::min(shortestRoad, first < now.z + 5 ? last - now.z : 0);
    };

    const auto asked = printed();
    steerTo(laneWhere([](int lane) { return !race().pack.isRight(lane + 1); }));
    ASSERT_TRUE(run->watchUntil([] { return !QuestManager::AllInRow; }));
    const long prompts = timesHeard("general-instruction-word") + timesHeard("general-instruction-name");
    EXPECT_TRUE(run->watchUntil([] { return plays(GetParam().clip); }, 3));
    EXPECT_EQ(printed(), asked);
    EXPECT_EQ(timesHeard("general-instruction-word") + timesHeard("general-instruction-name"), prompts + 1);

    ASSERT_TRUE(child().tapButton("cloud"));
    run->watch(2);
    EXPECT_TRUE(IAFlags::IsWorking());
    EXPECT_EQ(speed(), 0);
    EXPECT_EQ(printed(), asked);
    EXPECT_GT(speed(), 0);

    // With nobody steering, the lane at the ramp is still the answer.
    EXPECT_TRUE(run->watchUntil([] { return race().GetPuxZ() > 1100 || QuestManager::isClosed(); }, 300));
    run->afterStep = nullptr;
    EXPECT_GT(race().GetPuxZ(), 700);
    EXPECT_LT(longestStep, 0.6f);
    EXPECT_GT(shortestRoad, Track::kSightAhead);
}

TEST_P(EveryRace, TheCrewHasEveryClipAndComesDownFromAJump) {
    open({.lesson = 1, .mode = 1, .scene = GetParam().scene});
    Mount& mount = *race().player.mount;
    for (const MountClip& clip : mount.clips()) {
        EXPECT_TRUE(mount.node().animation().has(clip.name)) << clip.name;
        EXPECT_TRUE(Avatar::mPux->animation().has(clip.rider)) << clip.rider;
    }
    race().startJump(Stunts::Jump::Ramp);
    const Stunts& stunts = *scene::findComponent<Stunts>();
    const auto height = [&] { return stunts.node().position().y - race().player.lanes->node().position().y; };
    const float rest = height();
    run->watch(0.6f);
    EXPECT_GT(height(), rest + 1.5f);
    ASSERT_TRUE(run->watchUntil([&] { return !stunts.isInTheAir(); }, 2));
    EXPECT_NEAR(height(), rest, 0.2f);
}

TEST_P(EveryRace, TheCrewsFacesHideWhileTheyLookAwayFromTheCamera) {
    open({.lesson = 1, .mode = 1, .scene = GetParam().scene});
    std::vector<Node*> faces;
    race().player.mount->node().forEach([&](Node& part) {
        if (text::contains(part.name, "eyes_") || part.name.ends_with("mouth")) faces.push_back(&part);
    });
    ASSERT_FALSE(faces.empty());
    int checked = 0;
    for (int look = 0; look < 30; ++look) {
        run->watch(0.1f);
        const Vec3 eye = Camera::main()->node().position();
        // Faces are looked at every other step, so only those clearly on one side are checked.
        for (const Node* face : faces) {
            const float away = glm::dot(face->forward(), normalized(face->position() - eye));
            if (away > 0.7f || away < 0.5f) {
                EXPECT_EQ(face->layer, away > 0.6f ? RoundGame::kHiddenLayer : 0) << face->name << " " << away;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Race, EveryRace,
                         testing::Values(Stumble{"dogrun", "sudden_stop_turn"}, Stumble{"Snowboard", "snowoff"},
                                         Stumble{"gokart_02", "spin"}, Stumble{"bicyclegame", "falldown"}));

} // namespace
} // namespace blorvy::autoplay
