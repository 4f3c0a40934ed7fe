#include "autoplay/frame/run.h"
#include "curriculum/curriculum.h"
#include "engine/files.h"
#include "engine/microphone.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "profile/prefs.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

void tapWhenShown(Run& run, std::string_view button) {
    ASSERT_TRUE(run.watchUntil([&] { return run.child().button(button).has_value(); }, 60)) << button;
    run.child().tapButton(button);
    run.watch(0.1f);
}

void skipToTheFirstLine(Run& run) {
    ASSERT_TRUE(run.enterScene());
    tapWhenShown(run, "close");
    tapWhenShown(run, "skip");
}

void readALine(Run& run, float seconds = 1.5f) {
    tapWhenShown(run, "record");
    run.child().speak(seconds);
    run.watch(seconds);
    tapWhenShown(run, "stop");
}

bool anyPlainSoundIsStored() {
    for (const auto& file : std::filesystem::recursive_directory_iterator(files::dataFolder()))
        if (file.is_regular_file() && files::read(file.path()).value_or("").starts_with("RIFF")) return true;
    return false;
}

void expectTheLessonToGoOn(Run& run) {
    ASSERT_TRUE(run.watchUntil([] { return scene::name() != "Recording_fgc"; }, 30));
    EXPECT_THAT(run.clips(), Contains("sfx/rec_no_microphone"));
    EXPECT_TRUE(Curriculum::The->IsModeLearned("lessoncheck"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Studio, KeptTakesAreUploadedAndNoneLiesInTheClear) {
    autoplay::Run run({.scene = "Recording_fgc"});
    skipToTheFirstLine(run);
    tapWhenShown(run, "word Dad");
    EXPECT_EQ(run.clips().back(), "viru/dip/words/dad");

    readALine(run);
    EXPECT_FALSE(anyPlainSoundIsStored());
    tapWhenShown(run, "no");

    tapWhenShown(run, "record");
    run.watch(1);
    run.child().pressKey(Key::Back);
    run.watch(0.5f);
    EXPECT_FALSE(microphone::isRecording());
    tapWhenShown(run, "play");

    std::vector<std::string> progress{Prefs::GetString("lcrec")};
    for (const float seconds : {0.5f, 2.f, 3.f}) {
        readALine(run, seconds);
        tapWhenShown(run, "yes");
        EXPECT_FALSE(anyPlainSoundIsStored());
        progress.push_back(Prefs::GetString("lcrec"));
    }
    EXPECT_THAT(progress, ElementsAre("0.0", "33", "66", "100"));
    run.watch(4);
    for (const char* take : {"lesson5_q0", "lesson5_q1", "lesson5_q2"})
        EXPECT_THAT(run.store().recording(run.learnerId(), take).value_or(""), StartsWith("RIFF")) << take;
    EXPECT_TRUE(run.play());
    EXPECT_TRUE(Curriculum::The->IsModeLearned("lessoncheck"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Studio, ClosingTheCheckStopsItsTakeAndALongTakeStopsByItself) {
    autoplay::Run run({.scene = "Recording_fgc"});
    ASSERT_TRUE(run.enterScene());
    tapWhenShown(run, "record");
    ASSERT_TRUE(microphone::isRecording());
    tapWhenShown(run, "close");
    EXPECT_FALSE(microphone::isRecording());
    tapWhenShown(run, "skip");

    tapWhenShown(run, "coach");
    tapWhenShown(run, "record");
    EXPECT_THAT(run.clips(), Contains(StartsWith("viru/dip/words/dt_")));
    run.watch(14.5f);
    EXPECT_TRUE(microphone::isRecording());
    run.watch(15);
    EXPECT_FALSE(microphone::isRecording());
    EXPECT_FALSE(run.child().button("yes")) << "the whole take is played back first";
    run.watch(1);
    EXPECT_TRUE(run.child().button("yes"));
}

TEST(Studio, ATakeThatCannotBeStoredIsAskedForAgainOnceAndThenTheChildGoesOn) {
    autoplay::Run run({.scene = "Recording_fgc"});
    skipToTheFirstLine(run);
    std::filesystem::remove_all(files::dataFolder() / "recording");
    files::write(files::dataFolder() / "recording", "a file in the folder's place");
    readALine(run);
    tapWhenShown(run, "yes");
    EXPECT_EQ(Prefs::GetString("lcrec"), "0.0");
    EXPECT_THAT(run.clips(), Contains("sfx/rec_not_saved"));
    EXPECT_TRUE(run.child().button("word Sid"));
    // As on a full disk: every line that follows is read once, and the studio ends as it would.
    for (int line = 0; line < 3; ++line) {
        readALine(run);
        tapWhenShown(run, "yes");
    }
    EXPECT_EQ(std::ranges::count(run.clips(), std::string("sfx/rec_not_saved")), 1);
    EXPECT_EQ(Prefs::GetString("lcrec"), "0.0");
    EXPECT_TRUE(run.play());
    EXPECT_TRUE(Curriculum::The->IsModeLearned("lessoncheck"));
}

TEST(Studio, WithoutAMicrophoneTheChildIsToldAndGoesOn) {
    autoplay::Run run({.scene = "Recording_fgc", .microphone = false});
    ASSERT_TRUE(run.enterScene());
    expectTheLessonToGoOn(run);
}

TEST(Studio, SoItIsWhenTheMicrophoneVanishesInATake) {
    autoplay::Run run({.scene = "Recording_fgc"});
    skipToTheFirstLine(run);
    tapWhenShown(run, "record");
    microphone::setDevice(nullptr);
    expectTheLessonToGoOn(run);
}

} // namespace
} // namespace blorvy::autoplay
