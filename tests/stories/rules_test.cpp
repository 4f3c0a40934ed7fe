/*
 * Checks the rules behind the story screens one at a time: scoring, saved word marks, the timing
 * of flying words, page text turned into lines, and the recording and replay of a voice. Cases
 * that need sound, preferences or the log run on the `Stories` fixture and look into its `heard`
 * and `logged`; the plain ones call the rule directly. Time is advanced by loops of steps, so the
 * moments expected here are counted in steps.
 */
#include "engine/microphone.h"
#include "profile/prefs.h"
#include "server/session.h"
#include "stories/baked_books.h"
#include "stories/flying_words.h"
#include "stories/hooks.h"
#include "stories/recording/mic_recorder.h"
#include "stories/recording/play_recording.h"
#include "stories/recording/story_lines.h"
#include "stories/storybot/word_progress.h"

namespace blorvy {
namespace {

using testing::ElementsAre;
using Stories = test::BakedBooksTest;

TEST(Score, AsksForASecondTryAboveAFifthOfWrongWords) {
    // The share is taken of all words: 3 wrong of 15 is exactly a fifth and already asks, while 3
    // of 16 (0.1875) does not.
    const std::tuple<int, int, bool> cases[] = {
        {10, 2, false}, {10, 3, true}, {12, 3, true}, {13, 3, false}, {0, 1, true}};
    for (const auto& [good, bad, again] : cases)
        EXPECT_EQ((storybot::Score{good, bad, {}}.callsForSecondTry()), again) << good << " " << bad;
}

TEST_F(Stories, MarksAreWrittenFromTheStartAndRestoredForTheirHalf) {
    const std::vector<std::string> words{"a", "b", "c", "d", "e"};
    storybot::WordProgress progress;
    progress.begin(words, 2);
    progress.markWrong();
    progress.markRight();
    progress.markRight();
    progress.save(5);
    // 2 marks a wrong word and 1 a right one. The first digit belongs to the word where `begin`
    // started, so "21" reads as c wrong and d right.
    EXPECT_EQ(Prefs::GetString("sbwrds"), "21000");

    progress.begin(words, 2);
    EXPECT_EQ(progress.score.bad, 1);
    EXPECT_THAT(progress.score.goodWords, ElementsAre("d"));

    // The "x" is no mark and the digits past the fifth have no word, which leaves a, c, d and e as
    // right.
    Prefs::SetString("sbwrds", "1x111111111");
    progress.begin(words, 0);
    EXPECT_EQ(progress.score.good, 4);
}

TEST_F(Stories, AFlyingWordSoundsOnceAndReportsItsArrival) {
    std::vector<int> arrived;
    RewardBookHooks::WordHasArrived.connect([&](int word) { arrived.push_back(word); });
    SniffedWordManager flight;
    flight.Init(0.95f, 0.2f, 3, 3);
    flight.AddIcon(0.5f, {}, {1, 0, 0}, "gfx/words/word_pan.picture", "pan", "viru/panvid/words/", 4, true);
    // Without a picture and a target the word still sounds, but 7 never reaches the hook. Its
    // shorter delay makes "rat" sound first although it was added second.
    flight.AddIcon(0.2f, {}, {}, "", "rat", "viru/panvid/words/", 7, true);
    for (int step = 0; step < 100; ++step) flight.Execute(1 / 60.f);
    // The hook outlives this test and its callback holds a reference to `arrived`, so it has to be
    // released here.
    RewardBookHooks::WordHasArrived.disconnect();
    EXPECT_TRUE(flight.IsEmpty());
    EXPECT_THAT(heard, ElementsAre("viru/panvid/words/rat", "viru/panvid/words/pan"));
    EXPECT_THAT(arrived, ElementsAre(4));
}

TEST(FlyingWords, CompressingTimesTheWaitingOnesByTheirDelayAndOnlyOnce) {
    SniffedWordManager flight;
    flight.Init(0.95f, 0.2f, 3, 3, false);
    // An entry that waits "for ever" keeps waiting.
    for (const float delay : {2.f, 0.5f, 99999.f, 0.5f}) flight.AddIcon(delay, {}, {}, "", "", "", -1, true);
    // The waiting entries are lined up by delay, starting at 1 and 0.25 apart: the two of 0.5
    // become 1 and 1.25, and the one of 2 becomes 1.5.
    flight.CompressDelay(1, 0.25f);
    std::vector<float> delays;
    for (const SniffedWord& entry : flight.mIcons) delays.push_back(entry.mDelay);
    EXPECT_THAT(delays, ElementsAre(1.5f, 1, 99999, 1.25f)) << "a tie goes to the first added";

    flight.AddIcon(0.1f, {}, {}, "", "", "", -1, true);
    flight.CompressDelay(3, 1);
    delays.clear();
    for (const SniffedWord& entry : flight.mIcons) delays.push_back(entry.mDelay);
    EXPECT_THAT(delays, ElementsAre(1.5f, 1, 99999, 1.25f, 3)) << "only what was added since is timed again";
}

TEST(StoryLines, CleansAPageAndFindsTheLineToGoOnWith) {
    EXPECT_EQ(recording::lineText("The @4 the @ , cat  |sat.| On it @4 on @"), "The, cat sat. On it");
    const std::tuple<const char*, int, int> cases[] = {{"", 3, 0},    {"0.0", 3, 0}, {"33", 3, 1},  {"66", 3, 2},
                                                       {"100", 3, 2}, {"50", 10, 5}, {"-40", 3, 0}, {"lots", 3, 0}};
    for (const auto& [progress, lines, line] : cases)
        EXPECT_EQ(recording::lineAfter(progress, lines), line) << progress;
}

struct SteadyMicrophone final : microphone::Device {
    // Static, because the device is handed over to `microphone` and the test keeps no pointer to
    // it.
    static inline std::int16_t level = 0;

    bool isPresent() override { return true; }
    bool open() override { return true; }
    void close() override {}
    bool read(AudioClip::Samples& samples) override {
        samples.insert(samples.end(), 600, level);
        return true;
    }
};

TEST_F(Stories, TheRecorderMeasuresItsInputAndDropsSilentEnds) {
    microphone::setDevice(std::make_unique<SteadyMicrophone>());
    MicRecorder recorder;
    ASSERT_TRUE(recorder.start(30));
    const auto hear = [](std::int16_t level) {
        SteadyMicrophone::level = level;
        engine::step();
    };
    hear(0);
    // 3277 of 32768 is a tenth of full scale. The silent read after it lowers the peak only a
    // little, from 0.5 to 0.483.
    hear(3277);
    EXPECT_NEAR(recorder.getPeakPower(), 0.5f, 0.001f);
    EXPECT_NEAR(recorder.getAvgPower(), 0.75f, 0.001f);
    hear(0);
    EXPECT_NEAR(recorder.getPeakPower(), 0.483f, 0.001f);
    recorder.stop();
    // Three reads of 600 samples were taken; the silent first and last are cut off.
    EXPECT_EQ(recorder.take()->samples().size(), 600u);

    microphone::setDevice(nullptr);
    EXPECT_FALSE(MicRecorder().start(30));
    EXPECT_THAT(logged.errors, testing::Contains(testing::EndsWith("Could not start recording!")));
}

TEST_F(Stories, AKeptTakeIsPlayedToItsEndAndAMissingOneFails) {
    // 8000 samples at 16000 a second last half a second, or 30 steps: still playing after 25, over
    // by 35. The kept take is found by its file name, whatever folder the path gives.
    const ClipPtr halfSecond = AudioClip::fromSamples("take", AudioClip::Samples(8000, 900), 16000);
    ASSERT_TRUE(Duvazuz::storeRecording("7_lesson3_q0", halfSecond->toWav()));
    auto& player = scene::spawn<PlayRecording>();
    std::string outcomes;
    for (const char* path : {"file:///anywhere/7_lesson3_q0.wav", "7_lesson3_q1.wav"})
        player.Play(
            path, [&] { outcomes += "played "; }, [&] { outcomes += "failed "; });
    for (int step = 0; step < 25; ++step) engine::step();
    EXPECT_EQ(outcomes, "failed ");
    for (int step = 0; step < 10; ++step) engine::step();
    EXPECT_EQ(outcomes, "failed played ");
}

} // namespace
} // namespace blorvy
