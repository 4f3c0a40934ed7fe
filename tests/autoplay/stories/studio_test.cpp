/*
 * Drives the recording scene through its own buttons and checks what becomes of a take: stored,
 * uploaded, refused, interrupted or impossible to keep. Small helpers wait for a button, tap it
 * and feed the simulated voice, and the tests chain them in the order a child would. Progress is
 * read from the "lcrec" preference, uploads from the run's store, and what the child is told from
 * the list of clips heard. The failure tests put an obstacle in the data folder, fill the disk or
 * remove the microphone, then check that the lesson still goes on.
 */
#include "autoplay/frame/run.h"
#include "curriculum/curriculum.h"
#include "engine/files.h"
#include "engine/microphone.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "profile/prefs.h"
#include "support/full_disk.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <unistd.h>

namespace blorvy::autoplay {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Waiting here spares the callers any timing. A button that does not appear within 60 seconds
// fails the test, but the ASSERT only leaves this helper, so the caller carries on with its next
// step.
void tapWhenShown(Run& run, std::string_view button) {
    ASSERT_TRUE(run.watchUntil([&] { return run.child().button(button).has_value(); }, 60)) << button;
    run.child().tapButton(button);
    run.watch(0.1f);
}

// The scene opens on a check that has its own record button, so it must be closed and skipped
// before a tap on "record" starts a take of the first line.
void skipToTheFirstLine(Run& run) {
    ASSERT_TRUE(run.enterScene());
    tapWhenShown(run, "close");
    tapWhenShown(run, "skip");
}

// The run must be watched for as long as the child speaks, else "stop" would be tapped before the
// speech was recorded.
void readALine(Run& run, float seconds = 1.5f) {
    tapWhenShown(run, "record");
    run.child().speak(seconds);
    run.watch(seconds);
    tapWhenShown(run, "stop");
}

bool anyPlainSoundIsStored() {
    // Searches by content rather than by file name: a WAV file begins with "RIFF", whatever it is
    // called. A file that cannot be read counts as empty, and so as no match.
    for (const auto& file : std::filesystem::recursive_directory_iterator(files::dataFolder()))
        if (file.is_regular_file() && files::read(file.path()).value_or("").starts_with("RIFF")) return true;
    return false;
}

void expectTheLessonToGoOn(Run& run) {
    // Leaving the scene comes first, since the mode is to be learned and the notice heard by the
    // time the scene has changed.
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
    // Turning the take down leaves the same line to be read, so this take must not move the
    // progress noted below.
    tapWhenShown(run, "no");

    tapWhenShown(run, "record");
    run.watch(1);
    // The back key in the middle of a take has to end the recording too; "play" then resumes the
    // studio.
    run.child().pressKey(Key::Back);
    run.watch(0.5f);
    EXPECT_FALSE(microphone::isRecording());
    tapWhenShown(run, "play");

    // Noted after one refused and one interrupted take, so the "0.0" expected first shows that
    // neither counted.
    std::vector<std::string> progress{Prefs::GetString("lcrec")};
    for (const float seconds : {0.5f, 2.f, 3.f}) {
        readALine(run, seconds);
        tapWhenShown(run, "yes");
        EXPECT_FALSE(anyPlainSoundIsStored());
        progress.push_back(Prefs::GetString("lcrec"));
    }
    // Progress is the share of three lines in whole percent: one kept line gives 33, two give 66,
    // three give 100.
    EXPECT_THAT(progress, ElementsAre("0.0", "33", "66", "100"));
    // Uploading goes on behind the scene, so it gets a few seconds. The uploaded takes do begin
    // with "RIFF", unlike anything found in the data folder.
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
    // Brackets the limit on a take: still recording after about 14.5 seconds, stopped by itself
    // after about 29.5.
    run.watch(14.5f);
    EXPECT_TRUE(microphone::isRecording());
    run.watch(15);
    EXPECT_FALSE(microphone::isRecording());
    EXPECT_FALSE(run.child().button("yes")) << "the whole take is played back first";
    run.watch(1);
    EXPECT_TRUE(run.child().button("yes"));
}

/// Where no take can be kept, the first is asked for again, every line that follows is read once, and the studio
/// ends as it would.
void expectTheChildToBeAskedOnceAndGoOn(Run& run) {
    readALine(run);
    tapWhenShown(run, "yes");
    EXPECT_EQ(Prefs::GetString("lcrec"), "0.0");
    EXPECT_THAT(run.clips(), Contains("sfx/rec_not_saved"));
    EXPECT_TRUE(run.child().button("word Sid"));
    // The first line again and then the two others. With the reading above that makes four takes,
    // none of them kept, yet the notice is heard once.
    for (int line = 0; line < 3; ++line) {
        readALine(run);
        tapWhenShown(run, "yes");
    }
    EXPECT_EQ(std::ranges::count(run.clips(), std::string("sfx/rec_not_saved")), 1);
    EXPECT_EQ(Prefs::GetString("lcrec"), "0.0");
    EXPECT_TRUE(run.play());
    EXPECT_TRUE(Curriculum::The->IsModeLearned("lessoncheck"));
}

TEST(Studio, ATakeThatCannotBeStoredIsAskedForAgainOnceAndThenTheChildGoesOn) {
    autoplay::Run run({.scene = "Recording_fgc"});
    skipToTheFirstLine(run);
    // A plain file under the folder's name makes it impossible to create anything beneath it, so
    // storing a take fails while the rest of the data folder stays writable.
    std::filesystem::remove_all(files::dataFolder() / "recording");
    files::write(files::dataFolder() / "recording", "a file in the folder's place");
    expectTheChildToBeAskedOnceAndGoOn(run);
}

TEST(Studio, SoIsATakeThatIsStoredButCannotBeListedForUpload) {
    // Else it would count as kept, and the next sign-in would delete it as one that was uploaded.
    autoplay::Run run({.scene = "Recording_fgc"});
    skipToTheFirstLine(run);
    // The name carries this process's id, as the list's temporary file does. A folder cannot be
    // opened for writing, and with a file inside it cannot be replaced by a rename either.
    const auto inTheWay = files::dataFolder() / fmt::format(".uploadlist.txt.{}.tmp", getpid());
    files::write(inTheWay / "a file", "that keeps the folder in the way of the list's writing");
    expectTheChildToBeAskedOnceAndGoOn(run);
}

TEST(Studio, OnAFullDiskTheChildGoesOnTheParentIsToldAndNoTakeKeptBeforeIsLost) {
    autoplay::Run run({.scene = "Recording_fgc"});
    // As a desktop's session keeps the game's log, on the same disk.
    const int usualErrors = dup(STDERR_FILENO);
    // Opened before the disk is filled, so that the log already exists and only its further writes
    // meet the lack of room.
    const int log = open((files::dataFolder() / "session.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(log, 0);
    dup2(log, STDERR_FILENO);
    // The standard error stream now refers to the same open file, so this descriptor is no longer
    // needed.
    close(log);
    skipToTheFirstLine(run);
    readALine(run);
    tapWhenShown(run, "yes");
    ASSERT_EQ(Prefs::GetString("lcrec"), "33");
    {
        // The disk is full only within this block. The first take fails and is asked for again,
        // the second fails and the child moves on.
        const test::FullDisk full;
        for (int take = 0; take < 2; ++take) {
            readALine(run);
            tapWhenShown(run, "yes");
        }
        EXPECT_TRUE(run.watchUntil([&] { return run.child().text("Progress cannot be saved").has_value(); }, 30));
        EXPECT_TRUE(run.watchUntil([&] { return run.child().button("record").has_value(); }, 30));
    }
    run.shot("full-disk");
    // Restored before the expectations that follow, so that their messages reach the usual output
    // and not the log.
    dup2(usualErrors, STDERR_FILENO);
    close(usualErrors);
    EXPECT_EQ(std::ranges::count(run.clips(), std::string("sfx/rec_not_saved")), 1);
    EXPECT_EQ(Prefs::GetString("lcrec"), "33");
    run.watch(4);
    EXPECT_THAT(run.store().recording(run.learnerId(), "lesson5_q0").value_or(""), StartsWith("RIFF"));
    // The line that follows is kept, now that there is room, and the one that was not is read at the next visit.
    readALine(run);
    tapWhenShown(run, "yes");
    run.watch(4);
    EXPECT_THAT(run.store().recording(run.learnerId(), "lesson5_q2").value_or(""), StartsWith("RIFF"));
    // Two of three lines are kept, but progress stays at 33 because the second is missing.
    EXPECT_EQ(Prefs::GetString("lcrec"), "33");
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
    // Taken away while a take is running, unlike the test above, where there is no microphone from
    // the start.
    microphone::setDevice(nullptr);
    expectTheLessonToGoOn(run);
}

} // namespace
} // namespace blorvy::autoplay
