#include "autoplay/frame/run.h"
#include "buckets/bucket_data.h"
#include "coach/music_player.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "letters/overlay/overlay.h"
#include "profile/pux_main.h"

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
// A Korean learner has captions: they name the letter that the coach names, and keep clear of the letter being traced,
// also below the four lines with which a game begins.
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
    // "Beautiful! That is the letter j", and the next sentence on a line of its own.
    EXPECT_THAT(Subtitle::GetLines(), testing::ContainsRegex("이 글자는 [a-z]($|\n)"));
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
