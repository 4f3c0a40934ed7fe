/*
 * Drives the coach's voice queue, the sound queue and the score board through simulated frames,
 * and compares the clips that started with the expected order. Clips are silent files of half a
 * second made by the fixture, so waiting times can be worked out by adding halves. Several tests
 * write a caption table as well, because its text decides where a sentence ends and thus where a
 * remark or a stop may take effect. Clips are queued first; nothing is heard until the engine
 * steps.
 */
#include "coach/sfx_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "coach/voice_paths.h"
#include "engine/display.h"
#include "flow/calls.h"
#include "foundation/basics.h"
#include "foundation/texture_change.h"
#include "hud_fixture.h"
#include "support/main_thread_opens.h"

namespace blorvy::test {
namespace {

using CoachTest = HudTest;
using Sounds = HudTest;

// A part that is zero gets no clip: 2345 is split into 2000, 300 and 45, 1001 has no hundreds, and
// 0 gives an empty list.
TEST(Numbers, AreJoinedFromThousandsHundredsAndTheRest) {
    const std::pair<int, std::string> cases[] = {{2345, "2000 300 45"}, {1100, "1000 100"}, {1001, "1000 1"},
                                                 {1000, "1000"},        {200, "200"},       {0, ""}};
    for (const auto& [number, said] : cases)
        EXPECT_EQ(text::replace(text::join(voice::numberClips(number), " "), "sfx/fx/Cnumbers_", ""), said);
}

TEST_F(CoachTest, AnotherVoiceSaysWhatTheAskedOneLacks) {
    // Each clip asked for below is absent under its own name. Mwords_cat_long falls back to
    // cwords_cat, Cwords_dog to mwords_dog and m_m to c_m, so the fallback works in both
    // directions and also changes folder and ending.
    addCoachClips("coachwords/cwords_cat mwords_dog lettersounds/c_m");
    LocaleSettings::LANGUAGE = "es";
    for (const char* clip : {"quovwords/Mwords_cat_long", "coachwords/Cwords_dog", "lettersounds/m_m"})
        coach->Say(clip);
    letCoachFinish();
    EXPECT_THAT(played, ElementsAre("cwords_cat", "mwords_dog", "c_m"));
}

TEST_F(CoachTest, CallbacksAndDelaysKeepTheirPlaceBetweenClips) {
    addCoachClips("a b");
    coach->Say("a");
    coach->AddCallback(*game, [&] { played.push_back("callback"); });
    coach->AddDelay(1);
    coach->Say("b");
    coach->Mark();
    // Half a second for "a", one for the delay and half for "b" make 2.0; the rest is room for the
    // frames between entries. The mark passes once what was queued before it is done.
    EXPECT_NEAR(waitFor([&] { return coach->IsMarkPassed(); }), 2.05f, 0.06f);
    EXPECT_THAT(played, ElementsAre("a", "callback", "b"));
}

TEST_F(CoachTest, ACallbackMayReplaceTheQueueAndDiesWithItsOwner) {
    addCoachClips("dropped next");
    Node& gone = scene::create("gone");
    coach->AddCallback(gone, [] { FAIL(); });
    // The owner goes before the first step, while its callback is still queued. The callback must
    // then be skipped, or FAIL() would run.
    gone.destroyNow();
    coach->AddCallback(*game, [&] {
        // "dropped" is queued behind this callback, so Stop() discards it before it starts; what
        // the callback adds afterwards must survive.
        coach->Stop();
        coach->Say("next");
    });
    coach->Say("dropped");
    letCoachFinish();
    EXPECT_THAT(played, ElementsAre("next"));
}

TEST_F(CoachTest, ARemarkWaitsForTheSentenceUnderWayAndIsHeardOut) {
    showCaptions("sfx/coach/lead^That is the word for\nsfx/coach/remark^Time is up!\nsfx/coach/next^Find it.\n");
    // Hides the subtitles but leaves the caption table in use, since the text without a closing
    // mark is what tells the coach that "lead" needs another clip.
    LocaleSettings::showSubtitles = false;
    addCoachClips("lead perro remark next");
    coach->Say("lead");
    coach->Say("perro");
    coach->Say("next");
    // One step lets "lead" start, so that the remark arrives in the middle of a sentence and not
    // before it.
    engine::step();
    coach->SayAtSentenceEnd("remark");
    waitFor([&] { return coach->GetCurrentSfx() == "sfx/coach/remark"; });
    // Takes away the "next" queued earlier while the remark is heard out. The "next" said
    // afterwards is the one that plays, hence a single entry in the list.
    coach->Stop();
    coach->Say("next");
    letCoachFinish();
    // Never "That is the word for Time is up! perro", and a stop does not cut the remark.
    EXPECT_THAT(played, ElementsAre("lead", "perro", "remark", "next"));
}

TEST_F(CoachTest, ARemarkWaitsThroughAWordForTheRestOfItsSentence) {
    // The caption "is" continues a sentence, so "ant" does not end it although it has no caption
    // of its own. The remark has to pass over "is", the pause and the sound "ae".
    showCaptions("sfx/coach/lead^The first sound in\nsfx/coach/is^is\nsfx/coach/remark^Time is up!\n");
    LocaleSettings::showSubtitles = false;
    addCoachClips("lead ant is pause ae remark");
    for (const char* clip : {"lead", "ant", "is", "pause", "ae"}) coach->Say(clip);
    // Time runs out while the word is said.
    waitFor([&] { return coach->GetCurrentSfx() == "sfx/coach/ant"; });
    coach->SayAtSentenceEnd("remark");
    letCoachFinish();
    EXPECT_THAT(played, ElementsAre("lead", "ant", "is", "pause", "ae", "remark"));
}

TEST_F(CoachTest, ARemarkThatEndsTheRoundTakesTheQueuedQuestionWithIt) {
    showCaptions("sfx/coach/praise^Good thinking!\nsfx/coach/lead^Find the letter\nsfx/coach/remark^Time is up!\n");
    LocaleSettings::showSubtitles = false;
    addCoachClips("praise lead d remark");
    coach->Say("praise");
    engine::step();
    // The next question is queued behind the praise when the time runs out.
    coach->Say("lead");
    coach->Say("d");
    coach->AddCallback(*game, [&] { played.push_back("callback"); });
    coach->Mark();
    // With true, the spoken clips still waiting, "lead" and "d", are dropped. The callback and the
    // mark behind them are kept and run after the remark, so code that waits for either still
    // continues.
    coach->SayAtSentenceEnd("remark", true);
    letCoachFinish();
    EXPECT_THAT(played, ElementsAre("praise", "remark", "callback"));
    EXPECT_TRUE(coach->IsMarkPassed());
}

TEST_F(CoachTest, AStopFinishesTheSentenceUnderWayWithAllItsPieces) {
    showCaptions("sfx/coach/lead^The first sound in\nsfx/coach/is^is\nsfx/coach/next^Find it.\n");
    // Entries that begin with '@' and pauses make no speech, so they neither continue nor end a
    // sentence by themselves.
    const auto isSpoken = [](const std::string& entry) { return !entry.starts_with('@') && entry != "pause"; };
    const std::pair<std::deque<std::string>, size_t> cases[] = {
        {{"ant", "is", "pause", "/ae/", "next"}, 4}, // the word does not end the sentence while "is" follows
        {{"lead", "ant", "@show", "is", "/ae/"}, 5},
        {{"perro", "next"}, 1},
        {{"b", "@show", "next"}, 1},
        {{"lead", "pause"}, 2},
    };
    // The result counts entries from the front of the queue that must still be played. For b,
    // @show, next it is 1: "next" opens a sentence of its own, and the silent entry before it is
    // not counted. For lead, pause it is 2, since "lead" waits for more and the queue ends first.
    for (const auto& [queue, finishing] : cases)
        EXPECT_EQ(voice::finishingEntries(queue, isSpoken), finishing) << queue.front();
}

TEST_F(CoachTest, TheTableOfLinesThatWaitForMoreIsReadAheadOnAThreadOfItsOwnAndAgainWhereItChangedSince) {
    TemporaryFolder read, changed;
    for (const auto& folder : {read.path(), changed.path()})
        files::write(folder / "vocontent.txt", "sfx/coach/lead^The first sound in\nsfx/coach/is^is\n");
    files::setContentFolder(read.path());
    voice::readLinesAhead();
    ASSERT_TRUE(waitForWorkAhead());
    // Counting starts after the work ahead is done, so an open of the table during the two
    // questions below would show as a main-thread read.
    countOpensOnMainThread("vocontent.txt");
    EXPECT_TRUE(voice::waitsForMore("sfx/coach/lead"));
    EXPECT_TRUE(voice::continuesSentence("sfx/coach/is"));
    EXPECT_EQ(gOpenedOnMainThread, 0);

    files::setContentFolder(changed.path());
    voice::readLinesAhead();
    ASSERT_TRUE(waitForWorkAhead());
    // Overwritten after it was read ahead. The prepared table is now out of date, and the single
    // open counted below is the fresh read that gives the new answer.
    files::write(changed.path() / "vocontent.txt", "sfx/coach/lead^Find the first sound.\n");
    countOpensOnMainThread("vocontent.txt");
    EXPECT_FALSE(voice::waitsForMore("sfx/coach/lead"));
    EXPECT_EQ(gOpenedOnMainThread, 1);
    // Points back to the fixture's folder before the two local folders go out of scope.
    files::setContentFolder(content.path());
}

// The clock's dial shows one of 91 faces for the share of the time left, a new one every 100 steps of a 150-second
// game. Each was read by the frame that first showed it, on the frame's thread, 0.6-1.3 ms in frames that were heavy
// already; the face after the one shown is read ahead on another thread, and shows as read.
TEST_F(CoachTest, TheClocksNextFaceIsReadAheadSoThatTheFrameThatShowsItReadsNoPicture) {
    // Red rises and green falls with the face number, so neighbours differ: 88 gives 88 and 167,
    // 89 gives 89 and 166. The pixel read at the end therefore tells which face was drawn.
    const auto colourOf = [](int face) { return Pixel{std::uint8_t(face), std::uint8_t(255 - face), 90, 255}; };
    std::filesystem::create_directories(content.path() / "scoreboard/clock");
    for (int face = 0; face <= 90; ++face) {
        Image picture(32, 32);
        for (Pixel& pixel : picture.pixels) pixel = colourOf(face);
        ASSERT_TRUE(picture.savePng(content.path() / fmt::format("scoreboard/clock/clock_{}.png", face)));
    }
    assets::clear(); // the faces that the board looked up as it was made, before they were there
    const auto dial = [](int face) -> std::optional<Rect> {
        for (const gui::Item& item : gui::recordedFrame().items)
            if (item.texture && item.texture->name() == fmt::format("scoreboard/clock/clock_{}", face))
                return item.screenRect();
        return std::nullopt;
    };
    Display display(Display::Kind::OffScreen);
    board->Countdown();
    engine::step();
    ASSERT_TRUE(dial(89));
    display.capture(); // which reads the face that it shows
    ASSERT_TRUE(waitForWorkAhead());
    countOpensOnMainThread("clock_88.png");
    // Waiting steps the frames without capturing them, so the capture that follows is the first to
    // draw face 88. It must find the picture already read.
    waitFor([&] { return dial(88).has_value(); });
    const Image shown = display.capture();
    EXPECT_EQ(gOpenedOnMainThread, 0);
    const Rect where = *dial(88);
    EXPECT_EQ(shown.at(int(where.x + 3), int(where.y + 3)), colourOf(88));
}

TEST_F(CoachTest, AMissingClipIsCaptionedAndSkipped) {
    addCoachClips("after");
    showCaptions("sfx/coach/lost^Lost words\n");
    // Drops errors logged while the scene was built, so that the list below holds the missing clip
    // alone, reported once.
    logged.errors.clear();
    coach->Say("lost");
    coach->Say("after");
    engine::stepFor(0.1f);
    EXPECT_THAT(played, ElementsAre("after"));
    EXPECT_EQ(text::trim(Subtitle::GetLines()), "- Lost words");
    EXPECT_THAT(logged.errors, ElementsAre(testing::HasSubstr("sfx/coach/lost")));
}

TEST_F(CoachTest, TheCoinSoundIsHeardAfterAFadeOut) {
    addCoachClips("a");
    addClip("sfx/effects/coin_collect_01");
    coach->Say("a");
    engine::stepFor(0.1f);
    coach->FadeOut();
    // The score comes while the voice is fading. The volume has to be back at 1, or the coin would
    // play unheard.
    coach->Score(7);
    EXPECT_LT(waitFor([&] { return board->Score == "7"; }), 0.2f);
    EXPECT_EQ(played.back(), "coin_collect_01");
    EXPECT_EQ(coach->audioSource().volume, 1);
}

TEST_F(CoachTest, TheMouthOfAFigureWithoutClipsRestsAfterSpeaking) {
    addCoachClips("a");
    Node& figure = scene::create("figure");
    const auto& mouth = figure.add<TextureChange>();
    addCoach(&figure).Say("a");
    // The clip lasts 0.5 seconds: at 0.3 the mouth still moves, and at 0.7 it must be paused.
    engine::stepFor(0.3f);
    EXPECT_FALSE(mouth.GetPaused());
    engine::stepFor(0.4f);
    EXPECT_TRUE(mouth.GetPaused());
}

TEST_F(CoachTest, TheRepeatButtonReplaysOnlyTheRecordedPrompt) {
    addCoachClips("find cat praise");
    coach->RecordStart();
    // A stop inside the recording does not end it: "find" and "cat" are still recorded. "praise"
    // comes after RecordStop and is not replayed.
    coach->Stop();
    coach->Say("find");
    coach->Say("cat", false);
    coach->RecordStop();
    coach->Say("praise");
    board->CloudText = "cat";
    tap("repeat");
    letCoachFinish();
    EXPECT_THAT(game->heard, IsEmpty()) << "ignored while the coach talks";

    tap("repeat");
    letCoachFinish();
    EXPECT_THAT(played, ElementsAre("find", "cat", "praise", "find", "cat"));
    EXPECT_THAT(game->heard, ElementsAre("helpclick"));
}

TEST_F(Sounds, TheQueueWaitsForEachSoundAndForThePause) {
    addClip("sfx/a");
    addClip("sfx/b");
    SoundManager::Add("sfx/a");
    SoundManager::Add(*game, [&] { played.push_back("callback"); });
    SoundManager::Add("sfx/b");
    engine::stepFor(0.2f);
    Common::togglePause();
    engine::stepFor(2);
    EXPECT_THAT(played, ElementsAre("a"));
    Common::togglePause();
    // At the pause 0.2 of the first 0.5 seconds had passed. The two paused seconds do not count,
    // which leaves 0.3 for "a" and 0.5 for "b".
    EXPECT_NEAR(waitFor([] { return !SoundManager::IsPlayingAny(); }), 0.8f, 0.06f);
    EXPECT_THAT(played, ElementsAre("a", "callback", "b"));
}

TEST_F(Sounds, AQueuedNoticeWaitsForTheSentenceUnderWayAndAFilmsSpeech) {
    showCaptions("sfx/coach/lead^Here are your new letters:\nsfx/notice^Play time is over.\n");
    LocaleSettings::showSubtitles = false;
    addCoachClips("lead v w");
    addClip("sfx/notice");
    coach->Say("lead");
    coach->Say("v");
    coach->Say("w");
    engine::step();
    SoundManager::Add("sfx/notice");
    // The caption of "lead" ends in a colon, so "v" and "w" belong to its sentence and the notice
    // comes after both.
    waitFor([] { return !SoundManager::IsPlayingAny(); });
    EXPECT_THAT(played, ElementsAre("lead", "v", "w", "notice"));

    // Another voice that speaks, such as a film's, holds the notice too.
    played.clear();
    bool filmSpeaks = true;
    calls::filmSpeaks.connect([&] { return filmSpeaks; });
    SoundManager::Add("sfx/notice");
    engine::stepFor(1);
    EXPECT_THAT(played, IsEmpty());
    filmSpeaks = false;
    waitFor([] { return !SoundManager::IsPlayingAny(); });
    // The connected function refers to a local variable, so it must be taken off before the test
    // returns.
    calls::filmSpeaks.disconnect();
    EXPECT_THAT(played, ElementsAre("notice"));
}

TEST_F(Sounds, TheCoinPhraseIsDroppedWhileASoundPlays) {
    for (const char* clip : {"sfx/fx/cnumbers_1", "audio/words/cwords_coin", "sfx/fx/cnumbers_5"}) addClip(clip);
    Coach::SayNumberOfCoins(1);
    // The clip for 5 exists, so its absence from the list shows that the phrase was dropped, not
    // that a file was missing.
    Coach::SayNumberOfCoins(5);
    waitFor([] { return !SoundManager::IsPlayingAny(); });
    EXPECT_THAT(played, ElementsAre("cnumbers_1", "cwords_coin"));
}

TEST_F(Sounds, APlayersCallbackIsAskedUntilItAgrees) {
    addClip("sfx/a");
    SfxPlayer player("sfx/");
    int asked = 0;
    EXPECT_EQ(player.PlaySfx("a", "", [&] { return ++asked == 3; }), 0.5f);
    player.Poll();
    EXPECT_EQ(asked, 0);
    engine::stepFor(0.6f);
    // The callback is asked once per poll after the sound has ended and agrees at the third; the
    // remaining two polls must leave it alone.
    for (int poll = 0; poll < 5; ++poll) player.Poll();
    EXPECT_EQ(asked, 3);
}

} // namespace
} // namespace blorvy::test
