#include "bake/sound/score.h"
#include "bake/speech/speech.h"
#include "fixture.h"

namespace blorvy::bake {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(BakeTest, SpeaksAScriptUnderTheLocalisedPaths) {
    source("script/a.tsv", "sfx/coach/Hi | viru/hi\tcoach\tSay read{r eh d}.\tHola\t안녕\tleast=3\n"
                           "sfx/sgs/win\tbot\tYes!\tSí\n"
                           "sfx_kr/coach/cat\tcoach\tcat\t\t고양이\n");
    ASSERT_THAT(bake(), IsEmpty());
    for (const char* clip : {"sfx/coach/hi", "sfx_es/coach/hi", "viru/hi", "viru_es/hi", "sfx_en/sgs/win",
                             "sfx_es/sgs/win", "sfx_kr/coach/cat"}) {
        const float peak = decodeAudio(output(clip + std::string(".ogg"))).peak();
        EXPECT_TRUE(peak > 0.2 && peak < 1) << clip << " peaks at " << peak;
    }
    EXPECT_NE(output("sfx/coach/hi.ogg"), output("sfx_es/coach/hi.ogg"));
    EXPECT_DOUBLE_EQ(decodeAudio(output("viru/hi.ogg")).seconds(), 3);
    EXPECT_THAT(output("vocontent.txt"), HasSubstr("sfx/coach/hi^Say read.\n"));
    EXPECT_THAT(output("vocontentkr.txt"), HasSubstr("sfx/coach/hi^안녕\n"));
    EXPECT_THAT(output("transcript.txt"), HasSubstr("sfx_es/sgs/win\tYes!\n"));
}

TEST(Speech, TimesEachShownWordWhereItSounds) {
    for (Speaker speaker : {Speaker::Coach, Speaker::Pux}) {
        const Spoken spoken = speak({"Sam's 25 cats, <0.5> \"[b]\" {ah} say /m/.", speaker});
        std::string words;
        double previous = 0;
        for (const WordTime& word : spoken.words) {
            words += word.word + ' ';
            EXPECT_GE(word.start, previous - 1e-6) << word.word;
            EXPECT_GT(spoken.audio.slice(word.start, word.end).peak(), 0.1) << word.word;
            previous = word.end;
        }
        ASSERT_EQ(words, "Sam's 25 cats, \"b\" say /m/. ");
        EXPECT_NEAR(spoken.words[3].start - spoken.words[2].end, 0.55, 0.12);
        EXPECT_NEAR(spoken.audio.seconds(), previous, 0.1);
    }
}

TEST(Speech, SaysAWordByItsPhonesAndFitsALimit) {
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot})
        EXPECT_GT(speak({"a{b ax n ae1 n ax z}", speaker}).audio.seconds(),
                  speak({"a{ey}", speaker}).audio.seconds() + 0.15);
    EXPECT_GT(speak({"Find the letter that makes this sound"}).audio.seconds(), 1.8);
    EXPECT_LE(speak({.text = "Find the letter that makes this sound", .most = 1.8}).audio.seconds(), 1.8);
}

TEST(Speech, HoldsWhatCanBeHeldAndClipsStops) {
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot}) {
        for (const char* held : {"/m/", "/s/", "/z/", "/ae/"})
            EXPECT_NEAR(speak({held, speaker}).audio.seconds(), 0.55, 0.15) << held;
        for (const char* stop : {"/b/", "/t/"}) EXPECT_NEAR(speak({stop, speaker}).audio.seconds(), 0.25, 0.05) << stop;
    }
}

TEST(Speech, DoesNotDependOnWhatWasSaidBefore) {
    for (const Speech& speech : {Speech{"Six fish."}, Speech{"Six fish.", Speaker::Bot},
                                 Speech{"Seis peces.", Speaker::Coach, Language::Spanish}}) {
        const std::string first = encodeOgg(speak(speech).audio);
        speak({"Something else", speech.speaker, speech.language});
        EXPECT_TRUE(encodeOgg(speak(speech).audio) == first) << speech.text;
    }
}

TEST(Score, ReadsNotesRepeatsAndChords) {
    const Track track = parseNotes("C4 (F#4/2)x2 | r [Bb3 D5]:2");
    std::vector<std::tuple<double, double, int>> notes;
    for (const Note& note : track.notes) notes.emplace_back(note.beat, note.length, note.key);
    EXPECT_EQ(notes, (decltype(notes){{0, 1, 60}, {1, 0.5, 66}, {1.5, 0.5, 66}, {3, 2, 58}, {3, 2, 74}}));
    EXPECT_EQ(track.beats, 5);
}

TEST_F(BakeTest, ALoopIsAsLongAsItsBeatsAndItsDrumsFillIt) {
    source("effects/a.score", "= loop\ntempo 120\nloop\nmarimba: C5 r:7\ndrums: kick snare\n= pause\nlength 0.5\n");
    ASSERT_THAT(bake(), IsEmpty());
    const Audio loop = decodeAudio(output("loop.ogg"));
    EXPECT_DOUBLE_EQ(loop.seconds(), 4);
    EXPECT_GT(loop.slice(3.5, 3.7).peak(), 0.1);
    EXPECT_DOUBLE_EQ(decodeAudio(output("pause.ogg")).seconds(), 0.5);
}

} // namespace
} // namespace blorvy::bake
