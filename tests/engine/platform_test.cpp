#include "engine/clock.h"
#include "engine/http.h"
#include "engine/inner/model.h"
#include "engine/inner/render_pass.h"
#include "engine/inner/sound_file.h"
#include "engine/inner/speakers.h"
#include "engine/preferences.h"
#include "support/engine_fixture.h"
#include "support/processes/process.h"
#include "support/processes/sound_server.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <thread>
#include <vector>

namespace blorvy {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using Platform = test::EngineTest;

std::atomic<long> gAllocations = 0;
std::atomic<bool> gCounting = false;

} // namespace
} // namespace blorvy

// Counts what is allocated while a test asks it to. The library's own delete frees what malloc gave.
void* operator new(std::size_t size) {
    if (blorvy::gCounting) ++blorvy::gAllocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

namespace blorvy {
namespace {

TEST_F(Platform, ASoundFollowsTheStepsWithoutADeviceAndThroughAPause) {
    const auto clip =
        AudioClip::decode("beep", AudioClip::fromSamples("", AudioClip::Samples(16000, 16384), 16000)->toWav());
    AudioSource source;
    source.play(clip);
    Time::setScale(0);
    engine::stepFor(0.5f);
    EXPECT_NEAR(source.level(), 0.5f, 1e-3f);
    source.pause();
    engine::stepFor(5);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    engine::stepFor(0.45f);
    EXPECT_NEAR(source.time(), 0.95f, 1e-3f);
    engine::stepFor(0.1f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
}

TEST_F(Platform, TheSoundDeviceMixesOnlyWhileAClipSoundsAndAgainFromTheStepThatStartsOne) {
    // The sound library's output without a device behind it, which mixes in real time as a device's would.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator());
    };
    Speakers speakers;
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_TRUE(device);
    // Its clock runs only while it mixes.
    const auto getClock = reinterpret_cast<void (*)(ALCdevice*, ALCenum, ALsizei, ALCint64SOFT*)>(
        alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    ASSERT_TRUE(getClock);
    // Within a while, which a busy computer may take before the mixer runs.
    const auto mixesWithin = [&](int milliseconds) {
        ALCint64SOFT before = 0, after = 0;
        getClock(device, ALC_DEVICE_CLOCK_SOFT, 1, &before);
        for (int waited = 0; waited < milliseconds && after <= before; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            getClock(device, ALC_DEVICE_CLOCK_SOFT, 1, &after);
        }
        return after > before;
    };
    const auto beep = AudioClip::fromSamples("beep", AudioClip::Samples(4000, 8000), 16000);
    AudioSource voice, music;
    Time::setScale(0);

    speakers.follow();
    const long quiet = threads();
    EXPECT_FALSE(mixesWithin(100));
    voice.play(beep);
    speakers.follow(); // in the step that starts the clip
    EXPECT_EQ(threads(), quiet + 1);
    EXPECT_TRUE(mixesWithin(2000));
    engine::stepFor(0.3f);
    speakers.follow();
    EXPECT_FALSE(voice.isPlaying());
    // Once its last sound has left the device.
    for (int wait = 0; wait < 100 && threads() > quiet; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        speakers.follow();
    }
    EXPECT_EQ(threads(), quiet);
    EXPECT_FALSE(mixesWithin(100));

    // Music, which loops, keeps it mixing.
    music.loop = true;
    music.play(beep);
    speakers.follow();
    engine::stepFor(1);
    speakers.follow();
    EXPECT_TRUE(mixesWithin(2000));
    speakers.silence();
    EXPECT_EQ(threads(), quiet);
}

// A voice over the music, each at its level in the game, as the sound library's file writer records them: mixed at
// the rate of the clips, the music is written sample for sample as it is, and the voice whole, at the level of the
// music's samples, with nothing cut and nothing clipped.
TEST_F(Platform, TheSoundDeviceMixesAtTheClipsOwnRateAndWritesAVoiceOverTheMusicWholeAndUnclipped) {
    const ClipPtr word = assets::clip("sfx/coach/coachwords/cwords_sobs"); // among the loudest of the coach's words
    const ClipPtr theme = assets::clip("music/blorvypuxes_theme_1");       // the music of the still screens
    ASSERT_TRUE(word && theme);
    ASSERT_LT(word->rate(), theme->rate());
    // Decoded beforehand, so that both start in the same period of the device.
    ASSERT_FALSE(word->samples().empty() || theme->samples().empty());
    constexpr float kMusicLevel = 0.11f; // the music player's, at its full volume
    constexpr float kRecorded = 2;       // seconds: the word, and the music alone after it
    ASSERT_LT(word->length(), kRecorded / 2);

    // The library reads its settings once in a process, so the recording is made in a process of its own; its file
    // lies where this process says.
    if (!std::getenv("BLORVY_TEST_RECORDING")) setenv("BLORVY_TEST_RECORDING", (data.path() / "out.wav").c_str(), true);
    const std::filesystem::path recording = std::getenv("BLORVY_TEST_RECORDING");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto record = [&] {
        const auto settings = data.path() / "openal.conf";
        files::write(settings,
                     fmt::format("[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile={}\n", recording.string()));
        setenv("ALSOFT_CONF", settings.c_str(), true);
        unsetenv("ALSOFT_DRIVERS");
        {
            Speakers speakers;
            AudioSource voice, music;
            music.loop = true;
            music.volume = kMusicLevel;
            voice.play(word);
            music.play(theme);
            speakers.follow();
            std::this_thread::sleep_for(std::chrono::duration<float>(kRecorded));
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(record(), testing::ExitedWithCode(0), "");
    unsetenv("BLORVY_TEST_RECORDING");

    // The device mixes at the rate of the clips, in periods of 512 frames, with the library's limiter, which keeps
    // what sounds together within full scale.
    setenv("ALSOFT_DRIVERS", "null", 1);
    Speakers speakers;
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_TRUE(device);
    ALCint frequency = 0, refresh = 0, limiter = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
    alcGetIntegerv(device, ALC_OUTPUT_LIMITER_SOFT, 1, &limiter);
    EXPECT_EQ(frequency, theme->rate());
    EXPECT_EQ(refresh, frequency / 512);
    EXPECT_EQ(limiter, ALC_TRUE);

    // Stereo, 16 bits, at the device's rate. After a pause the writer writes on over its own header, and its lengths
    // at the end over the first samples.
    const std::string heard = files::read(recording).value_or("");
    const int rate = frequency;
    std::vector<float> left;
    for (size_t at = 68; at + 4 <= heard.size(); at += 4) {
        std::int16_t sample = 0;
        std::memcpy(&sample, heard.data() + at, sizeof sample);
        left.push_back(sample);
    }
    ASSERT_GT(left.size(), rate * kRecorded * 0.9f);
    // What the clips hold, a straight line between their samples as the library draws it.
    const auto sampleOf = [](const ClipPtr& clip, double at) {
        const auto& samples = clip->samples();
        const auto index = static_cast<long>(std::floor(at));
        const auto near = [&](long i) { return i >= 0 && i < std::ssize(samples) ? samples[i] : 0.f; };
        return near(index) + (near(index + 1) - near(index)) * static_cast<float>(at - index);
    };
    const long wordEnd = std::lround(word->length() * rate);
    std::vector<float> meant(rate * kRecorded);
    for (long i = 0; i < std::ssize(meant); ++i) {
        const double at = static_cast<double>(i) / rate;
        meant[i] = kMusicLevel * sampleOf(theme, at * theme->rate()) + sampleOf(word, at * word->rate());
    }

    // The sound begins as soon as the device has mixed a period or two.
    const long shortest = std::ssize(meant) - 2 * rate / 10;
    long lag = 0;
    double best = -1;
    for (long candidate = 0; candidate < rate / 10; ++candidate) {
        double both = 0, heardEnergy = 0;
        for (long i = 0; i < rate / 4; ++i) {
            both += double(left[i + candidate]) * meant[i];
            heardEnergy += double(left[i + candidate]) * left[i + candidate];
        }
        if (const double alike = both / std::sqrt(heardEnergy + 1); alike > best) best = alike, lag = candidate;
    }
    // The music alone, after the word, is what the clip holds times the device's gain, to the last bit, with no noise
    // of dithering under it.
    double both = 0, meantEnergy = 0;
    for (long i = wordEnd + rate / 20; i < shortest; ++i) {
        both += double(left[i + lag]) * meant[i];
        meantEnergy += double(meant[i]) * meant[i];
    }
    ASSERT_GT(meantEnergy, 0);
    const double gain = both / meantEnergy;
    EXPECT_GT(gain, 0.3);
    EXPECT_LE(gain, 1);
    float worst = 0;
    for (long i = wordEnd + rate / 20; i < shortest; ++i)
        worst = std::max(worst, std::abs(left[i + lag] - float(gain * meant[i])));
    EXPECT_LE(worst, 1) << "at a lag of " << lag << " samples";
    // The word over it, at the same gain: every hundredth of a second in which it sounds at that level, and no sample
    // at full scale.
    const long window = rate / 100;
    int windows = 0;
    double farthest = 0, when = 0; // in decibels, and seconds
    for (long from = 0; from + window <= wordEnd; from += window) {
        double heardEnergy = 0, wanted = 0;
        for (long i = from; i < from + window; ++i) {
            heardEnergy += double(left[i + lag]) * left[i + lag];
            wanted += gain * gain * meant[i] * meant[i];
        }
        if (wanted < window * 300. * 300.) continue;
        ++windows;
        if (const double off = 10 * std::log10(heardEnergy / wanted); std::abs(off) > std::abs(farthest))
            farthest = off, when = double(from) / rate;
    }
    EXPECT_GT(windows, wordEnd / window / 2);
    EXPECT_LT(std::abs(farthest), 1) << "decibels at " << when << " s";
    EXPECT_LT(*std::ranges::max_element(left, {}, [](float sample) { return std::abs(sample); }), 32767);
}

// The game's settings for the sound library come under the computer's own: a period that the computer sets, in any of
// the files where the library looks for one, holds, and the variable that names one of them names it still.
TEST_F(Platform, TheComputersOwnSettingsForTheSoundLibraryHoldOverTheGames) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    struct Case {
        const char* where;
        std::filesystem::path file; // within a home of its own
        int refresh;
    };
    const Case cases[] = {
        {"nowhere: the game's own period of 512 frames", "", 22050 / 512},
        {"the user's settings", ".alsoftrc", 22050 / 256},
        {"the user's settings folder", ".config/alsoft.conf", 22050 / 256},
        {"a file that ALSOFT_CONF names", "named.conf", 22050 / 256},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int row = 0; row < std::ssize(cases); ++row) {
        const Case& c = cases[row];
        // The library reads its settings once in a process, so each opens its device in a process of its own.
        const auto open = [&] {
            const auto home = data.path() / std::to_string(row);
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("ALSOFT_CONF");
            if (!c.file.empty()) files::write(home / c.file, "[general]\nperiod_size = 512\n"); // frames at 44.1 kHz
            if (c.file == "named.conf") setenv("ALSOFT_CONF", (home / c.file).c_str(), 1);
            ALCint refresh = 0;
            {
                Speakers speakers;
                alcGetIntegerv(alcGetContextsDevice(alcGetCurrentContext()), ALC_REFRESH, 1, &refresh);
            }
            const char* named = std::getenv("ALSOFT_CONF");
            const bool namesItStill = c.file == "named.conf" ? named && home / c.file == named : !named;
            std::_Exit(namesItStill ? refresh : 1);
        };
        EXPECT_EXIT(open(), testing::ExitedWithCode(c.refresh), "") << c.where;
    }
}

// A sound server that takes the game's stream, as a desktop's does, without a sound card behind it, started as a
// desktop has it but with no modules of the computer's: the music that loops under every scene keeps it mixing, and
// the way the device's buffer is cut decides how often it is woken. In two periods of 46 ms it took 5.9 % of a core.
TEST_F(Platform, ASoundServerThatTakesTheGamesMusicSpendsLittleOfTheProcessorOnIt) {
    if (std::system("command -v pulseaudio >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sound server to take it";
    // The library reads its settings once in a process, so the game plays in a process of its own, which runs this
    // test again up to there: it finds the server that this one started where this one says.
    const char* given = std::getenv("BLORVY_TEST_SOUND_SERVER");
    std::optional<test::SoundServer> server;
    if (!given) setenv("BLORVY_TEST_SOUND_SERVER", server.emplace().name.c_str(), 1);
    const std::string address = given ? given : server->name;
    const auto processorSeconds = [&] { return server ? test::processorSeconds(server->pid).value_or(0) : 0; };

    constexpr float kSeconds = 5;
    const double before = processorSeconds();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto play = [&] {
        unsetenv("ALSOFT_DRIVERS");
        unsetenv("ALSOFT_CONF");
        setenv("PULSE_SERVER", address.c_str(), 1);
        Speakers speakers;
        if (!alcGetCurrentContext()) std::_Exit(2);
        const auto tune = AudioClip::fromSamples("tune", AudioClip::Samples(22050, 4000), 22050);
        AudioSource music;
        music.loop = true;
        music.volume = 0.11f; // the music player's, at its full volume
        music.play(tune);
        speakers.follow();
        std::this_thread::sleep_for(std::chrono::duration<float>(kSeconds));
        std::_Exit(0);
    };
    EXPECT_EXIT(play(), testing::ExitedWithCode(0), "");
    unsetenv("BLORVY_TEST_SOUND_SERVER");
    const double share = (processorSeconds() - before) / kSeconds;
    server.reset();
    EXPECT_GT(share, 0) << "the server took nothing of the game's";
    EXPECT_LT(share, 0.025) << "of a core";
}

TEST_F(Platform, ABakedClipKnowsItsLengthWithoutADecoderWhichIsSetUpOnlyWhenItIsHeard) {
    std::vector<std::filesystem::path> clips;
    for (const char* folder : {"dogsongs", "sfx_en/coach", "sfx_kr", "soundfix"}) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(files::contentFolder() / folder))
            if (entry.path().extension() == ".ogg") found.push_back(entry.path());
        std::ranges::sort(found);
        clips.insert(clips.end(), found.begin(), found.begin() + std::min<std::size_t>(found.size(), 3));
    }
    ASSERT_EQ(clips.size(), 12u);
    for (const auto& file : clips) {
        const std::string bytes = files::read(file).value();
        const int opened = inner::soundFilesOpened();
        int reads = 0;
        const ClipPtr clip = inner::openClip("clip", bytes, [&] { return ++reads, bytes; });
        ASSERT_TRUE(clip) << file;
        EXPECT_EQ(inner::soundFilesOpened(), opened) << file;
        // The sound library's own reading of the whole file.
        const ClipPtr whole = AudioClip::decode("clip", bytes);
        ASSERT_TRUE(whole) << file;
        EXPECT_EQ(clip->rate(), whole->rate()) << file;
        EXPECT_EQ(clip->length(), whole->length()) << file;
        EXPECT_EQ(reads, 0) << file;
        EXPECT_EQ(clip->samples(), whole->samples()) << file;
        EXPECT_EQ(reads, 1) << file;
    }

    // Any other sound file is opened by the library, and what is no sound file is none.
    const std::string wav = AudioClip::fromSamples("", AudioClip::Samples(1234, 100), 8000)->toWav();
    const int opened = inner::soundFilesOpened();
    const ClipPtr clip = inner::openClip("wav", wav, [&] { return wav; });
    ASSERT_TRUE(clip);
    EXPECT_EQ(inner::soundFilesOpened(), opened + 1);
    EXPECT_FLOAT_EQ(clip->length(), 1234 / 8000.f);
    const std::string ogg = files::read(clips.front()).value();
    for (const std::string& damaged :
         {ogg.substr(0, 40), "OggS" + std::string(60, '\0'), std::string("glTF\2OggS noise")})
        EXPECT_FALSE(inner::openClip("damaged", damaged, [&] { return damaged; }));
}

TEST_F(Platform, AModelOutlastsAGameOrPageBetweenTwoVisitsToTheBoardAndIsDroppedWhenNoLongerAskedFor) {
    scene::add("board", [] {});
    scene::add("loader", [] {});
    scene::add("game", [] {});
    const auto visit = [](std::initializer_list<const char*> scenes) {
        for (const char* name : scenes) {
            scene::load(name);
            engine::step();
            assets::dropUnused(); // as a lesson let go of does
        }
    };
    visit({"board"});
    std::weak_ptr<const Model> figure = assets::model("dog/dog");
    std::weak_ptr<const AudioClip> sound = assets::clip("sfx/click");
    ASSERT_FALSE(figure.expired());
    visit({"loader", "game", "loader", "board"});
    EXPECT_FALSE(figure.expired());
    EXPECT_EQ(assets::model("dog/dog"), figure.lock());
    EXPECT_TRUE(sound.expired());

    visit({"loader", "game", "loader", "game"});
    EXPECT_FALSE(figure.expired());
    visit({"loader"});
    EXPECT_TRUE(figure.expired());
    EXPECT_THAT(logged.errors, IsEmpty());
}

TEST_F(Platform, TheBoyAndTheGirlMoveByTheSameClipsReadOnce) {
    const ModelPtr boy = assets::model("puxboy/puxboy"), girl = assets::model("puxgirl/puxgirl");
    ASSERT_TRUE(boy && girl);
    EXPECT_GE(boy->clips.size(), 90u);
    EXPECT_EQ(boy->clips, girl->clips);
    const auto named = [&](const char* name) {
        return std::ranges::any_of(boy->clips, [&](const auto& clip) { return clip->name == name; });
    };
    for (const char* name : {"idle", "talk", "wave", "run", "backflip"}) EXPECT_TRUE(named(name)) << name;
    EXPECT_THAT(logged.errors, IsEmpty());
}

TEST_F(Platform, ADamagedAssetIsOneLogLineAndNoPathLeavesTheContent) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    files::write(data.path() / "secret.txt", "secret");
    files::write(content / "gfx/phonemes/..txt", "dot");
    Image(64, 64, {1, 2, 3, 255}).savePng(content / "whole.png");
    files::write(content / "cut.png", files::read(content / "whole.png")->substr(0, 60));
    for (const char* file : {"noise.png", "noise.ogg", "noise.glb"}) files::write(content / file, "glTF\2OggS noise");

    EXPECT_EQ(assets::texture("WHOLE")->size(), Vec2(32));
    EXPECT_EQ(assets::findText("gfx/phonemes/."), "dot");
    for (const std::string& path :
         {std::string("../secret"), std::string("gfx/../../secret"), (data.path() / "secret").string()})
        EXPECT_FALSE(assets::findText(path)) << path;

    const std::function<void()> uses[] = {
        [] { assets::texture("absent"); }, [] { assets::texture("cut")->image(); }, [] { assets::texture("noise"); },
        [] { assets::clip("noise"); },     [] { scene::instantiate("noise"); },
    };
    for (const auto& use : uses) {
        assets::clear();
        logged.errors.clear();
        use();
        use();
        EXPECT_EQ(logged.errors.size(), 1u) << &use - uses;
    }
    files::setContentFolder(baked);
}

TEST_F(Platform, APictureAskedForAgainInAnyCaseIsFoundWithoutACopyOfItsName) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    files::write(content / "gfx/pictures/keep", "");
    Image(8, 8, {1, 2, 3, 255}).savePng(content / "gfx/pictures/a_picture_with_a_long_name.png");
    const TexturePtr first = assets::texture("GFX/Pictures/A_Picture_With_A_Long_Name");
    ASSERT_TRUE(first);

    // Screens ask for their pictures by name every step.
    bool same = true;
    const long before = gAllocations;
    gCounting = true;
    const char* names[] = {"gfx/pictures/A_PICTURE_with_a_long_name", "gfx/pictures/a_picture_with_a_long_name"};
    for (int step = 0; step < 100; ++step) same &= assets::texture(names[step % 2]) == first;
    gCounting = false;
    EXPECT_TRUE(same);
    EXPECT_EQ(gAllocations - before, 0);
    files::setContentFolder(baked);
}

TEST_F(Platform, WhatACameraSeesIsCollectedWithoutACopyOfEachNodesChildren) {
    // A still screen's drawing looks at what the camera sees several times a second.
    const Camera& camera = Camera::createMain({0, 0, -5}, Vec3(0));
    const auto allocationsToCollect = [&] {
        const long before = gAllocations;
        gCounting = true;
        const RenderPass pass = RenderPass::collect(camera, true);
        gCounting = false;
        return gAllocations - before;
    };
    const long alone = allocationsToCollect();
    // As a figure's skeleton: a chain of joints, each with another beside it.
    Node* joint = &scene::create("figure");
    for (int i = 0; i < 40; ++i) {
        joint->createChild("finger");
        joint = &joint->createChild("joint");
    }
    EXPECT_EQ(allocationsToCollect(), alone);
}

TEST_F(Platform, APictureNamedOnceIsWhatItsPathFindsWhateverTheCacheKeepsDropsOrForgets) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    const auto picture = content / "gfx/pictures/a_picture_with_a_long_name.png";
    files::write(content / "gfx/pictures/keep", "");
    Image(8, 8, {1, 2, 3, 255}).savePng(picture);
    const std::string path = "GFX/Pictures/A_Picture_With_A_Long_Name";
    const assets::TextureName named(path), absent("gfx/pictures/Absent");
    const auto same = [&] { return named.find() && named.find() == assets::findTexture(path); };

    ASSERT_TRUE(same());
    EXPECT_EQ(named.find()->size(), Vec2(4));
    EXPECT_EQ(named.require(), assets::texture(path));
    bool unchanged = true;
    const long before = gAllocations;
    gCounting = true;
    for (int step = 0; step < 100; ++step) unchanged &= named.find() == named.find();
    gCounting = false;
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(gAllocations - before, 0);

    // Held across a scene's end it stays; held by nothing it is dropped, and found anew.
    TexturePtr held = named.find();
    assets::endScene();
    EXPECT_EQ(named.find(), held);
    std::weak_ptr<Texture> dropped = std::exchange(held, nullptr);
    assets::endScene();
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(same());

    // Asked for by its name since the scene began, it outlasts a drop in the scene as a picture asked by its path does.
    held = named.find();
    assets::endScene();
    held.reset();
    std::weak_ptr<Texture> asked = named.find();
    assets::dropUnused();
    EXPECT_FALSE(asked.expired());
    EXPECT_EQ(assets::findTexture(path), asked.lock());

    // After the content changes and the cache forgets it, the new picture.
    Image(16, 16, {1, 2, 3, 255}).savePng(picture);
    assets::clear();
    EXPECT_TRUE(same());
    EXPECT_EQ(named.find()->size(), Vec2(8));

    // An absent picture is none, and reported once, as by its path.
    EXPECT_FALSE(absent.find());
    EXPECT_THAT(logged.errors, IsEmpty());
    EXPECT_FALSE(absent.require());
    EXPECT_FALSE(absent.require());
    EXPECT_FALSE(assets::texture("gfx/pictures/Absent"));
    EXPECT_EQ(logged.errors.size(), 1u);
    EXPECT_THAT(assets::missing(), Contains("gfx/pictures/Absent"));
    files::setContentFolder(baked);
}

TEST_F(Platform, AFileUnlikeWhatTheBakeListedIsNamedAndCountsAsAbsent) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    files::write(content / "unlisted.txt", "as it is");
    Image(8, 8, {1, 2, 3, 255}).savePng(content / "picture.png");
    const std::map<std::string, std::string> whole = {
        {"beep.ogg", AudioClip::fromSamples("", AudioClip::Samples(1600, 16384), 16000)->toWav()},
        {"dataset.txt", R"([{"lesson":1}])"},
        {"picture.png", files::read(content / "picture.png").value()}};
    std::string manifest;
    for (const auto& [file, bytes] : whole) {
        files::write(content / file, bytes);
        manifest += fmt::format("{}\t{}\t{:08x}\n", file, bytes.size(),
                                crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    }
    files::write(content / ".manifest", manifest);
    EXPECT_EQ(assets::findText("DATASET"), whole.at("dataset.txt"));
    EXPECT_EQ(assets::findText("unlisted"), "as it is");
    EXPECT_TRUE(assets::clip("beep"));
    EXPECT_EQ(assets::texture("picture")->image().width, 8);
    EXPECT_THAT(logged.errors, IsEmpty());

    const std::function<bool()> isRead[] = {
        [] { return assets::clip("beep") != nullptr; },
        [] { return assets::findText("dataset").has_value(); },
        [] { return assets::texture("picture") && assets::texture("picture")->image().width == 8; },
    };
    std::size_t row = 0;
    for (const auto& [file, bytes] : whole) {
        for (const std::string& damaged : {bytes.substr(0, bytes.size() - 1), std::string(bytes).replace(5, 1, "~")}) {
            files::write(content / file, damaged);
            assets::clear();
            logged.errors.clear();
            EXPECT_FALSE(isRead[row]()) << file;
            EXPECT_THAT(logged.errors, Contains(HasSubstr((content / file).string() + " is damaged"))) << file;
        }
        files::write(content / file, bytes);
        ++row;
    }
    files::setContentFolder(baked);
}

TEST_F(Platform, PicturesOfEveryBakedKindDecodeToTheirPixels) {
    Image image(3, 2, {10, 20, 30, 255});
    image.set(0, 0, {255, 0, 0, 0});
    image.set(1, 0, {0, 255, 0, 128});
    image.set(2, 1, {0, 0, 255, 1});
    // The bake writes large pictures with a palette, most of them with translucent entries.
    const auto written = [&](bool palette) {
        png_image png{.version = PNG_IMAGE_VERSION, .width = 3, .height = 2};
        png.format = palette ? PNG_FORMAT_RGBA_COLORMAP : PNG_FORMAT_RGBA;
        std::vector<png_byte> indices;
        std::vector<Pixel> colours;
        for (const Pixel& pixel : image.pixels) {
            indices.push_back(std::ranges::find(colours, pixel) - colours.begin());
            if (indices.back() == colours.size()) colours.push_back(pixel);
        }
        png.colormap_entries = colours.size();
        png_alloc_size_t size = 0;
        const void* pixels = palette ? static_cast<const void*>(indices.data()) : image.pixels.data();
        png_image_write_get_memory_size(png, size, false, pixels, 0, colours.data());
        std::string bytes(size, '\0');
        EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, false, pixels, 0, colours.data()));
        bytes.resize(size);
        return bytes;
    };
    for (const bool palette : {false, true}) {
        const std::string bytes = written(palette);
        EXPECT_EQ(bytes[25], palette ? 3 : 6);
        EXPECT_EQ(Image::decodePng(bytes), image) << palette;
        EXPECT_FALSE(Image::decodePng(bytes.substr(0, bytes.size() / 2))) << palette;
    }
}

TEST_F(Platform, PreferencesOutliveTheProgramAndADamagedFile) {
    DevicePrefs::setString("name", "민준");
    engine::shutDown();
    EXPECT_EQ(DevicePrefs::getString("name"), "민준");
    EXPECT_EQ(DevicePrefs::getInt("name", 4), 4);
    engine::shutDown();
    files::write(data.path() / "preferences.json", "{\"na");
    EXPECT_FALSE(DevicePrefs::has("name"));
    EXPECT_EQ(logged.warnings.size(), 1u);
}

TEST_F(Platform, RequestsCarryBytesAndReportFailures) {
    httplib::Server server;
    server.Post("/echo", [](const auto& request, auto& reply) {
        reply.set_content(request.get_header_value("X-Mark") + request.body, "text/plain");
    });
    const std::string root = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    std::thread listener([&] { server.listen_after_bind(); });

    const std::string bytes("a\0b", 3);
    const auto echo = http::send({root + "/echo", true, bytes, {{"X-Mark", "!"}}});
    const http::TransferPtr failing[] = {
        http::send({root + "/absent"}), http::send({"file:///etc/passwd"}),
        http::send({.url = root + "/echo", .post = true, .body = bytes, .maxReplyBytes = 2})};
    while (engine::pumpOutside()) std::this_thread::yield();
    EXPECT_EQ(echo->body, "!" + bytes);
    for (const auto& transfer : failing)
        EXPECT_TRUE(transfer->done && !transfer->error.empty() && transfer->body.empty());

    http::setClient(nullptr); // closes its connections
    server.stop();
    listener.join();
}

// The game sends a request within a step; a loop that only slept between steps had its answer reported three or four
// steps later, each a sixtieth of a second.
TEST_F(Platform, ARequestsAnswerIsReportedAtTheFirstStepAfterTheWaitInWhichItCame) {
    httplib::Server server;
    server.Post("/echo", [](const auto& request, auto& reply) { reply.set_content(request.body, "text/plain"); });
    const std::string root = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    std::thread listener([&] { server.listen_after_bind(); });

    for (const std::string body : {"first", "on the same connection"}) {
        const auto echo = http::send({root + "/echo", true, body});
        int steps = 0;
        // Long enough for a busy computer to answer in one wait.
        for (; !echo->done && steps < 10; ++steps) {
            http::client().waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
            engine::pumpOutside();
        }
        EXPECT_EQ(steps, 1) << body;
        EXPECT_EQ(echo->body, body);
    }

    http::setClient(nullptr);
    server.stop();
    listener.join();
}

// The wait between two steps ended at its time, so that the answer of a sign-in came to the game up to a step late.
TEST_F(Platform, ARequestLeavesAsItIsSentNotAtTheNextLookForAnswers) {
    // The loop looks for answers only after the frame that follows the step that sends a request: where the request
    // waited for that look to leave, a busy computer's slow frames held each sign-in back by tens of milliseconds.
    httplib::Server server;
    std::atomic<int> arrived = 0;
    server.Post("/echo", [&](const auto& request, auto& reply) {
        ++arrived;
        reply.set_content(request.body, "text/plain");
    });
    const std::string root = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    std::thread listener([&] { server.listen_after_bind(); });

    const auto sent = http::send({root + "/echo", true, "soon"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // a slow frame
    EXPECT_EQ(arrived, 1);
    for (int step = 0; step < 100 && !sent->done; ++step) {
        http::client().waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        engine::pumpOutside();
    }
    EXPECT_EQ(sent->body, "soon");

    http::setClient(nullptr);
    server.stop();
    listener.join();
}

TEST_F(Platform, AWaitEndsAsAnAnswerComesSoThatTheNextStepReportsItAtOnce) {
    httplib::Server server;
    server.Post("/slow", [](const auto& request, auto& reply) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reply.set_content(request.body, "text/plain");
    });
    const std::string root = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    std::thread listener([&] { server.listen_after_bind(); });

    const auto slow = http::send({root + "/slow", true, "late"});
    const auto start = std::chrono::steady_clock::now();
    http::client().waitUntil(start + std::chrono::seconds(3));
    const auto waited = std::chrono::steady_clock::now() - start;
    engine::pumpOutside();
    EXPECT_TRUE(slow->done);
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(slow->body, "late");

    http::setClient(nullptr);
    server.stop();
    listener.join();
}

} // namespace
} // namespace blorvy
