#include "budgets/reading_child.h"
#include "budgets/screen.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/inner/renderer.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "foundation/ui.h"
#include "shown_window.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

namespace {
int gReads = 0, gSwaps = 0, gCopies = 0, gEventLooks = 0, gWindowSized = 0;
int gWindowSize[2] = {0, 0};

using CopyPart = void (*)(void*, unsigned long, int, int, int, int);
CopyPart gCopyPart = nullptr;

void copyPart(void* display, unsigned long drawable, int x, int y, int width, int height) {
    ++gCopies;
    gCopyPart(display, drawable, x, y, width, height);
}
} // namespace

// Defined here, these are called first: each read of the window's pixels waits for the driver to finish drawing. A
// read of a picture of the game's own (the world's, as it is scaled into the window) is not one of them.
extern "C" void glReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
    using Read = void (*)(int, int, int, int, unsigned, unsigned, void*);
    using Get = void (*)(unsigned, int*);
    static const auto read = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "glReadPixels"));
    static const auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "glGetIntegerv"));
    constexpr unsigned kReadFramebufferBinding = 0x8CAA;
    int readFrom = 0;
    get(kReadFramebufferBinding, &readFrom);
    gReads += readFrom == 0;
    read(x, y, width, height, format, type, pixels);
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    ++gSwaps;
    swap(window);
}

// So are the game's looks at the window system's events, each of which reads its connection a few times.
extern "C" int SDL_PollEvent(SDL_Event* event) {
    using Poll = int (*)(SDL_Event*);
    static const auto poll = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    ++gEventLooks;
    return poll(event);
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    using Wait = int (*)(SDL_Event*, int);
    static const auto wait = reinterpret_cast<Wait>(dlsym(RTLD_NEXT, "SDL_WaitEventTimeout"));
    ++gEventLooks;
    return wait(event, timeout);
}

// So are the pictures that the driver is given storage for at the window's size.
extern "C" void glTexImage2D(unsigned target, int level, int format, int width, int height, int border,
                             unsigned pixelFormat, unsigned type, const void* pixels) {
    using Store = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
    static const auto store = reinterpret_cast<Store>(dlsym(RTLD_NEXT, "glTexImage2D"));
    gWindowSized += width == gWindowSize[0] && height == gWindowSize[1];
    store(target, level, format, width, height, border, pixelFormat, type, pixels);
}

extern "C" void glRenderbufferStorageMultisample(unsigned target, int samples, unsigned format, int width, int height) {
    using Store = void (*)(unsigned, int, unsigned, int, int);
    static const auto store = reinterpret_cast<Store>(dlsym(RTLD_NEXT, "glRenderbufferStorageMultisample"));
    gWindowSized += width == gWindowSize[0] && height == gWindowSize[1];
    store(target, samples, format, width, height);
}

// The copy of a part of the window's buffer, where the game asks for it, is counted too.
extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    using Find = void* (*)(const char*);
    static const auto find = reinterpret_cast<Find>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* found = find(name);
    if (!found || std::string_view(name) != "glXCopySubBufferMESA") return found;
    gCopyPart = reinterpret_cast<CopyPart>(found);
    return reinterpret_cast<void*>(&copyPart);
}

// These need a display of their own, as ./check gives them.
namespace blorvy {
namespace {

using testing::HasSubstr;
using Window = test::EngineTest;

std::string outputOf(const std::string& command) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1; echo status $?").c_str(), "r"), pclose);
    std::string output;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) output += static_cast<char>(c);
    return output;
}

TEST_F(Window, ARealClickPressesAButtonAtAnySizeAndItsLineReachesTheSoundDevice) {
    const auto recording = data.path() / "out.wav", settings = data.path() / "openal.conf";
    files::write(settings,
                 fmt::format("[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile={}\n", recording.string()));
    setenv("ALSOFT_CONF", settings.c_str(), true);
    const auto xdotool = [](const char* command) {
        return outputOf(
            fmt::format("xdotool search --sync --all --pid {} --name 'Blorvy Puxes' {}", getpid(), command));
    };

    AudioSource voice;
    int presses = 0;
    auto& screen = scene::spawn<test::Scripted>();
    screen.drawing = [&] {
        if (ui::iconButton({480, 100, 100, 100}, ui::Icon::Speaker) && ++presses == 1)
            voice.play(assets::clip("sfx/coach/S_CMO_3"));
        if (presses == 2 && !voice.isPlaying()) engine::requestQuit();
    };
    screen.after(0.3f, [&] { xdotool("windowraise %1 mousemove --window %1 530 150 click 1"); });
    screen.after(1, [&] { xdotool("windowsize --sync %1 900 480"); });
    // Half the size, in the middle of the window. On a busy computer the game may see the new size only later: a click
    // that came before it missed, so it is clicked again until it presses.
    std::function<void()> clickHalf = [&] {
        if (presses >= 2) return;
        xdotool("mousemove --window %1 555 75 click 1");
        screen.after(2, clickHalf);
    };
    screen.after(2, clickHalf);
    screen.after(30, engine::requestQuit);
    Display(Display::Kind::Window).run();

    EXPECT_EQ(presses, 2);
    // The device mixes only while something sounds, and the sound library's file writer, once it has paused, writes on
    // over its own header: the samples are read as they lie after it.
    const std::string heard = files::read(recording).value_or("");
    constexpr size_t kHeader = 44;
    ASSERT_GT(heard.size(), kHeader);
    std::int16_t loudest = 0;
    for (size_t at = kHeader; at + sizeof loudest <= heard.size(); at += sizeof loudest) {
        std::int16_t sample = 0;
        std::memcpy(&sample, heard.data() + at, sizeof sample);
        loudest = std::max(loudest, sample);
    }
    EXPECT_GT(loudest, 3000);
}

TEST_F(Window, AWindowClosedBetweenTwoStepsEndsTheLoopWithNoStepOrFrameAfterTheClose) {
    // The close comes as an event that the wait between two steps reads. The loop ran that turn's steps and drew its
    // frame before it ended: 25-30 ms of the 0.1 s from the close to the game's end on a busy computer. The turn in
    // which the close is sent may run further steps to catch up on a busy computer, and then draws its frame: after
    // that frame nothing more runs.
    bool closed = false, drawnSince = false;
    int afterThatFrame = 0;
    auto& screen = scene::spawn<test::Scripted>();
    screen.updating = [&] { afterThatFrame += drawnSince; };
    screen.drawing = [&] {
        afterThatFrame += drawnSince;
        drawnSince = drawnSince || closed;
    };
    screen.after(1, [&] {
        SDL_Event close{};
        close.type = SDL_QUIT;
        SDL_PushEvent(&close);
        closed = true;
    });
    screen.after(10, engine::requestQuit);
    Display(Display::Kind::Window).run();
    ASSERT_TRUE(drawnSince);
    EXPECT_EQ(afterThatFrame, 0);
}

TEST_F(Window, TheVerdictsOnSmoothedEdgesAndOnTheWorldsShareOfThePixelsAreKeptFromOneStartToTheNext) {
    const auto start = [] {
        scene::spawn<test::Scripted>().after(0.5f, engine::requestQuit);
        Display display(Display::Kind::Window);
        display.run();
        engine::shutDown(); // which stores the preferences
        return std::pair(display.smoothsEdges(), roundToInt(100 * display.worldScale()));
    };
    const auto [smoothed, share] = start();
    EXPECT_EQ(DevicePrefs::getInt("smoothededges", -1), smoothed);
    EXPECT_EQ(DevicePrefs::getInt("worldscale", -1), share);
    EXPECT_TRUE(share >= roundToInt(100 * Renderer::kLeastWorldScale) && share <= 100) << share;
    // Stored verdicts hold, whatever judging would say now.
    const int otherShare = share == 70 ? 60 : 70;
    DevicePrefs::setInt("smoothededges", !smoothed);
    DevicePrefs::setInt("worldscale", otherShare);
    EXPECT_EQ(start(), std::pair(!smoothed, otherShare));
    EXPECT_EQ(DevicePrefs::getInt("smoothededges", -1), !smoothed);
    EXPECT_EQ(DevicePrefs::getInt("worldscale", -1), otherShare);
}

TEST_F(Window, TheBenchTimesTheFirstPictureByTheSceneThatTheWindowShowsNotByABlankFrameBeforeIt) {
    Image backdrop(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) backdrop.set(x, y, {std::uint8_t(x * 8), std::uint8_t(y * 8), 140, 255});
    const TexturePtr picture = Texture::fromImage("backdrop", backdrop);
    // Blank frames for a second, as a game shows while its first scene loads, and then the scene.
    std::atomic<double> shownAt = 0;
    auto& screen = scene::spawn<test::Scripted>();
    screen.drawing = [&] {
        if (shownAt > 0) gui::picture(kScreen, picture);
    };
    screen.after(1, [&] { shownAt = bench::now(); });
    screen.after(4, engine::requestQuit);
    const double start = bench::now();
    std::optional<double> seconds;
    std::thread measuring([&] { seconds = bench::secondsUntilWindowShowsAScene(getpid(), start, 20); });
    Display(Display::Kind::Window).run();
    measuring.join();

    ASSERT_TRUE(seconds) << "no picture was seen";
    EXPECT_GE(start + *seconds, shownAt);
    EXPECT_LT(start + *seconds, shownAt + 2);
}

TEST_F(Window, AStillScreenSleepsBetweenFewStepsThatKeepTheGameTimeAndAnInputATimerAWaitOrASoundWakesIt) {
    using Clock = std::chrono::steady_clock;
    struct Step {
        Clock::time_point at;
        bool sounds;
        int eventLooks;
    };
    std::vector<Step> steps;
    AudioSource voice;
    std::vector<Clock::time_point> typed;

    // Keys come from another thread, a while after the screen has been left still, as if typed.
    std::mutex lock;
    std::condition_variable asked;
    int keysAsked = 0;
    std::vector<Clock::time_point> sent;
    bool ended = false;
    std::jthread typist([&] {
        for (int key = 0;; ++key) {
            std::unique_lock held(lock);
            asked.wait(held, [&] { return ended || keysAsked > key; });
            if (ended) return;
            held.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(23 + 31 * key));
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_TAB;
            sent.push_back(Clock::now());
            SDL_PushEvent(&event);
            event.type = SDL_KEYUP;
            SDL_PushEvent(&event);
        }
    });
    // Whatever happens, the typist is told to stop before it is joined.
    const std::unique_ptr<void, std::function<void(void*)>> endTyping(&typist, [&](void*) {
        const std::scoped_lock held(lock);
        ended = true;
        asked.notify_one();
    });

    // The times below are from the step on which the driver's preparation is seen to have ended, however long it
    // took.
    std::atomic<bool> prepared = false;
    std::optional<size_t> ready; // that step
    log::Sink before = log::setSink([&](log::Level level, std::string_view line) {
        if (line.find("The driver is prepared") != std::string_view::npos) prepared = true;
        before(level, line);
    });
    const std::unique_ptr<void, std::function<void(void*)>> endLooking(&prepared,
                                                                       [&](void*) { log::setSink(std::move(before)); });

    auto& screen = scene::spawn<test::Scripted>();
    // A picture that drifts, as a breathing figure does; still once a second has passed.
    // It shows another picture once the driver has been prepared for a while, and is still again a second later.
    const TexturePtr other = Texture::fromImage("other", Image(2, 2));
    bool changed = false;
    screen.drawing = [&, step = 0]() mutable {
        gui::picture({100, 100 + 0.05f * step++, 100, 100}, changed ? other : Texture::white());
    };
    const auto askForKey = [&] {
        const std::scoped_lock held(lock);
        ++keysAsked;
        asked.notify_one();
    };
    // The driver is prepared during the first seconds, a few sets a step, for as long as it has kinds of drawing to
    // prepare; the screen then changes, is still a second later, and rests once it has been still and quiet for seven
    // seconds.
    constexpr float kChanged = 3, kRested = 4.5f, kResting = 11, kVoice = 16;
    const float heard = kVoice + assets::clip("sfx/coach/S_CMO_3")->length();
    const auto startTimeline = [&] {
        screen.after(kChanged, [&] { changed = true; });
        screen.after(kVoice, [&] { voice.play(assets::clip("sfx/coach/S_CMO_3")); });
        for (const float at : {heard + 2.5f, heard + 5, heard + 7.5f}) screen.after(at, askForKey);
        screen.after(heard + 9, engine::requestQuit);
    };
    // A preparation that never ends ends the test. At a first start, with none of the driver's code kept from the
    // last, it took 10-12 s without a graphics card.
    screen.after(60, [&] {
        if (!ready) engine::requestQuit();
    });
    // A wait that adds up the time of the steps and says when it ends, as a coach's hint does.
    constexpr float kWaited = 13.5f;
    float waited = 0;
    size_t waitEnded = 0;
    screen.updating = [&] {
        steps.push_back({Clock::now(), voice.isPlaying(), gEventLooks});
        if (!ready && prepared) {
            ready = steps.size() - 1;
            startTimeline();
        }
        if (input::keyPressed(Key::Tab)) typed.push_back(Clock::now());
        if (!ready || waitEnded) return;
        if ((waited += Time::delta()) > kWaited) waitEnded = steps.size() - 1;
        Time::dueIn(kWaited - waited);
    };
    const int readsBefore = gReads, shownBefore = gSwaps + gCopies;
    Display(Display::Kind::Window).run();
    // A frame that leaves the pixel that marks the buffer as it was is not waited for before it is shown.
    const int reads = gReads - readsBefore, shown = gSwaps + gCopies - shownBefore;
    EXPECT_GT(shown, 30);
    EXPECT_LT(reads, 1.3 * shown);

    ASSERT_TRUE(ready) << "the driver's preparation did not end";
    const auto since = [&](Clock::time_point at) {
        return std::chrono::duration<double>(at - steps[*ready].at).count();
    };
    // Of the steps between those times, the share that followed the one before at once, rather than after a sleep.
    const auto together = [&](double from, double to) {
        int together = 0, all = 0;
        for (size_t i = 1; i < steps.size(); ++i)
            if (since(steps[i].at) >= from && since(steps[i].at) < to) {
                ++all;
                together += steps[i].at - steps[i - 1].at < std::chrono::milliseconds(4);
            }
        return double(together) / std::max(all, 1);
    };
    // Of the runs of steps that begin between those times, the share of those longer than that.
    const auto longerRuns = [&](double from, double to, int most) {
        int runs = 0, longer = 0;
        for (size_t i = 1, length = 1; i < steps.size(); ++i) {
            const bool follows = steps[i].at - steps[i - 1].at < std::chrono::milliseconds(4);
            length = follows ? length + 1 : 1;
            if (!follows && since(steps[i].at) >= from && since(steps[i].at) < to) ++runs;
            if (length == size_t(most) + 1 && since(steps[i].at) >= from && since(steps[i].at) < to) ++longer;
        }
        return double(longer) / std::max(runs, 1);
    };
    // How often a second the game looked at the window system's events between those times.
    const auto eventLooks = [&](double from, double to) {
        const auto in = [&](const Step& step) { return since(step.at) >= from && since(step.at) < to; };
        const auto first = std::ranges::find_if(steps, in);
        const auto last = std::find_if(first, steps.end(), [&](const Step& step) { return !in(step); });
        if (first == last) return 0.0;
        const auto& end = *std::prev(last);
        return (end.eventLooks - first->eventLooks) / std::max(since(end.at) - since(first->at), 0.1);
    };
    // While the driver is prepared, steps come one at a time, each a step's time after the one before: that is over
    // once it is, well before the screen changes.
    double lastAlone = -1;
    for (size_t i = 1; i < steps.size() && since(steps[i].at) < kChanged - 0.5; ++i)
        if (const auto gap = steps[i].at - steps[i - 1].at;
            gap > std::chrono::milliseconds(8) && gap < std::chrono::milliseconds(40))
            lastAlone = since(steps[i].at);
    ASSERT_LT(lastAlone, kChanged - 1);
    // The game's time is kept, once the driver is prepared: as many steps as the time they took, to within a few.
    const auto first = std::ranges::find_if(steps, [&](const Step& step) { return since(step.at) > kRested; });
    ASSERT_GT(steps.end() - first, 600);
    EXPECT_NEAR(steps.end() - first - 1, (since(steps.back().at) - since(first->at)) * 60, 6);
    // Still: six steps at a time, ten times a second.
    const auto sounding = std::ranges::find_if(steps, &Step::sounds);
    ASSERT_NE(sounding, steps.end());
    const auto silence = std::find_if(sounding, steps.end(), [](const Step& step) { return !step.sounds; });
    EXPECT_GT(together(kRested, kResting - 1.2), 0.7);
    // What starts in the middle of such a run, as a sound not started by a timer, is late by at most five steps.
    EXPECT_LT(longerRuns(kRested, kResting - 1.2, 6), 0.1);
    // Each time the events are looked at once: a wait that ends at its time leaves none to read.
    EXPECT_LT(eventLooks(kRested, kResting - 1.2), 13);
    // Resting: twelve at a time, five times a second, and never more.
    const double rested = since(sounding->at) - 0.1;
    EXPECT_GT(together(kResting, rested), 0.85);
    EXPECT_GT(longerRuns(kResting, rested, 6), 0.8);
    EXPECT_LT(longerRuns(kResting, rested, 12), 0.1);
    EXPECT_LT(eventLooks(kResting, rested), 8);
    // The step on which a timer starts the clip, or on which a wait ends, has its own time, rather than run late with
    // others.
    EXPECT_GE(std::chrono::duration<double>(sounding->at - std::prev(sounding)->at).count(), 0.004);
    ASSERT_GT(waitEnded, 0u);
    EXPECT_GT(since(steps[waitEnded].at), kResting);
    EXPECT_GE(std::chrono::duration<double>(steps[waitEnded].at - steps[waitEnded - 1].at).count(), 0.004);
    // A clip plays: three steps at a time, as often as a speaking mouth is looked at, so that what starts among them
    // is late by at most two steps.
    const double fromSound = since(sounding->at) + 0.1, toSilence = since(silence->at);
    EXPECT_NEAR(together(fromSound, toSilence), 2.0 / 3, 0.15);
    EXPECT_LT(longerRuns(fromSound, toSilence, 3), 0.1);
    EXPECT_LT(eventLooks(fromSound, toSilence), 25);
    // Each key ends the sleep at once.
    ASSERT_EQ(typed.size(), 3u);
    for (size_t key = 0; key < typed.size(); ++key)
        EXPECT_LT(std::chrono::duration<double>(typed[key] - sent[key]).count(), 0.04) << "key " << key;
}

TEST_F(Window, AFrameThatRedrawsPartsHandsTheWindowOnlyThoseAndTheWindowShowsAllThatTheFramesDrew) {
    Display display(Display::Kind::Window, 320, 480);
    Image backdrop(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) backdrop.set(x, y, {std::uint8_t(x * 8), std::uint8_t(y * 8), 140, 255});
    const TexturePtr picture = Texture::fromImage("backdrop", backdrop);
    int step = 0;
    auto& screen = scene::spawn<test::Scripted>();
    // A square that moves a little every tenth step, as a breathing figure does, over a picture.
    screen.drawing = [&] {
        gui::picture(kScreen, picture);
        gui::fill({200 + float(step / 10 * 3 % 60), 300, 80, 80}, Color(0.9f, 0.3f, 0.2f, 1));
    };
    // Once the driver is prepared and the frames are drawn straight into the window's buffer, as a few copies of
    // parts show: what the window shows, beside what its buffer holds; then the same after the window was painted
    // over, at the next frame shown.
    constexpr Pixel kPaint{255, 0, 255, 255};
    std::optional<test::ShownWindow> window;
    Image shown, held, shownAfterPaint, heldAfterPaint;
    std::vector<Rect> parts;
    int framesAtPaint = -1;
    const int copiesAtStart = gCopies;
    screen.updating = [&] {
        if (!window) window.emplace();
        ++step;
        if (shown.pixels.empty() && gCopies - copiesAtStart >= 3) {
            shown = window->pixels();
            held = display.shownPicture();
        } else if (!shown.pixels.empty() && framesAtPaint < 0) {
            window->paint(kPaint);
            framesAtPaint = gSwaps + gCopies;
        } else if (framesAtPaint >= 0 && gSwaps + gCopies > framesAtPaint) {
            parts = display.redrawn();
            shownAfterPaint = window->pixels();
            heldAfterPaint = display.shownPicture();
            engine::requestQuit();
        }
        if (step == 40 * 60) engine::requestQuit();
    };
    display.run();

    ASSERT_GE(gCopies - copiesAtStart, 3) << "the frames that redraw parts are not handed to the window as such";
    ASSERT_EQ(shown.width, held.width);
    EXPECT_TRUE(shown.pixels == held.pixels) << "the window does not show what its buffer holds";
    ASSERT_FALSE(parts.empty());
    ASSERT_EQ(shownAfterPaint.width, heldAfterPaint.width);
    float partsArea = 0;
    for (const Rect& part : parts) partsArea += part.width * part.height;
    EXPECT_LT(partsArea, 0.2f * shown.width * shown.height);
    // Within the parts the window shows the buffer; beside them what was painted stays.
    int inParts = 0, wrongInParts = 0, wrongBeside = 0;
    for (int y = 0; y < shownAfterPaint.height; ++y)
        for (int x = 0; x < shownAfterPaint.width; ++x) {
            const bool inside = std::ranges::any_of(parts, [&](const Rect& part) {
                return x >= part.x && x < part.right() && y >= part.y && y < part.bottom();
            });
            inParts += inside;
            const Pixel pixel = shownAfterPaint.at(x, y);
            (inside ? wrongInParts : wrongBeside) += pixel != (inside ? heldAfterPaint.at(x, y) : kPaint);
        }
    EXPECT_GT(inParts, 0);
    EXPECT_EQ(wrongInParts, 0);
    EXPECT_EQ(wrongBeside, 0);
}

// The frames were drawn into a picture of the game's own until the window's buffer had kept eight, and a software
// driver held that picture to the end in two runs of three once it was given up: 4.7 MB at a window of 640 by 960.
TEST_F(Window, TheFramesBeforeItsBufferHasKeptEightAreDrawnWholeIntoTheWindowWithNoPictureOfItsSize) {
    gWindowSize[0] = 320;
    gWindowSize[1] = 480;
    gWindowSized = 0;
    Display display(Display::Kind::Window, 320, 480);
    int step = 0;
    auto& screen = scene::spawn<test::Scripted>();
    screen.drawing = [&] {
        gui::fill(kScreen, Color(0.2f, 0.4f, 0.7f, 1));
        gui::fill({200 + float(step % 60), 300, 80, 80}, Color(0.9f, 0.3f, 0.2f, 1));
    };
    screen.updating = [&] { ++step; };
    std::vector<float> areas;
    for (int frame = 0; frame < 120 && areas.size() < 12; ++frame) {
        engine::step();
        if (!display.show()) continue;
        float area = 0;
        for (const Rect& part : display.redrawn()) area += part.width * part.height;
        areas.push_back(area / (320 * 480));
    }
    ASSERT_EQ(areas.size(), 12u);
    for (size_t frame = 0; frame < 8; ++frame) EXPECT_EQ(areas[frame], 1) << "frame " << frame;
    EXPECT_LT(areas.back(), 0.2f);
    EXPECT_EQ(gWindowSized, 0);
    gWindowSize[0] = gWindowSize[1] = 0;
}

TEST_F(Window, TheGameSaysWhatToDoWithoutADisplayOrContent) {
    const std::string game =
        fmt::format("timeout 20 '{}/blorvy' --data '{}'", files::programFolder().string(), data.path().string());
    const std::pair<std::string, std::string> cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY " + game, "There is no display"},
        {"BLORVY_CONTENT=/nowhere " + game, "Bake it with ./play"},
        {game + " --server file:///etc", "not an http(s) address"},
    };
    for (const auto& [command, message] : cases)
        EXPECT_THAT(outputOf(command), testing::AllOf(HasSubstr(message), testing::Not(HasSubstr("status 0"))));
}

// The bench's child at the comparison program plays for 20 minutes: an input that now and then does not reach the
// screen is no reason to end its play, but one that never does is, and what did not reach it was not played.
TEST(ReadingChild, PlaysOnThroughAFewInputsThatDoNotReachTheScreenAndCountsOnlyThoseThatDo) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    bench::ReadingChild reaching(display, "click_on_letter");
    for (int turn = 0; turn < 3; ++turn) reaching.turn();
    EXPECT_EQ(reaching.actions(), 3);

    bench::ReadingChild slipping(":987", "click_on_letter"); // no display answers there
    for (int turn = 1; turn < 5; ++turn) EXPECT_NO_THROW(slipping.turn()) << "input " << turn;
    EXPECT_EQ(slipping.actions(), 0);
    EXPECT_THROW(slipping.turn(), std::runtime_error) << "the fifth in a row";
}

} // namespace
} // namespace blorvy
