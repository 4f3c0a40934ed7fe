#include "autoplay/frame/run.h"
#include "buckets/bucket_data.h"
#include "coach/music_player.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/web_view.h"
#include "flow/flags.h"
#include "letters/overlay/overlay.h"
#include "profile/pux_main.h"
#include "teaching/teaching.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

TEST(Letters, ThreeRewardedCapitalsArePaintedPumpedAndSungAndLeadToTheRewardRoom) {
    autoplay::Run run({.lesson = 1, .scene = "draw_letter", .prepare = [] {
                           Curriculum::Start();
                           for (const char* letter : {"A", "B", "C"})
                               for (int answer = 0; answer < 3; ++answer) Curriculum::The->Increase(letter);
                           Curriculum::The->SetRewarded();
                           Curriculum::The->Store();
                       }});
    ASSERT_TRUE(run.enterScene());
    const float volume = MusicPlayer::GetMusicVolume();
    ASSERT_TRUE(run.playUntil(IA::IsWorking));
    EXPECT_FLOAT_EQ(MusicPlayer::GetMusicVolume(), volume / 2);
    ASSERT_TRUE(run.playUntil(scene::isLoading));

    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "Rewardroom");
    EXPECT_THAT(Curriculum::The->GetPainted(), ElementsAre("A", "B", "C"));
    EXPECT_FLOAT_EQ(MusicPlayer::GetMusicVolume(), volume);
    EXPECT_THAT(run.clips(), testing::IsSupersetOf({"sfx/cwords_alligator", "sfx/cwords_cat", "music/a", "music/c"}));
    // "city" is no example of the /k/ that the scene says for c, nor "ape" of the /ae/ of a.
    EXPECT_THAT(run.clips(), testing::AllOf(Not(Contains("sfx/cwords_city")), Not(Contains("sfx/cwords_ape"))));
    EXPECT_EQ(std::ranges::count(run.clips(), "sfx/lsfx6"), 3);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// A game quit between two letters leaves the rest to a later visit. Only the reward room gives a painted letter its
// trophy, and the group's later steps do not bring it back, so without the room the letters could never be done.
// A Korean learner has captions: they name the letter that the coach names, as it is painted, and keep clear of the
// letter being traced, also below the four lines with which a game begins.
TEST(Letters, TheCaptionsNameThePaintedLetterAndKeepClearOfIt) {
    autoplay::Run run({.lesson = 1, .scene = "MotionReading", .language = "ko"});
    ASSERT_TRUE(run.enterScene());
    int covered = 0, shown = 0;
    run.afterStep = [&](double) {
        const Rect letter = IA::paintedLetter(), captions = Subtitle::area();
        if (letter.width <= 0 || captions.width <= 0) return;
        ++shown;
        covered += captions.overlaps(letter);
    };
    ASSERT_TRUE(run.playUntil([&] { return run.child().lastHeard("_instruction_03"); }));
    ASSERT_TRUE(run.watchUntil([&] { return text::contains(Subtitle::GetLines(), "이 글자는 "); }, 3));
    run.watch(1.5f);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(covered, 0);
    // "Beautiful! That is the letter A", written as the capital that is painted, and the next sentence on a line of its
    // own.
    EXPECT_THAT(Subtitle::GetLines(), testing::ContainsRegex("이 글자는 [A-Z]($|\n)"));
}

TEST(Letters, LettersPaintedOverTwoVisitsStillGoToTheRewardRoomTogether) {
    autoplay::Run run({.lesson = 1, .scene = "draw_letter", .prepare = [] {
                           Curriculum::Start();
                           for (const char* letter : {"A", "B", "C"})
                               for (int answer = 0; answer < 3; ++answer) Curriculum::The->Increase(letter);
                           Curriculum::The->SetRewarded();
                           Curriculum::The->SetPainted("A");
                           Curriculum::The->Store();
                       }});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.playUntil(scene::isLoading));

    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "Rewardroom");
    EXPECT_THAT(Curriculum::The->GetPainted(), ElementsAre("A", "B", "C"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

// After the last letter the lesson's story plays on the easel's sheet, where the letters were painted, rather than
// in a band across the easel and the room.
TEST(Letters, TheStoryAfterTheLastLetterShowsOnTheEasel) {
    Options options{.lesson = 1, .scene = "draw_letter", .prepare = [] {
                        Curriculum::Start();
                        for (int answer = 0; answer < 3; ++answer) Curriculum::The->Increase("A");
                        Curriculum::The->SetRewarded();
                        Curriculum::The->Store();
                    }};
    if (const char* folder = std::getenv("BLORVY_SHOTS")) options.shots = folder;
    autoplay::Run run(options);
    ASSERT_TRUE(run.enterScene());
    const auto pageShows = [&] { return Teaching::working && run.child().picture(WebView::kPictureName); };
    ASSERT_TRUE(run.playUntil(pageShows, 120));
    run.watch(0.5f);
    // The page hides the canvas, and so the corners on it.
    Node* canvas = nullptr;
    for (Node* root : scene::roots())
        if (!canvas) canvas = root->find("DrawingPlane");
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(canvas->isActive());
    const Node *corner = canvas->find("poolplanelefttop"), *otherCorner = canvas->find("poolplanerightbottom");
    ASSERT_TRUE(corner && otherCorner);
    const Rect page = *run.child().picture(WebView::kPictureName);
    const Vec2 from = run.child().placeOf(corner->position()), to = run.child().placeOf(otherCorner->position());
    EXPECT_NEAR(page.x, from.x, 2);
    EXPECT_NEAR(page.y, from.y, 2);
    EXPECT_NEAR(page.x + page.width, to.x, 2);
    EXPECT_NEAR(page.y + page.height, to.y, 2);
    EXPECT_NEAR(page.width / page.height, 4.f / 3, 0.02f);
    run.child().snapshot("story");
    ASSERT_TRUE(run.playUntil(scene::isLoading, 120));
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "Rewardroom");
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Letters, LeavingInTheMiddleOfALetterGivesTheMusicItsVolumeBack) {
    autoplay::Run run({.scene = "Paint"});
    ASSERT_TRUE(run.playUntil(IA::IsWorking));
    const float halved = MusicPlayer::GetMusicVolume();
    run.watch(1);
    run.child().pressKey(Key::Back);
    run.watch(1);
    ASSERT_TRUE(run.child().tapButton("quit"));
    ASSERT_TRUE(run.watchUntil([] { return scene::name() != "Paint"; }));
    EXPECT_FLOAT_EQ(MusicPlayer::GetMusicVolume(), 2 * halved);
}

TEST(Letters, ABucketsLowercaseLetterIsPaintedAndLeadsToTheBoard) {
    autoplay::Run run({.scene = "Paint", .prepare = [] {
                           ASSERT_TRUE(BucketData::createLetterBucket(false, "t"));
                           PuxMain::SetBucketList({BucketData::SB_LOWERCASE});
                           BucketData::setLevel(0);
                           BucketData::setGame(0);
                       }});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.playUntil(scene::isLoading, 20)); // before the overlay would paint it by itself
    EXPECT_TRUE(run.child().lastHeard("sfx/c_t"));
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "ActivityBoard");
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
