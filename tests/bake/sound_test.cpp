#include "bake/sound/loudness.h"
#include "bake/sound/score.h"
#include "bake/speech/heard.h"
#include "bake/speech/speech.h"
#include "bake/speech/voices.h"
#include "fixture.h"

#include <complex>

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
    // What each clip says, in its own language.
    for (const char* line :
         {"sfx_en/sgs/win\tYes!\n", "sfx_es/sgs/win\tSí\n", "sfx_es/coach/hi\tHola\n", "sfx_kr/coach/cat\t고양이\n"})
        EXPECT_THAT(output("transcript.txt"), HasSubstr(line));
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

/// Loudness and sharpness (the loudness of the change from sample to sample) of each 5 ms of a clip.
struct Frames {
    explicit Frames(const Audio& audio) {
        const size_t frame = size_t(audio.rate * 0.005);
        for (size_t start = 1; start + frame <= audio.samples.size(); start += frame) {
            double loud = 0, sharp = 0;
            for (size_t i = start; i < start + frame; ++i) {
                loud += audio.samples[i] * audio.samples[i];
                sharp += std::pow(audio.samples[i] - audio.samples[i - 1], 2);
            }
            loudness.push_back(std::sqrt(loud / frame));
            sharpness.push_back(std::sqrt(sharp / frame));
        }
        const double sharpest = *std::max_element(sharpness.begin(), sharpness.end());
        burst = std::find_if(sharpness.begin(), sharpness.end(), [&](double s) { return s > 0.25 * sharpest; }) -
                sharpness.begin();
    }

    /// Seconds of audible hum, not hiss, before or after the burst of a stop.
    double humming(bool afterBurst) const {
        const double loudest = *std::max_element(loudness.begin(), loudness.end());
        int frames = 0;
        for (size_t i = afterBurst ? burst : 0; i < (afterBurst ? loudness.size() : burst); ++i)
            frames += loudness[i] > (afterBurst ? 0.1 : 0.05) * loudest && sharpness[i] < 0.5 * loudness[i];
        return frames * 0.005;
    }

    std::vector<double> loudness, sharpness;
    size_t burst = 0;
};

/// The mean frequency of the power spectrum of the middle of a clip, in Hz.
double centroid(const Audio& audio) {
    constexpr size_t kSize = 512;
    std::vector<double> power(kSize / 2);
    for (size_t start = audio.samples.size() / 5; start + kSize < audio.samples.size() * 4 / 5; start += kSize / 2)
        for (size_t bin = 1; bin < kSize / 2; ++bin) {
            std::complex<double> sum;
            for (size_t i = 0; i < kSize; ++i)
                sum += audio.samples[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / kSize)) *
                       std::polar(1.0, -2 * M_PI * double(bin * i) / kSize);
            power[bin] += std::norm(sum);
        }
    double total = 0, weighted = 0;
    for (size_t bin = 1; bin < kSize / 2; ++bin) {
        total += power[bin];
        weighted += power[bin] * bin * audio.rate / kSize;
    }
    return weighted / total;
}

TEST(Speech, LetterSoundsAreTheSoundsAlone) {
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot}) {
        SCOPED_TRACE(int(speaker));
        for (const char* stop : {"/b/", "/d/", "/g/", "/jh/"})
            EXPECT_LE(Frames(speak({stop, speaker}).audio).humming(true), 0.05) << stop << " ends in a vowel";
        for (const char* stop : {"/p/", "/t/", "/k/"})
            EXPECT_LE(Frames(speak({stop, speaker}).audio).humming(false), 0.01) << stop << " hums before its burst";
        const auto centroidOf = [&](const char* sound) { return centroid(speak({sound, speaker}).audio); };
        const double s = centroidOf("/s/"), sh = centroidOf("/sh/"), f = centroidOf("/f/"), th = centroidOf("/th/");
        EXPECT_GT(s, 6000);
        EXPECT_GT(s - sh, 2000);
        EXPECT_GT(std::abs(f - th), 1500);
        EXPECT_GE(speak({"/s/", speaker}).audio.rate, 22050);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Seconds from the first to the last 5 ms that are no more than 30 dB under the loudest.
double audibleSeconds(const Audio& audio) {
    const Frames frames(audio);
    const double loudest = *std::max_element(frames.loudness.begin(), frames.loudness.end());
    const auto audible = [&](double level) { return level > 0.03 * loudest; };
    const auto first = std::find_if(frames.loudness.begin(), frames.loudness.end(), audible);
    const auto last = std::find_if(frames.loudness.rbegin(), frames.loudness.rend(), audible);
    return (frames.loudness.rend() - last - (first - frames.loudness.begin())) * 0.005;
}

TEST(Speech, EveryLetterSoundIsHeardBesideTheOthers) {
    const char* sounds[] = {"/ae/", "/ih/", "/m/", "/l/", "/s/", "/f/",  "/hh/",  "/w/",  "/b/",
                            "/d/",  "/g/",  "/p/", "/t/", "/k/", "/ch/", "/k w/", "/p l/"};
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot}) {
        SCOPED_TRACE(int(speaker));
        std::vector<Audio> clips;
        std::vector<double> loudness;
        for (const char* sound : sounds) {
            clips.push_back(speak({sound, speaker}).audio);
            loudness.push_back(loudnessOf(clips.back()));
        }
        const double usual = median(loudness);
        for (size_t i = 0; i < std::size(sounds); ++i)
            EXPECT_GT(loudness[i], usual - 6) << sounds[i] << " is " << usual - loudness[i] << " LU under the median";
        // A voiceless stop opens with its burst, and its breath lasts as long as before a vowel.
        for (size_t i = 11; i < 14; ++i) {
            EXPECT_GT(openingLoudnessOf(clips[i]), usual - 6) << sounds[i];
            EXPECT_GT(audibleSeconds(clips[i]), 0.04) << sounds[i];
            EXPECT_LT(audibleSeconds(clips[i]), 0.12) << sounds[i];
        }
    }
}

TEST(Speech, LetterSoundsAreAllAtOneRate) {
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot})
        for (const char* sound : {"/m/", "/t/", "/k w/", "ar/aa1 r/", "u_e/y uw1/", "craft/k r ae1 f t/"})
            EXPECT_EQ(speak({sound, speaker}).audio.rate, 22050) << sound;
}

TEST(Speech, LetterSoundsStartAtOnce) {
    // Syllables that open with a voiced stop as well: the second voice hummed faintly into them for 70-80 ms.
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot})
        for (const char* sound : {"/k w/", "/p l/", "/k l/", "/b l/", "/t w/", "ar/aa1 r/", "or/ao1 r/",
                                  "blab/b l ae1 b/", "brave/b r ey1 v/", "get/g eh1 t/", "bunch/b ah1 n ch/"}) {
            const Audio audio = speak({sound, speaker}).audio;
            size_t silent = 0;
            while (silent < audio.samples.size() && std::abs(audio.samples[silent]) < 0.01f * audio.peak()) ++silent;
            EXPECT_LT(double(silent) / audio.rate, 0.03) << sound;
            EXPECT_LT(openingTimeOf(audio), 0.04) << sound << " of voice " << int(speaker);
        }
}

TEST_F(BakeTest, RefusesALetterSoundTooQuietToBeHeard) {
    Bake run(settings({"script"}));
    std::vector<LetterSoundClip> clips;
    const std::pair<const char*, std::vector<std::string>> sounds[] = {
        {"/m/", {"m"}}, {"/n/", {"n"}}, {"/s/", {"s"}}, {"/t/", {"t"}}, {"/v/", {"v"}}, {"<0.25>", {"p"}}};
    for (const auto& [text, phones] : sounds) {
        const std::string path = "sounds/" + phones[0];
        clips.push_back({path, phones, "coach's", addSpeech(run, {path}, {text}), {"sounds.tsv", 1}});
    }
    // The blend is weighed against other blends alone.
    clips.push_back({"sounds/kw", {"k", "w"}, "coach's", addSpeech(run, {"sounds/kw"}, {"/k w/"}), {}});
    checkLetterSounds(run, clips);
    run.run();
    ASSERT_THAT(run.errors(), testing::SizeIs(1));
    EXPECT_THAT(run.errors()[0], HasSubstr("\"sounds/p\" is too quiet"));
    EXPECT_THAT(run.errors()[0], HasSubstr("coach's consonant sounds"));
}

TEST_F(BakeTest, RefusesALetterSoundThatStartsLateOrIsKeptAtAnotherRate) {
    Bake run(settings({"script"}));
    struct Case {
        const char* path;
        const char* text;
        std::vector<std::string> phones;
        const char* refused;
    };
    const Case cases[] = {
        {"sounds/m", "/m/", {"m"}, nullptr},
        {"sounds/bl", "/b l/", {"b", "l"}, nullptr},
        {"sounds/sat", "/s ae1 t/", {"s", "ae", "t"}, nullptr},
        {"sounds/late_m", "<0.1> /m/", {"m"}, "starts late: it is silent for"},
        {"sounds/late_bl", "<0.08> /b l/", {"b", "l"}, "starts late: it is silent for"},
        // Said as a word, it is kept at the rate of speech.
        {"sounds/man", "man{m ae1 n}", {"m", "ae", "n"}, "is kept at 16000 Hz, where the others are at 22050 Hz"},
    };
    std::vector<LetterSoundClip> clips;
    for (const Case& clip : cases)
        clips.push_back(
            {clip.path, clip.phones, "coach's", addSpeech(run, {clip.path}, {clip.text}), {"sounds.tsv", 1}});
    checkLetterSounds(run, clips);
    run.run();
    size_t refused = 0;
    for (const Case& clip : cases)
        if (clip.refused) {
            ++refused;
            EXPECT_THAT(run.errors(),
                        testing::Contains(HasSubstr(std::string("\"") + clip.path + "\" " + clip.refused)));
        }
    EXPECT_THAT(run.errors(), testing::SizeIs(refused)) << testing::PrintToString(run.errors());
}

TEST_F(BakeTest, RefusesAWordWhoseOpeningStopIsNotHeard) {
    Bake run(settings({"script"}));
    struct Case {
        const char* path;
        const char* text;
        std::vector<std::string> phones;
        bool isWord, isHeard;
    };
    const Case cases[] = {
        {"sounds/pan", "/p ae1 n/", {"p", "ae", "n"}, false, true},
        {"sounds/tan", "/t ae1 n/", {"t", "ae", "n"}, false, true},
        {"words/pan", "pan{p ae1 n}", {"p", "ae", "n"}, true, true},
        // The closure heard as a delay before the burst, in a sound and in a word.
        {"sounds/late", "<0.08> /p ae1 n/", {"p", "ae", "n"}, false, false},
        {"words/late", "<0.08> pan{p ae1 n}", {"p", "ae", "n"}, true, false},
        // A faint breath where the burst should be.
        {"sounds/faint", "/hh ae1 n/", {"p", "ae", "n"}, false, false},
    };
    std::vector<LetterSoundClip> clips;
    for (const Case& clip : cases)
        clips.push_back({clip.path,
                         clip.phones,
                         "coach's",
                         addSpeech(run, {clip.path}, {clip.text}),
                         {"sounds.tsv", 1},
                         clip.isWord});
    checkLetterSounds(run, clips);
    run.run();
    std::vector<std::string> refused;
    for (const Case& clip : cases)
        if (!clip.isHeard) refused.push_back(std::string("the \"p\" that opens \"") + clip.path + "\" cannot be heard");
    ASSERT_THAT(run.errors(), testing::SizeIs(refused.size()));
    for (size_t i = 0; i < refused.size(); ++i) EXPECT_THAT(run.errors(), testing::Contains(HasSubstr(refused[i])));
}

TEST(Speech, KindsOfLetterSound) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"ae"}, "vowel"}, {{"p"}, "consonant"}, {{"s", "t", "r"}, "blend"}, {{"ae", "ng", "k"}, "syllable"}};
    for (const auto& [phones, kind] : cases) EXPECT_EQ(kindOfSound(phones), kind);
}

/// The mean frequency of the longest hiss in a clip: its longest run of audible frames that are mostly noise.
double hissCentroid(const Audio& audio) {
    const Frames frames(audio);
    const double loudest = *std::max_element(frames.loudness.begin(), frames.loudness.end());
    const auto isHiss = [&](size_t i) {
        return frames.loudness[i] > 0.003 * loudest && frames.sharpness[i] > 0.6 * frames.loudness[i];
    };
    size_t start = 0, length = 0;
    for (size_t i = 0; i < frames.loudness.size(); ++i) {
        size_t end = i;
        while (end < frames.loudness.size() && isHiss(end)) ++end;
        if (end - i > length) start = i, length = end - i;
        i = end;
    }
    return centroid(audio.slice(start * 0.005, (start + length) * 0.005));
}

/// How loud the noise after the last of a word's voice is, against the loudest 5 ms of the word.
double lastBurst(const Audio& audio) {
    const Frames frames(audio);
    const double loudest = *std::max_element(frames.loudness.begin(), frames.loudness.end());
    size_t voiceEnd = 0;
    for (size_t i = 0; i < frames.loudness.size(); ++i)
        if (frames.loudness[i] > 0.1 * loudest && frames.sharpness[i] < 0.5 * frames.loudness[i]) voiceEnd = i + 1;
    double burst = 0;
    for (size_t i = voiceEnd; i < frames.loudness.size(); ++i)
        if (frames.sharpness[i] > 0.5 * frames.loudness[i]) burst = std::max(burst, frames.loudness[i]);
    return burst / loudest;
}

TEST(Speech, WordsSetTheirHissesApartAndEndInAStopThatIsHeard) {
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot}) {
        SCOPED_TRACE(int(speaker));
        const auto hissOf = [&](const char* word) { return hissCentroid(speak({word, speaker}).audio); };
        const double s = hissOf("miss{m ih1 s}"), sh = hissOf("dish{d ih1 sh}");
        EXPECT_GT(s - sh, 2000) << "s at " << s << " Hz, sh at " << sh << " Hz";
        const double f = hissOf("puff{p ah1 f}"), th = hissOf("path{p ae1 th}");
        EXPECT_GT(th - f, 800) << "f at " << f << " Hz, th at " << th << " Hz";
        // -30 dB
        for (const char* word : {"cat{k ae1 t}", "hut{hh ah1 t}", "bed{b eh1 d}", "mad{m ae1 d}", "kid{k ih1 d}"})
            EXPECT_GT(lastBurst(speak({word, speaker}).audio), 0.03) << word;
    }
}

TEST(Speech, WordsThatOpenWithAStopOpenAtItsBurst) {
    // At the voice's own pace, and drawn out as a drilled word is.
    for (double stretch : {0.0, 2.1})
        for (Speaker speaker : {Speaker::Coach, Speaker::Bot})
            for (const char* word : {"pan{p ae1 n}", "pig{p ih1 g}", "pain{p ey1 n}", "post/p ow1 s t/", "cup{k ah1 p}",
                                     "kid{k ih1 d}", "top{t aa1 p}", "quietly{k w ay1 ah0 t l iy0}", "poor{p uh1 r}"}) {
                const Audio audio = speak({word, speaker, Language::English, stretch}).audio;
                EXPECT_LT(openingTimeOf(audio), 0.04) << word << " by voice " << int(speaker) << " at " << stretch;
                EXPECT_LT(loudnessOf(audio) - openingLoudnessOf(audio), 18)
                    << word << " by voice " << int(speaker) << " at " << stretch;
            }
}

/// How far, in dB, the voice in the closure of a word's last stop lies under the loudest of the word's voice: the voice
/// is what sounds under 600 Hz, the vowel ends where the voice last comes within 20 dB of its loudest, the burst starts
/// where the clip first turns sharp after it, and the closure lies between, from 15 ms after the vowel to 5 ms before
/// the burst.
double humInTheLastClosure(const Audio& audio) {
    const size_t width = audio.rate / 200;
    const double fall = std::exp(-2 * M_PI * 600.0 / audio.rate);
    double first = 0, second = 0;
    std::vector<double> voice, sharpness;
    for (size_t start = 1; start + width <= audio.samples.size(); start += width) {
        double low = 0, sharp = 0;
        for (size_t i = start; i < start + width; ++i) {
            first = (1 - fall) * audio.samples[i] + fall * first;
            second = (1 - fall) * first + fall * second;
            low += second * second;
            sharp += std::pow(audio.samples[i] - audio.samples[i - 1], 2);
        }
        voice.push_back(std::sqrt(low / width) + 1e-7);
        sharpness.push_back(std::sqrt(sharp / width));
    }
    const double loudest = *std::max_element(voice.begin(), voice.end());
    size_t vowelEnd = 0;
    for (size_t i = 0; i < voice.size(); ++i)
        if (voice[i] >= 0.1 * loudest) vowelEnd = i + 1;
    if (vowelEnd >= voice.size()) return 120;
    const double sharpest = *std::max_element(sharpness.begin() + long(vowelEnd), sharpness.end());
    size_t burst = vowelEnd;
    while (burst < sharpness.size() && sharpness[burst] < 0.3 * sharpest) ++burst;
    if (burst < vowelEnd + 5) return 120;
    const double hum = *std::max_element(voice.begin() + long(vowelEnd + 3), voice.begin() + long(burst - 1));
    return 20 * std::log10(loudest / hum);
}

/// The coach murmured faintly through the closure of a last "p", 30-40 dB under its vowel, which was heard as "b".
TEST(Speech, AWordsLastVoicelessStopFallsSilentUpToItsBurst) {
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot})
        for (const char* word : {"cap{k ae1 p}", "tap{t ae1 p}", "mop{m aa1 p}", "cup{k ah1 p}"})
            EXPECT_GT(humInTheLastClosure(speak({word, speaker}).audio), 45) << word << " by voice " << int(speaker);
}

/// A word that ends in a vowel and a stop, as a voice says it: a vowel at 120 Hz with formants at 700, 1200 and
/// 2600 Hz from 0.1 to 0.3 s, the stop's closure up to 0.4 s, in which the voice goes on humming its two lowest
/// harmonics or falls silent, and a burst of hiss at 0.36 s.
Utterance madeLastStop(const std::string& stop, bool hums, float burst) {
    constexpr int kRate = 16000;
    constexpr double kPitch = 120;
    Utterance said{{kRate, std::vector<float>(size_t(0.6 * kRate))},
                   {{"pau", -1, 0, 0.1}, {"aa", 0, 0.1, 0.3}, {stop, 0, 0.3, 0.4}, {"pau", -1, 0.4, 0.6}}};
    unsigned noise = 1;
    for (size_t i = 0; i < said.audio.samples.size(); ++i) {
        const double time = double(i) / kRate;
        double sample = 0;
        if (time >= 0.1 && time < (hums ? 0.4 : 0.3))
            for (int harmonic = 1; harmonic <= 30 && (time < 0.3 || harmonic <= 2); ++harmonic) {
                double weight = 0;
                for (double formant : {700.0, 1200.0, 2600.0})
                    weight += 1 / (1 + std::pow((harmonic * kPitch - formant) / 100, 2));
                sample += (0.3 / harmonic + weight) * std::sin(2 * M_PI * harmonic * kPitch * time);
            }
        sample *= 0.05 * std::min(1.0, (time - 0.1) / 0.02);
        noise = noise * 1664525u + 1013904223u;
        if (time >= 0.36 && time < 0.37) sample += burst * (float(noise >> 8) / float(1 << 24) - 0.5f);
        said.audio.samples[i] = float(sample);
    }
    return said;
}

/// The loudness of each 5 ms of a clip above or below a corner, by two one-pole filters.
std::vector<double> bandLevels(const Audio& audio, double corner, bool below) {
    const size_t width = audio.rate / 200;
    const double fall = std::exp(-2 * M_PI * corner / audio.rate);
    double first = 0, second = 0;
    std::vector<double> levels;
    for (size_t start = 0; start + width <= audio.samples.size(); start += width) {
        double energy = 0;
        for (size_t i = start; i < start + width; ++i) {
            first = (1 - fall) * audio.samples[i] + fall * first;
            second = (1 - fall) * first + fall * second;
            const double value = below ? second : audio.samples[i] - second;
            energy += value * value;
        }
        levels.push_back(std::sqrt(energy / width) + 1e-9);
    }
    return levels;
}

/// The voices let the closure of a last "b", "d" or "g" fall silent before its burst, or hushed it 20 dB under the
/// vowel and cut it off at the burst, so that only the length of the vowel told "pod" from "pot": the voice must hum on
/// under 400 Hz from the vowel to the burst and into it, no more than 30 dB under the vowel.
TEST(Speech, AWordsLastVoicedStopHumsUpToItsBurst) {
    struct Case {
        const char* stop;
        bool hums;
        float burst;
    };
    for (const Case& made :
         {Case{"d", false, 0.3f}, Case{"b", false, 0.01f}, Case{"g", true, 0.01f}, Case{"d", true, 0.3f}}) {
        Utterance said = madeLastStop(made.stop, made.hums, made.burst);
        clarifyConsonants(said);
        const std::vector<double> low = bandLevels(said.audio, 400, true), high = bandLevels(said.audio, 2000, false);
        const double vowel = low[size_t(0.25 / 0.005)];
        // The burst: where the sound above 2 kHz first comes near its strongest after the vowel.
        const size_t closure = size_t(0.31 / 0.005);
        const double strongest = *std::max_element(high.begin() + long(closure), high.end());
        size_t burst = closure;
        while (burst < high.size() && high[burst] < 0.3 * strongest) ++burst;
        ASSERT_LT(burst, high.size() - 2) << made.stop;
        const double quietest = *std::min_element(low.begin() + long(closure), low.begin() + long(burst) + 2);
        EXPECT_GT(20 * std::log10(quietest / vowel), -30)
            << made.stop << (made.hums ? ", humming" : ", silent") << ", burst at " << burst * 0.005 << " s";
    }
}

/// How far, in dB, the last 40 ms of a word's voice rise over the middle of its voice: 10 ms blocks that are within
/// 30 dB of the loudest and cross zero less often than a hiss does are its voice.
double swellAtTheEnd(const Audio& audio) {
    const size_t width = audio.rate / 100;
    std::vector<double> voiced;
    for (size_t start = 0; start + width <= audio.samples.size(); start += width) {
        double energy = 0;
        int crossings = 0;
        for (size_t i = start; i < start + width; ++i) {
            energy += audio.samples[i] * audio.samples[i];
            crossings += i > start && (audio.samples[i] < 0) != (audio.samples[i - 1] < 0);
        }
        voiced.push_back(crossings * 100 / 2 < 1500 ? 10 * std::log10(energy / width + 1e-12) : -120);
    }
    const double loudest = *std::max_element(voiced.begin(), voiced.end());
    std::erase_if(voiced, [&](double level) { return level < loudest - 30; });
    if (voiced.size() < 8) return 0;
    std::vector<double> middle(voiced.begin() + 2, voiced.end() - 4);
    std::nth_element(middle.begin(), middle.begin() + middle.size() / 2, middle.end());
    return *std::max_element(voiced.end() - 4, voiced.end()) - middle[middle.size() / 2];
}

TEST(Speech, AVowelKeepsItsLevelIntoTheHissAfterIt) {
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot})
        for (const char* word :
             {"kiss{k ih1 s}", "dish{d ih1 sh}", "bus{b ah1 s}", "path{p ae1 th}", "puff{p ah1 f}", "much{m ah1 ch}"})
            EXPECT_LT(swellAtTheEnd(speak({word, speaker}).audio), 6) << word << " by voice " << int(speaker);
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
