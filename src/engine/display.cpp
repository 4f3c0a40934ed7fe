#include "engine/display.h"

#include "engine/ahead.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/inner/renderer.h"
#include "engine/inner/speakers.h"
#include "engine/inner/world.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/web_view.h"

#include <SDL.h>
#include <dlfcn.h>
#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

namespace blorvy {
namespace {

/// Whether this computer draws the world's edges smoothed, so that they do not change from one start to the next.
const std::string kEdgesVerdict = "smoothededges";
/// The share of the window's pixels each way at which this computer draws the world, in hundredths.
const std::string kWorldScaleVerdict = "worldscale";

/// A software driver fills a frame's pixels with threads of its own, one for each core that it may take, each taking
/// the next part of the window as it is done with one. Left to the system on a computer of two cores, the two were at
/// times kept waiting on one core for milliseconds while the other stood idle, so that a frame took up to twice its
/// filling; there each is kept to a core of its own, in turn where there are more of them than cores. On four cores,
/// with smoothed edges, that gained nothing and at times lost, as a thread kept to a core that another program takes
/// cannot go to one that is free: there they are left to the system.
void keepDriverThreadsApart() {
    constexpr std::string_view kDriverThread = "llvmpipe-";
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) != 2) return;
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &allowed)) cores.push_back(core);
    std::error_code failed;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task", failed)) {
        const std::string name = files::read(thread.path() / "comm").value_or("");
        if (!name.starts_with(kDriverThread)) continue;
        const size_t index = std::strtoul(name.c_str() + kDriverThread.size(), nullptr, 10);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cores[index % cores.size()], &one);
        if (sched_setaffinity(std::stoi(thread.path().filename().string()), sizeof one, &one) != 0)
            log::info("The driver's thread {} could not be kept to a core of its own.", text::trim(name));
    }
}

[[noreturn]] void fail(const std::string& advice) {
    throw std::runtime_error(advice + " (" + SDL_GetError() + ")");
}

class Video {
public:
    explicit Video(Display::Kind kind) {
        const bool offScreen = kind == Display::Kind::OffScreen;
        if (offScreen) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        }
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("There is no display. Start the game from a desktop session.");
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (!offScreen && (driver == "offscreen" || driver == "dummy"))
            throw std::runtime_error("There is no display. Start the game from a desktop session.");
    }
    Video(const Video&) = delete;
    ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    default: return std::nullopt;
    }
}

} // namespace

/// The clocks as a frame's drawing starts, to tell how long it took.
struct DrawingStart {
    static double seconds(clockid_t clock) {
        timespec time{};
        clock_gettime(clock, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }

    /// How long the calling thread has waited, ready to run, for a core; 0 where the system does not say.
    static double waitedForACore() {
        std::ifstream file("/proc/thread-self/schedstat");
        unsigned long long ran = 0, waited = 0;
        return file >> ran >> waited ? static_cast<double>(waited) / 1e9 : 0;
    }

    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double processor = seconds(CLOCK_PROCESS_CPUTIME_ID), own = seconds(CLOCK_THREAD_CPUTIME_ID);
    double waited = waitedForACore();
};

struct Display::Parts {
    explicit Parts(Kind kind) : video(kind) {}

    Video video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, void (*)(SDL_GLContext)> context{nullptr, SDL_GL_DeleteContext};
    std::optional<Renderer> renderer;
    int width = 0, height = 0;
    bool minimised = false;
    /// The step at which the last press, release or key came.
    long inputStep = -1;
    /// Where the window's system wakes a wait for its events at once; else waiting would only poll.
    bool waitsForEvents = false;
    /// Whether `draw` keeps the edges as they are however long frames take.
    bool edgesHeld = false;
    /// Where the window's system can take a few rectangles of the window's buffer, which then stays as it is: a swap
    /// would hand it the whole window for two small rectangles.
    void (*copyPart)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
    void* windowSystem = nullptr;
    unsigned long drawable = 0;
    int framesKept = 0; ///< by the window's buffer, from one swap to the next
    bool buffersAreKept = true;
    Turns turns;

    /// With the window's context current.
    void findCopyOfParts() {
        // The library is there only where the window's context is made through it.
        void* library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return;
        const auto function = [&](const char* name) { return dlsym(library, name); };
        const auto currentContext = reinterpret_cast<void* (*)()>(function("glXGetCurrentContext"));
        const auto currentDisplay = reinterpret_cast<void* (*)()>(function("glXGetCurrentDisplay"));
        const auto currentDrawable = reinterpret_cast<unsigned long (*)()>(function("glXGetCurrentDrawable"));
        const auto queryContext = reinterpret_cast<int (*)(void*, void*, int, int*)>(function("glXQueryContext"));
        const auto extensions = reinterpret_cast<const char* (*)(void*, int)>(function("glXQueryExtensionsString"));
        void* context = currentContext ? currentContext() : nullptr;
        if (context && currentDisplay && currentDrawable && queryContext && extensions) {
            constexpr int kScreenOfContext = 0x800c;
            int screen = 0;
            windowSystem = currentDisplay();
            drawable = currentDrawable();
            const char* names = queryContext(windowSystem, context, kScreenOfContext, &screen) == 0
                                    ? extensions(windowSystem, screen)
                                    : nullptr;
            const auto listed = [&](std::string_view name) {
                for (const std::string& each : text::split(names ? names : "", ' '))
                    if (each == name) return true;
                return false;
            };
            if (drawable && listed("GLX_MESA_copy_sub_buffer"))
                copyPart = reinterpret_cast<decltype(copyPart)>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        }
        dlclose(library);
    }

    /// Hands the window the frame that was drawn straight into its buffer: only the parts that it redrew, where the
    /// window's system can take them so. Says whether it did; else the buffer must be swapped.
    bool showParts() {
        const std::vector<Rect>& parts = renderer->redrawn();
        if (!copyPart || renderer->keepsPicture ||
            std::ranges::any_of(parts, [&](const Rect& part) { return part == Rect(0, 0, width, height); }))
            return false;
        // From the window's lower left.
        for (const Rect& part : parts)
            if (part.width > 0 && part.height > 0)
                copyPart(windowSystem, drawable, static_cast<int>(part.x), static_cast<int>(height - part.bottom()),
                         static_cast<int>(part.width), static_cast<int>(part.height));
        return true;
    }

    /// Unless `onlyChanges` finds nothing new to draw.
    /// Tells the renderer how long the frame drawn since `start` took, and keeps the world's share where that changed
    /// it.
    void noteDrawing(const DrawingStart& start) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start.wall).count();
        if (renderer->noteDrawing(wall, DrawingStart::seconds(CLOCK_PROCESS_CPUTIME_ID) - start.processor,
                                  DrawingStart::seconds(CLOCK_THREAD_CPUTIME_ID) - start.own,
                                  DrawingStart::waitedForACore() - start.waited))
            DevicePrefs::setInt(kWorldScaleVerdict, roundToInt(100 * renderer->worldScale));
    }

    bool drawFrame(bool onlyChanges = false) {
        SDL_GL_GetDrawableSize(window.get(), &width, &height);
        WebView::setResolution(Renderer::letterbox(width, height).height / kScreenHeight);
        const bool drawn =
            onlyChanges ? renderer->drawChanges(width, height) : (renderer->drawFrame(width, height), true);
        ahead::startHeld();
        return drawn;
    }

    /// Hands the window the frame just drawn. Says whether the buffer was swapped, which the buffer's contents after
    /// it tell about; where only the parts that the frame redrew were handed over, the buffer stays as it is.
    bool present() {
        if (showParts()) return false;
        if (buffersAreKept) renderer->markFrame();
        SDL_GL_SwapWindow(window.get());
        // Where the window's buffer keeps the frame after the swap, as it does in software, the next is drawn straight
        // into it, and need draw only what has changed once it has kept eight: that spares a copy of the whole window.
        // Until then each frame is drawn whole. Once it has lost one, each frame is drawn into a picture of the game's
        // own and copied in.
        if (buffersAreKept && !renderer->showsMark()) {
            buffersAreKept = false;
            renderer->windowMayKeepPixels = false;
            renderer->keepPicture(true);
        } else if (buffersAreKept && ++framesKept < 8) {
            renderer->forgetShown();
        }
        return true;
    }

    Vec2 toLogical(int x, int y) const {
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
        const Rect screen = Renderer::letterbox(windowWidth, windowHeight);
        return (Vec2(x, y) - screen.position()) / screen.size() * kScreen.size();
    }

    /// Handles the events that come until `wake`, and says whether an input came, which ends the wait at once, as
    /// does closing the window. A wait that ends at its time leaves no event waiting, unless one came since.
    bool waitForInput(std::chrono::steady_clock::time_point wake) {
        for (auto left = wake - std::chrono::steady_clock::now(); left.count() > 0;
             left = wake - std::chrono::steady_clock::now()) {
            SDL_Event event;
            const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) == 0) continue;
            handle(event);
            if (isInput(event)) return true;
            if (engine::isQuitRequested()) return false;
        }
        return false;
    }

    /// Handles the events that have come. Each look at them costs about as much as a sleep, so a wait that ended at its
    /// time does not look again.
    void handleWaiting() {
        for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
    }

    static bool isInput(const SDL_Event& event) { return event.type != SDL_WINDOWEVENT && event.type != SDL_QUIT; }

    void setMinimised(bool now) {
        if (now == minimised) return;
        engine::setApplicationPaused(minimised = now);
        renderer->forgetShown();
    }

    // SDL reports the first finger as the mouse.
    void handle(const SDL_Event& event) {
        // What an input changes shows at once, even on a screen that has stood still.
        if (isInput(event)) renderer->lookSoon();
        if (event.type != SDL_MOUSEMOTION && event.type != SDL_FINGERMOTION && isInput(event))
            inputStep = Time::stepCount();
        switch (event.type) {
        case SDL_QUIT: return engine::requestQuit();
        case SDL_MOUSEMOTION: return input::feedMove(toLogical(event.motion.x, event.motion.y));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            return (event.button.state == SDL_PRESSED ? input::feedPress
                                                      : input::feedRelease)(toLogical(event.button.x, event.button.y));
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const auto key = keyOf(event.key.keysym.sym); key && (!event.key.repeat || key == Key::Backspace))
                input::feedKey(*key, event.type == SDL_KEYDOWN);
            return;
        case SDL_TEXTINPUT: return input::feedText(event.text.text);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                renderer->forgetShown();
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) setMinimised(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                setMinimised(false);
        }
    }
};

Display::Display(Kind kind, int width, int height) : mParts(std::make_unique<Parts>(kind)) {
    mParts->waitsForEvents = kind == Kind::Window && std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
    // Otherwise each of the driver's threads keeps a heap of its own, and the memory of decoded pictures is never
    // returned.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Setting the threshold above also pins the trim threshold at 128 kB. A software driver frees and takes back
    // megabytes many times a frame: handed back to the system each time, they must be faulted in again, and every
    // thread stops to forget their pages.
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24); // for the world, which is drawn straight in when its edges are hard
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);

    constexpr int kTitleBar = 40;
    if (SDL_Rect room;
        kind == Kind::Window && SDL_GetDisplayUsableBounds(0, &room) == 0 && room.h - kTitleBar < height) {
        width = width * (room.h - kTitleBar) / height;
        height = room.h - kTitleBar;
    }
    mParts->window.reset(SDL_CreateWindow("Blorvy Puxes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (mParts->window) mParts->context.reset(SDL_GL_CreateContext(mParts->window.get()));
    if (!mParts->context) fail("The game needs OpenGL ES 3. Install your graphics driver, or libgl1-mesa-dri.");
    keepDriverThreadsApart();
    SDL_GL_SetSwapInterval(1);
    if (kind == Kind::Window) mParts->findCopyOfParts();
    mParts->renderer.emplace();
    // On 8 cores with hard edges at all the pixels, the pool's frames that copied kept scenery into the window took the
    // frame's thread longer than drawing all of the world straight into it, whose pixels the driver's 8 threads fill.
    if (const std::optional<int> cores = mParts->renderer->softwareCores();
        cores && *cores >= Renderer::kThreadsThatFillSceneryFaster)
        mParts->renderer->keepsSceneryAtAllPixels = false;
    assets::preparePicturesAhead(Vec2(width, height));
    // Until it shows that it keeps them, the window's buffer may lose its pixels at each swap, and the frames are drawn
    // whole into it. Drawn into a picture of the game's own until then, that picture, 4.7 MB at a window of 640 by 960,
    // was held by a software driver to the end in two runs of three once it was given up.
    WebView::setResolution(height / kScreenHeight);
}

Display::~Display() {
    WebView::setResolution(0);
}

void Display::judgeSmoothing() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(mParts->window.get(), &width, &height);
    mParts->renderer->holdsWorldScale = false;
    mParts->renderer->judgeSmoothing(width, height);
    DevicePrefs::setInt(kEdgesVerdict, mParts->renderer->smoothsEdges);
    DevicePrefs::setInt(kWorldScaleVerdict, roundToInt(100 * mParts->renderer->worldScale));
}

void Display::judgeWorldScale() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(mParts->window.get(), &width, &height);
    mParts->renderer->holdsWorldScale = false;
    mParts->renderer->judgeWorldScale(width, height);
    DevicePrefs::setInt(kWorldScaleVerdict, roundToInt(100 * mParts->renderer->worldScale));
}

float Display::worldScale() const {
    return mParts->renderer->worldScale;
}

void Display::keepWorldScale(float share) {
    mParts->renderer->useWorldScale(share);
    mParts->renderer->holdsWorldScale = true;
    DevicePrefs::setInt(kWorldScaleVerdict, roundToInt(100 * mParts->renderer->worldScale));
}

void Display::prepareDrawing() {
    SDL_GL_GetDrawableSize(mParts->window.get(), &mParts->width, &mParts->height);
    while (mParts->renderer->prepareDrawing(mParts->width, mParts->height)) {}
}

void Display::keepPicture(bool keeps) {
    mParts->renderer->keepPicture(keeps);
}

void Display::keepEdges(bool smoothed) {
    mParts->renderer->useEdges(smoothed);
    DevicePrefs::setInt(kEdgesVerdict, smoothed);
    mParts->edgesHeld = false;
}

void Display::holdEdges(bool smoothed) {
    keepEdges(smoothed);
    mParts->edgesHeld = true;
}

void Display::holdKeptVerdicts() {
    if (DevicePrefs::has(kEdgesVerdict)) holdEdges(DevicePrefs::getInt(kEdgesVerdict) != 0);
    if (DevicePrefs::has(kWorldScaleVerdict)) keepWorldScale(DevicePrefs::getInt(kWorldScaleVerdict) / 100.f);
}

void Display::draw() {
    const DrawingStart start;
    mParts->drawFrame();
    glFinish();
    mParts->noteDrawing(start);
    if (mParts->edgesHeld) return;
    mParts->renderer->noteFrameTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start.wall).count());
}

bool Display::drawChanges() {
    return mParts->drawFrame(true);
}

bool Display::show() {
    mParts->handleWaiting();
    const DrawingStart start;
    if (!mParts->drawFrame(true)) return false;
    mParts->present();
    glFinish();
    mParts->noteDrawing(start);
    return true;
}

Image Display::capture() {
    WebView::finishPainting();
    mParts->drawFrame();
    Image image(mParts->width, mParts->height);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    const auto row = [&](int y) { return image.pixels.begin() + y * image.width; };
    for (int y = 0; y < image.height / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(image.height - 1 - y));
    for (Pixel& pixel : image.pixels) pixel.a = 255;
    return image;
}

Image Display::shownPicture() {
    return mParts->renderer->readScreen();
}

std::vector<Rect> Display::redrawn() const {
    return mParts->renderer->redrawn();
}

Rect Display::worldDrawn() const {
    const Rect drawn = mParts->renderer->worldDrawn();
    return {drawn.x, mParts->height - drawn.bottom(), drawn.width, drawn.height};
}

Image Display::capture(const TexturePtr& renderTarget) {
    return mParts->renderer->readTarget(*renderTarget);
}

long Display::triangleCount() const {
    return mParts->renderer->triangleCount();
}

long Display::sceneryDrawings() const {
    return mParts->renderer->sceneryDrawings();
}

Display::Turns Display::turns() const {
    return mParts->turns;
}

bool Display::smoothsEdges() const {
    return mParts->renderer->smoothsEdges;
}

void Display::run() {
    using Clock = std::chrono::steady_clock;
    constexpr auto kStep = std::chrono::nanoseconds(1'000'000'000 / 60);
    // Beyond this, or two steps beyond those run together, the game slows down, rather than never drawing.
    constexpr int kMostStepsPerFrame = 8;

    std::optional<Speakers> speakers; // opened after the first picture, which it would delay
    const bool judged = DevicePrefs::has(kEdgesVerdict), scaleJudged = DevicePrefs::has(kWorldScaleVerdict);
    if (judged) mParts->renderer->useEdges(DevicePrefs::getInt(kEdgesVerdict) != 0);
    if (scaleJudged) mParts->renderer->useWorldScale(DevicePrefs::getInt(kWorldScaleVerdict) / 100.f);
    // Ten times a second: a clip that starts among them otherwise than by a timer or a wait that said when it ends is
    // heard late by less than the lag that the sound device has anyway. Once the screen rests, five times a second, as
    // often as it is looked at then: nothing but music has been heard for seconds, and what starts a clip by itself on
    // such a screen, as a coach's hint, waits by a timer or says when its wait ends. While a clip sounds, and for a
    // second after, three at a time: a mouth that speaks is looked at every third step then, and so keeps to the voice
    // as it would step by step.
    constexpr int kStillSteps = 6, kRestingSteps = 12, kSoundingSteps = 3, kQuietSteps = 60;
    long quietSince = Time::stepCount();
    auto due = Clock::now();
    bool preparing = true;
    bool drew = false; ///< in the last turn of the loop
    while (!engine::isQuitRequested()) {
        // While the screen stands still, the steps are run a few at a time, as often as they could be drawn on a
        // still screen, and the loop sleeps in between; fewer at a time while something is heard but music, and for a
        // second after it or a touch. An input ends the wait at once, with the steps owed so far.
        if (input::held() || Speakers::playsOnce()) quietSince = Time::stepCount();
        const Renderer& renderer = *mParts->renderer;
        // While a request is on its way the steps run one at a time, so that its answer is read as it comes, not up
        // to a still screen's fifth of a second later, and what it leads to, as the next request of a sign-in, goes.
        const long together =
            !mParts->waitsForEvents || !speakers || preparing || !renderer.isStill() || http::client().isBusy() ? 1
            : Time::stepCount() - quietSince < kQuietSteps ? kSoundingSteps
            : renderer.rests()                             ? std::min<long>(kRestingSteps, renderer.stepsToLook())
                                                           : kStillSteps;
        // Those before the step on which a timer or a said wait falls due, which runs on its own, so that what it
        // starts, as a sound, is on time.
        const long steps =
            together > 1 ? std::min<long>(together, World::get().stepsToNextTimer().value_or(together + 1) - 1) : 0;
        if (steps > 0) {
            if (mParts->waitForInput(due + (steps - 1) * kStep)) {
                quietSince = Time::stepCount();
                mParts->handleWaiting();
            }
        } else {
            // A request on its way is sent and its answer read meanwhile, to be reported by the next step. Where the
            // last frame drew nothing, as while a sign-in waits, that step runs as soon as an answer has come; on a
            // screen that moves it keeps its time, so that the frames keep their pace.
            http::client().waitUntil(due - kStep / 4);
            if (drew) std::this_thread::sleep_until(due - kStep / 4);
            mParts->handleWaiting();
        }
        // A close of the window that came meanwhile ends the loop at once: the turn's steps and its frame would only
        // hold up the game's end.
        if (engine::isQuitRequested()) break;
        due = std::max(due, Clock::now() - std::max<long>(kMostStepsPerFrame, steps + 2) * kStep);
        if (mParts->minimised) {
            if (speakers) speakers->silence();
            engine::pumpOutside();
            due = Clock::now() + 6 * kStep;
            continue;
        }
        const auto now = Clock::now();
        ++mParts->turns.turns;
        do {
            engine::step();
            due += kStep;
        } while (due <= now);
        if (speakers) speakers->follow();
        // Once the first screen shows, as the loader runs, a few milliseconds a step; not for half a second after an
        // input, nor while a request is on its way, which a tap may wait for.
        constexpr long kAfterInputSteps = 30;
        auto preparation = Clock::duration(0);
        if (speakers && preparing && Time::stepCount() - mParts->inputStep > kAfterInputSteps &&
            !http::client().isBusy()) {
            const auto start = Clock::now();
            preparing = mParts->renderer->prepareDrawing(mParts->width, mParts->height);
            preparation = Clock::now() - start;
        }
        // A still screen costs nothing but its steps.
        const DrawingStart drawing;
        drew = mParts->drawFrame(true);
        if (!drew) continue;
        ++mParts->turns.drawn;
        mParts->turns.whole += std::ranges::any_of(mParts->renderer->redrawn(), [&](const Rect& part) {
            return part == Rect(0, 0, mParts->width, mParts->height);
        });
        // A slow computer, or a large window without a graphics card, gets hard edges rather than a stutter. The
        // time is the drawing's own, without the wait for the screen or the driver's preparation.
        if (mParts->renderer->smoothsEdges) {
            glFinish();
            mParts->renderer->noteFrameTime(std::chrono::duration<double>(Clock::now() - now - preparation).count());
            if (!mParts->renderer->smoothsEdges) DevicePrefs::setInt(kEdgesVerdict, false);
        }
        const bool presented = mParts->present();
        mParts->noteDrawing(drawing);
        if (!presented || speakers) continue;
        log::info("The first picture is on the screen.");
        if (!judged || !scaleJudged) judgeSmoothing();
        speakers.emplace();
    }
}

bool showMessage(const std::string& title, const std::string& message, const std::string& button) {
    // The window breaks no line by itself.
    constexpr std::size_t kWidest = 64;
    std::string broken;
    std::size_t lineStart = 0;
    for (const std::string& word : text::split(message, ' ')) {
        if (broken.size() > lineStart && broken.size() - lineStart + 1 + word.size() > kWidest) {
            broken += '\n';
            lineStart = broken.size();
        } else if (broken.size() > lineStart) {
            broken += ' ';
        }
        broken += word;
        if (const std::size_t end = broken.rfind('\n'); end != std::string::npos && end >= lineStart)
            lineStart = end + 1;
    }
    const SDL_MessageBoxButtonData close{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, button.c_str()};
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, title.c_str(), broken.c_str(), 1, &close, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) return true;
    log::warning("The window that says \"{}\" could not be shown: {}", title, SDL_GetError());
    return false;
}

} // namespace blorvy
