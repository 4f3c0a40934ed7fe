#include "playing.h"

#include "app/game.h"
#include "autoplay/frame/run.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/gui.h"
#include "engine/scene.h"
#include "process.h"
#include "profile/pux_main.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <thread>

#include <unistd.h>

namespace blorvy::bench {
namespace {

using Json = nlohmann::ordered_json;

/// `key` is "VmRSS" or "VmHWM".
double megabytes(std::string_view key) {
    return megabytesIn(files::read("/proc/self/status").value_or(""), key).value_or(0);
}

/// This process's proportional share of what it maps, as a memory figure that can be added up over processes.
double proportionalMegabytes() {
    return megabytesIn(files::read("/proc/self/smaps_rollup").value_or(""), "Pss").value_or(0);
}

/// The largest resident size of the process so far, in MB.
double residentPeak() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return used.ru_maxrss / 1024.0;
}

/// What the process holds as its resident size has just grown to its largest: where its pages lie and what its heap
/// holds, in MB, and when in the scene it came.
Json lookAtMemory(const std::string& when) {
    std::ifstream smaps("/proc/self/smaps");
    const Pages pages = pagesIn(smaps);
    const auto heap = mallinfo2();
    constexpr double kMegabyte = 1 << 20;
    return {{"resident", megabytes("VmRSS")},
            {"when", when},
            {"files", pages.files},
            {"driver_files", pages.driver},
            {"anonymous", pages.anonymous},
            {"heap_used", (heap.uordblks + heap.hblkhd) / kMegabyte},
            {"heap_free", heap.fordblks / kMegabyte},
            {"heap_mapped", heap.hblkhd / kMegabyte}};
}

double processorSeconds() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto seconds = [](timeval time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

double processorSecondsOfThisProcess() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

/// Where the processor time of the window's turns went: by scene, and by what the turn drew and how many steps it
/// made. A turn is counted from its first step to the first step of the next, so that its drawing and its wait are in
/// it, and is the scene's in which it started.
class TurnsWatch {
public:
    struct Share {
        double processor = 0, seconds = 0;
        long turns = 0, steps = 0, whole = 0, part = 0;
    };

    /// Once a step, from the step at which the play is read.
    void step(const Display::Turns& turns) {
        const double processor = processorSecondsOfThisProcess();
        const auto now = std::chrono::steady_clock::now();
        if (turns.turns != mStart.turns) {
            if (mOpen) close(turns, processor, now);
            mOpen = true;
            mStart = turns;
            mProcessor = processor;
            mWall = now;
            mScene = scene::name();
            mSteps = 0;
        }
        ++mSteps;
    }

    Json toJson() const {
        const auto shareJson = [](const Share& share) {
            return Json{{"processor", share.processor}, {"seconds", share.seconds}, {"turns", share.turns},
                        {"steps", share.steps},         {"whole", share.whole},     {"part", share.part}};
        };
        Json scenes = Json::object(), kinds = Json::object();
        for (const auto& [name, share] : mScenes) scenes[name] = shareJson(share);
        for (const auto& [name, share] : mKinds) kinds[name] = shareJson(share);
        return {{"scenes", scenes}, {"turns", kinds}};
    }

private:
    void close(const Display::Turns& turns, double processor, std::chrono::steady_clock::time_point now) {
        const long whole = turns.whole - mStart.whole, part = turns.drawn - mStart.drawn - whole;
        const std::string drawn = whole > 0 ? "the whole window" : part > 0 ? "a part" : "nothing";
        const std::string kind = drawn + (mSteps == 1 ? ", one step" : ", several steps");
        for (Share* share : {&mScenes[mScene], &mKinds[kind]}) {
            share->processor += processor - mProcessor;
            share->seconds += std::chrono::duration<double>(now - mWall).count();
            ++share->turns;
            share->steps += mSteps;
            share->whole += whole;
            share->part += part;
        }
    }

    bool mOpen = false;
    Display::Turns mStart;
    double mProcessor = 0;
    std::chrono::steady_clock::time_point mWall;
    std::string mScene;
    long mSteps = 0;
    std::map<std::string, Share> mScenes, mKinds;
};

double secondsToShow(Display& display) {
    const auto start = std::chrono::steady_clock::now();
    display.show();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// What each of the process's threads took of the processor, and waited for one while it could run, from the
/// scheduler's own counts; the threads named as the kernel knows them, those of the software driver as one.
class ThreadTimes {
public:
    struct Times {
        double running = 0, waiting = 0; ///< seconds
        long turns = 0;                  ///< times it was given a core
    };
    /// By the name of each kind of thread, since the last call.
    std::map<std::string, Times> since() {
        if (mLooks++ % 60 == 0) findThreads();
        std::map<std::string, Times> spent;
        for (auto& [tid, thread] : mThreads) {
            const Times now = read(tid);
            Times& kind = spent[thread.name];
            kind.running += now.running - thread.last.running;
            kind.waiting += now.waiting - thread.last.waiting;
            kind.turns += now.turns - thread.last.turns;
            thread.last = now;
        }
        return spent;
    }

private:
    struct Thread {
        std::string name;
        Times last;
    };
    static Times read(long tid) {
        std::ifstream file(fmt::format("/proc/self/task/{}/schedstat", tid));
        double running = 0, waiting = 0;
        long turns = 0;
        file >> running >> waiting >> turns;
        return {running / 1e9, waiting / 1e9, turns};
    }
    void findThreads() {
        std::error_code failed;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", failed)) {
            const long tid = std::stol(entry.path().filename().string());
            if (mThreads.contains(tid)) continue;
            std::string name = files::read(entry.path() / "comm").value_or("?");
            while (!name.empty() && (name.back() == '\n' || std::isdigit(static_cast<unsigned char>(name.back()))))
                name.pop_back();
            if (tid == gettid()) name = "main";
            mThreads[tid] = {name, read(tid)};
        }
    }
    std::map<long, Thread> mThreads;
    long mLooks = 0;
};

} // namespace

double percentile(const std::vector<double>& sorted, int share) {
    if (sorted.empty()) return 0;
    const size_t rank = (sorted.size() * share + 99) / 100; // the nearest rank: none is left out by rounding down
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::vector<std::string> playableScenes() {
    addAllScenes();
    auto names = scene::names();
    std::erase_if(names, [](const std::string& name) { return !autoplay::Plays::find(name); });
    return names;
}

Json measureScene(const std::string& name, bool smoothed, const std::string& framesTo) {
    if (!std::ranges::count(playableScenes(), name))
        throw std::runtime_error("There is no scene " + name + " to play.");
    // The first minute of play: every frame of it, as many as make a 99th percentile of some 36 frames.
    constexpr float kLongestSeconds = 60;
    constexpr long kStepsBetweenLooksAtMemory = 240;

    // Every frame, as the window's loop draws it: its step, the drawing of what changed and its handing to the window.
    // The frame in which the scene is built is its loading, apart; every other counts, those that load what has just
    // appeared among them.
    Display display(Display::Kind::Window);
    autoplay::Run run({.scene = name, .checks = false});
    display.holdEdges(smoothed); // in the run's own data folder, whatever the frames take
    display.judgeWorldScale();   // as the window does after its first picture, for those edges
    display.prepareDrawing();    // as the window does while its first screens show
    std::vector<double> frames;
    double load = 0;
    long triangles = 0;
    double proportional = 0;
    double processor = 0; // of all the threads, the driver's too, over the frames counted
    // Looked at after each step that has raised the peak by a megabyte, outside the frames' time.
    Json peak = lookAtMemory("before the scene");
    double peakLookedAt = peak["resident"];
    // Where asked, each frame with what happened in it, a line of JSON each, so that the slowest can be set beside the
    // others: the work of the simulated child before its step, the step, the drawing and handing over, what each kind
    // of thread took of the processor and waited for a core meanwhile, and what the frame drew.
    std::optional<std::ofstream> log;
    if (!framesTo.empty()) log.emplace(framesTo);
    ThreadTimes threads;
    if (log) threads.since();
    double endOfLast = wallSeconds();
    long sceneryDrawings = display.sceneryDrawings();
    run.afterStep = [&, visit = 0, used = processorSeconds()](double stepSeconds) mutable {
        const bool built = std::exchange(visit, scene::visit()) != scene::visit();
        const double stepped = wallSeconds();
        const double showSeconds = secondsToShow(display);
        const double seconds = stepSeconds + showSeconds;
        const double usedBefore = std::exchange(used, processorSeconds());
        if (log) {
            Json frame = {
                {"wall", 1000 * seconds},
                {"before", 1000 * (stepped - stepSeconds - endOfLast)},
                {"step", 1000 * stepSeconds},
                {"show", 1000 * showSeconds},
                {"processor", 1000 * (used - usedBefore)},
                {"scene", scene::name() == name ? (built ? "built" : "") : "other"},
                {"triangles", display.triangleCount()},
                {"items", gui::recordedItemCount()},
                {"share", display.worldScale()},
                {"scenery", display.sceneryDrawings() - std::exchange(sceneryDrawings, display.sceneryDrawings())}};
            double redrawn = 0;
            for (const Rect& part : display.redrawn()) redrawn += part.width * part.height;
            frame["redrawn"] = redrawn;
            frame["parts"] = display.redrawn().size();
            for (const auto& [kind, times] : threads.since())
                if (times.running + times.waiting > 0)
                    frame["threads"][kind] = {1000 * times.running, 1000 * times.waiting, times.turns};
            *log << frame.dump() << '\n';
        }
        if (const double highest = residentPeak(); highest > peakLookedAt + 1) {
            peakLookedAt = highest;
            const bool in = scene::name() == name;
            peak = lookAtMemory(!in     ? (frames.empty() ? "before the scene" : "as the next scene was built")
                                : built ? "as the scene was built"
                                        : fmt::format("at its frame {}", frames.size() + 1));
            used = processorSeconds();
            if (log) threads.since(); // not the next frame's
        }
        endOfLast = wallSeconds();
        if (scene::name() != name) return;
        if (built) {
            load = seconds;
            return;
        }
        processor += used - usedBefore;
        frames.push_back(1000 * seconds);
        triangles = std::max(triangles, display.triangleCount());
        if (frames.size() % kStepsBetweenLooksAtMemory == 1)
            proportional = std::max(proportional, proportionalMegabytes());
    };
    run.enterScene();
    run.playUntil([&] { return scene::name() != name; }, kLongestSeconds);
    if (frames.empty()) throw std::runtime_error("The scene " + name + " drew no frame.");
    const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
    std::ranges::sort(frames);
    return {{"frame", percentile(frames, 99)},
            {"mean", mean},
            {"processor", 1000 * processor / static_cast<double>(frames.size())},
            {"worst", frames.back()},
            {"frames", frames.size()},
            {"over", std::ranges::count_if(frames, [](double frame) { return frame > 1000.0 / 60; })},
            {"load", load},
            {"triangles", triangles},
            {"world_scale", display.worldScale()},
            {"memory", megabytes("VmHWM")},
            {"peak", peak},
            {"proportional", proportional}};
}

Json measureSteps(long count) {
    autoplay::Run run({.untilLesson = 70, .checks = false});
    long steps = 0;
    run.afterStep = [&](double) { ++steps; };
    run.playUntil([&] { return steps >= count; });
    return {{"steps", steps}};
}

Json measureStill(const std::string& name, bool smoothed) {
    constexpr float kSettle = 3, kMeasured = 10;
    Display display(Display::Kind::Window);
    autoplay::Run run({.scene = name, .checks = false});
    display.keepEdges(smoothed);
    if (!run.enterScene()) throw std::runtime_error("The scene " + name + " did not open.");
    // What it says and shows at its start, and then its first reminder, which a screen left alone gives a while later:
    // a screen that has stood still since is what is measured.
    run.watch(20);
    const auto spoken = [&] {
        return std::ranges::count_if(run.child().heard(),
                                     [](const autoplay::Heard& clip) { return !clip.words.empty(); });
    };
    const auto saidAtStart = spoken();
    const bool reminded = run.watchUntil([&] { return spoken() > saidAtStart && run.child().silence() > 1; }, 60);
    auto& clock = scene::create("bench clock").add<Component>();
    clock.node().keepAcrossScenes();
    double start = 0, used = 0;
    clock.afterRealTime(kSettle, [&] { start = processorSeconds(); });
    clock.afterRealTime(kSettle + kMeasured, [&] {
        used = processorSeconds() - start;
        engine::requestQuit();
    });
    display.run();
    if (scene::name() != name) throw std::runtime_error("The scene " + name + " did not stay open.");
    return {{"processor", 100 * used / kMeasured}, {"reminded", reminded}};
}

Json measurePlay(double seconds, double settle, pid_t display, pid_t sound) {
    using Clock = std::chrono::steady_clock;
    Display window(Display::Kind::Window);
    autoplay::Run run({.lesson = 10, .untilLesson = 70, .checks = false});
    // As the window does after its first picture at a family's first start, and keeps for every start after it.
    window.judgeSmoothing();
    struct Used {
        double game = 0, display = 0, sound = 0, process = 0, child = 0;
        std::map<std::string, double> threads;
    };
    const auto used = [&]() -> std::optional<Used> {
        const auto game = processorSecondsOfTree(getpid());
        const auto shown = processorSeconds(display), heard = processorSeconds(sound);
        if (!game || !shown || !heard) return std::nullopt;
        return Used{*game, *shown, *heard, processorSeconds(), run.childSeconds(), processorSecondsOfThreads(getpid())};
    };
    TurnsWatch turns;
    // Read from `settle` after the first step, as the comparison program is read from as long after its start.
    std::optional<Clock::time_point> start, from;
    std::optional<Used> atStart;
    long steps = 0;
    const auto since = [](Clock::time_point time) {
        return std::chrono::duration<double>(Clock::now() - time).count();
    };
    run.afterStep = [&](double) {
        if (!start) start = Clock::now();
        if (!from && since(*start) >= settle) {
            from = Clock::now();
            atStart = used();
        }
        if (!from) return;
        ++steps;
        turns.step(window.turns());
    };
    // The window's own loop makes the steps, sleeps between them, draws and sounds them, as in a family's play.
    const bool played = run.playAlong([&] { return from && since(*from) >= seconds; }, [&] { window.run(); });
    const auto atEnd = used();
    const double wall = from ? since(*from) : 0;
    const autoplay::Report report = run.report();
    const bool read = atStart && atEnd;
    std::vector<std::string> kinds; // the scenes played, each once, in the order in which they first came
    for (const std::string& scene : report.scenes)
        if (std::ranges::find(kinds, scene) == kinds.end()) kinds.push_back(scene);
    // Where the game's processor went: by thread, those that ended meanwhile together, and the processes that it
    // started; the simulated child's own part of the main thread, which a family's game does not spend.
    Json threads = Json::object();
    if (read) {
        double live = 0;
        for (const auto& [name, seconds] : atEnd->threads) {
            const double spent = seconds - (atStart->threads.contains(name) ? atStart->threads.at(name) : 0);
            threads[name] = spent;
            live += spent;
        }
        threads["(ended meanwhile)"] = atEnd->process - atStart->process - live;
    }
    Json breakdown = turns.toJson();
    breakdown["threads"] = threads;
    breakdown["started"] = read ? atEnd->game - atEnd->process - (atStart->game - atStart->process) : -1;
    breakdown["child"] = read ? atEnd->child - atStart->child : -1;
    return {{"processor", read ? atEnd->game - atStart->game : -1},
            {"display", read ? atEnd->display - atStart->display : -1},
            {"sound", read ? atEnd->sound - atStart->sound : -1},
            {"seconds", wall},
            {"game_seconds", steps / 60.0},
            {"smoothed", window.smoothsEdges()},
            {"world_scale", window.worldScale()},
            {"scenes", report.scenes.size()},
            {"kinds", kinds},
            {"lesson", report.lesson},
            {"stalled", !played || !report.stalls.empty()},
            {"faults", report.faults()},
            {"breakdown", breakdown}};
}

Json measureCourse() {
    autoplay::Run run({.untilLesson = 70, .checks = false});
    double stepping = 0;
    run.afterStep = [&](double seconds) { stepping += seconds; };
    run.playUntil([] { return PuxMain::GetLesson() >= 10; });
    const double settled = megabytes("VmRSS");
    run.play();
    const autoplay::Report report = run.report();
    return {{"finished", report.finished && report.faults().empty()},
            {"minutes", report.wallSeconds / 60},
            {"game_hours", report.steps / 216000.0},
            {"scenes", report.scenes.size()},
            {"step", 1000 * stepping / report.steps},
            {"memory", megabytes("VmHWM")},
            {"growth", megabytes("VmRSS") - settled}};
}

} // namespace blorvy::bench
