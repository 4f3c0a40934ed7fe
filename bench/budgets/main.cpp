#include "beside.h"
#include "engine/files.h"
#include "engine/text.h"
#include "machine.h"
#include "page.h"
#include "playing.h"
#include "process.h"
#include "screen.h"
#include "support/folders.h"
#include "support/processes/sound_server.h"
#include "taps.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <map>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace blorvy::bench {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;
using Pipe = std::unique_ptr<FILE, int (*)(FILE*)>;

std::string program(const char* name) {
    return shellWord(files::programFolder() / name);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double secondsToRun(const std::string& command) {
    const auto start = Clock::now();
    if (std::system(("(" + command + ") >/dev/null").c_str()) != 0) throw std::runtime_error("This failed: " + command);
    return secondsSince(start);
}

/// What this program measures when it is started again with those arguments, before `prefix` (as a tool that watches
/// it).
Json measureApart(const std::string& arguments, const std::string& prefix = "") {
    Pipe pipe(popen((prefix + program("blorvy-bench") + " " + arguments).c_str(), "r"), pclose);
    const Json result = Json::parse(pipe.get(), nullptr, false);
    const int status = pclose(pipe.release());
    if (!result.is_object() || status != 0) throw std::runtime_error("The measurement " + arguments + " failed.");
    return result;
}

/// The figures of a run, each with its budget, and how busy the computer was while it was taken. A figure over its
/// budget fails the run, whatever else it shows; one taken while others kept the computer busy says so beside it.
class Table {
public:
    explicit Table(std::map<std::string, double> planted) : planted(std::move(planted)) {}

    /// From here, the rows that follow are read beside what others take of the computer until then.
    void measuring() { watch.restart(); }

    void add(const std::string& name, double value, std::optional<double> budget, const std::string& remark = "") {
        std::string said = remark;
        if (const auto plant = planted.find(name); plant != planted.end()) {
            value = plant->second;
            said = "planted; " + said;
            planted.erase(plant);
        }
        const double others = watch.othersCores();
        const bool over = budget && value > *budget;
        overs += over;
        busy += others > kBusyCores;
        ++count;
        fmt::print("{:<70}{:>9.3f}{:>9}  {}{}; {}\n", name, value, budget ? fmt::format("{}", *budget) : "-",
                   over ? "OVER  " : "", describe(loadNow(), others), said);
        std::fflush(stdout);
        rows.push_back({{"name", name},
                        {"value", value},
                        {"budget", budget ? Json(*budget) : Json()},
                        {"over", over},
                        {"load", loadNow().one},
                        {"others_cores", others}});
    }
    static void skip(const std::string& name, std::optional<double> budget, const std::string& why) {
        fmt::print("{:<70}{:>9}{:>9}  {}\n", name, "-", budget ? fmt::format("{}", *budget) : "-", why);
    }

    /// Says how the run went; 0 only where no figure was over its budget and every planted figure was used.
    int verdict() const {
        for (const auto& [name, value] : planted) fmt::print("No figure is named \"{}\": nothing was planted.\n", name);
        fmt::print("{} of {} figures over their budgets; {} taken while others kept the computer busy (over {} "
                   "cores); {}\n",
                   overs, count, busy, kBusyCores, machine());
        return overs == 0 && planted.empty() ? 0 : 1;
    }

    static std::string machine() {
        const Load load = loadNow();
        return fmt::format("this computer has {} cores, load {:.2f} {:.2f} {:.2f}", coresOfComputer(), load.one,
                           load.five, load.fifteen);
    }

    Json rows = Json::array();

private:
    std::map<std::string, double> planted;
    Watch watch;
    int overs = 0, busy = 0, count = 0;
};

/// The middle one of five starts of the real program in a real window, until its window shows the first screen.
double secondsToFirstPicture() {
    const test::TemporaryFolder data;
    std::vector<double> times;
    while (times.size() < 5) {
        const double start = now();
        const auto command =
            fmt::format("echo $$; exec {} --data {} >/dev/null 2>&1", program("blorvy"), shellWord(data.path()));
        const Pipe pipe(popen(command.c_str(), "r"), pclose);
        char line[64] = {};
        const pid_t game = std::fgets(line, sizeof line, pipe.get()) ? std::atoi(line) : 0;
        const auto seconds = game > 0 ? secondsUntilWindowShowsAScene(game, start, 30) : std::nullopt;
        if (game > 0) kill(game, SIGKILL);
        if (!seconds) throw std::runtime_error("The game showed no picture.");
        times.push_back(*seconds);
    }
    std::ranges::sort(times);
    return times[2];
}

/// Of one core, in percent, over 10 s, by the real program on its first screen, once that has stood still for a while.
/// Its edges are hard, as the game keeps them once this computer has judged them so, whatever a first start would
/// judge now: one that judges at each start may draw them smoothed in one run and hard in the next.
double processorOnStillSignIn() {
    const test::TemporaryFolder data;
    if (!files::write(data.path() / "preferences.json", R"({"smoothededges": 0})"))
        throw std::runtime_error("Cannot keep the edges hard for the game.");
    const auto command =
        fmt::format("echo $$; exec {} --data {} >/dev/null 2>&1", program("blorvy"), shellWord(data.path()));
    const Pipe pipe(popen(command.c_str(), "r"), pclose);
    char line[64] = {};
    const pid_t game = std::fgets(line, sizeof line, pipe.get()) ? std::atoi(line) : 0;
    if (game <= 0) throw std::runtime_error("The game did not start.");
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const auto start = processorSeconds(game);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const auto end = processorSeconds(game);
    kill(game, SIGKILL);
    if (!start || !end) throw std::runtime_error("The game ended early.");
    return 100 * (*end - *start) / 10;
}

/// The busy time of each core so far, in clock ticks, from /proc/stat, by the core's number.
std::map<int, double> busyTicksOfCores() {
    std::map<int, double> busy;
    for (const std::string& line : text::lines(files::read("/proc/stat").value_or(""))) {
        if (!line.starts_with("cpu") || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3]))) continue;
        const auto fields = text::split(line, ' ');
        double ticks = 0;
        for (size_t i = 1; i < fields.size() && i <= 8; ++i)
            if (i != 4 && i != 5) ticks += std::atof(fields[i].c_str()); // not the idle and waiting times
        busy[std::atoi(line.c_str() + 3)] = ticks;
    }
    return busy;
}

/// Keeps this process, and every thread that it starts from now on, to `wanted` of the cores it may use, those that
/// others kept least busy over the last half second, and has the software renderer start as many threads. Says how
/// many it kept, which are fewer on a smaller computer.
int keepToCores(int wanted) {
    cpu_set_t allowed, kept;
    CPU_ZERO(&kept);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        throw std::runtime_error("Cannot tell which cores to use.");
    const auto before = busyTicksOfCores();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto after = busyTicksOfCores();
    std::vector<std::pair<double, int>> cores; // how busy, which
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &allowed))
            cores.emplace_back(after.contains(core) && before.contains(core) ? after.at(core) - before.at(core) : 0,
                               core);
    std::ranges::stable_sort(cores, {}, &std::pair<double, int>::first);
    int count = 0;
    for (const auto& [busy, core] : cores)
        if (count < wanted) CPU_SET(core, &kept), ++count;
    if (sched_setaffinity(0, sizeof kept, &kept) != 0) throw std::runtime_error("Cannot keep to a few cores.");
    setenv("LP_NUM_THREADS", std::to_string(count).c_str(), 1);
    return count;
}

/// Shown where the comparison program was not measured and a budget of the game's own stands in for its figure.
std::string standIn(const Comparison& theirs) {
    return "stand-in budget: " + theirs.unmeasured;
}

/// The game's first picture takes at most 0.4 s, and at most 0.4 of the comparison program's time.
void addStart(Table& table, const Comparison& theirs) {
    table.measuring();
    const double ours = secondsToFirstPicture();
    table.add("start to first picture (s)", ours, 0.4);
    const std::string name = "start to first picture, to the comparison program's";
    if (!theirs.unmeasured.empty()) return Table::skip(name, 0.4, "not measured: " + theirs.unmeasured);
    table.add(name, ours / theirs.firstPicture, 0.4,
              fmt::format("the game {:.3f} s, the comparison program {:.3f} s, each the middle one of 5 first starts "
                          "in a window of {}",
                          ours, theirs.firstPicture, theirs.screen));
}

/// A still screen takes at most what the comparison program takes on its still menu, at the same size.
void addStillScreens(Table& table, const Comparison& theirs) {
    const bool measured = theirs.unmeasured.empty();
    const double budget = measured ? std::round(theirs.stillMenu * 100) / 100 : 1;
    const std::string against =
        measured ? fmt::format("; budget: the comparison program's still menu full screen at {}, {:.2f} % of a core",
                               theirs.screen, theirs.stillMenu)
                 : "; " + standIn(theirs);
    table.measuring();
    table.add("processor, still sign-in screen (% of a core)", processorOnStillSignIn(), budget,
              "hard edges, 640x960, from its 10th second to its 20th" + against);
    table.measuring();
    const Json board = measureApart("--measure-still ActivityBoard");
    table.add("processor, still activity board (% of a core)", board["processor"], budget,
              (board["reminded"] ? "hard edges, 640x960, the 10 s from 4 s after its first reminder ended"
                                 : "hard edges, 640x960, no reminder heard") +
                  against);
}

/// The peak memory of the game in the scenes of a run: its resident size, which is what its pages take counted once,
/// and its proportional share, which is what it takes beside what else runs.
struct Peak {
    double resident = 0, proportional = 0;
};

/// With a lesson page open the game and its browser take no more than the comparison program does in its reading
/// activities, its like; its peak over all its activities is shown beside. Both sides count each page of memory once,
/// so the figure does not move with what else runs; where the system does not tell where the pages are, both sides
/// are the proportional share instead.
void addPageMemory(Table& table, Peak scenes, const Comparison& theirs) {
    table.measuring();
    const Json page = measureApart("--measure-page");
    const bool once = page["with_page_once"] > 0;
    const double withPage = once ? page["with_page_once"] : page["with_page"];
    const bool measured = theirs.unmeasured.empty();
    const double theirReading = once ? theirs.readingResident : theirs.readingProportional;
    const double theirPeak = once ? theirs.peakResident : theirs.peakProportional;
    table.add(
        once ? "memory with a lesson page, game and browser (MB)"
             : "memory with a lesson page, game and browser (MB, PSS)",
        withPage, measured ? std::optional(std::round(theirReading)) : std::nullopt,
        (measured ? "budget: the comparison program's reading activities; " : "no budget: " + standIn(theirs) + "; ") +
            fmt::format("{}{} processes; PSS: {:.0f} MB, the game's {:.0f} MB before the page and {:.0f} MB "
                        "with it, the browser's own {:.0f} MB; the game's largest scene {:.0f} MB",
                        once ? "each page once; " : "", page["processes"].get<int>(), page["with_page"].get<double>(),
                        page["game_alone"].get<double>(), page["game_with_page"].get<double>(),
                        page["browser_own"].get<double>(), once ? scenes.resident : scenes.proportional));
    // Its one process's peak resident size counts each of its pages once, as the game's figure does where it can.
    for (const bool reading : {true, false}) {
        const std::string name = reading ? "memory with a lesson page, to the comparison program's reading activities"
                                         : "memory with a lesson page, to the comparison program's peak";
        if (!measured) {
            Table::skip(name, 1, "not measured: " + theirs.unmeasured);
            continue;
        }
        const double theirs_ = reading ? theirReading : theirPeak;
        table.add(name, withPage / theirs_, 1,
                  reading
                      ? fmt::format("their peak {:.0f} MB{}, in {}, the largest of {} reading activities", theirReading,
                                    once ? "" : " PSS", once ? theirs.readingResidentIn : theirs.readingProportionalIn,
                                    theirs.readingRead)
                      : fmt::format("its peak {:.0f} MB{}, with {}, the largest over its menu and {} of its "
                                    "activities{}",
                                    theirPeak, once ? "" : " PSS",
                                    once ? theirs.residentPeakIn : theirs.proportionalPeakIn, theirs.activitiesRead - 1,
                                    theirs.activitiesEnded > 0
                                        ? fmt::format(" ({} ended before they were read)", theirs.activitiesEnded)
                                        : ""));
    }
}

std::vector<std::string> scenesContaining(const std::string& only) {
    std::vector<std::string> scenes = playableScenes();
    std::erase_if(scenes, [&](const std::string& scene) { return !text::contains(scene, only); });
    if (scenes.empty())
        throw std::runtime_error(fmt::format("No scene that can be played has \"{}\" in its name.", only));
    return scenes;
}

/// A frame takes at most a 60th of a second at the 99th percentile, with hard edges on any of the computers measured
/// and with smoothed ones from 4 cores on (the game keeps them only where its test set fits in the frame); on 8 cores,
/// hard edges leave 30 % of it to spare. No frame is more than one frame late, and a scene loads in 0.3 s.
std::optional<double> frameBudget(int cores, bool smoothed) {
    if (smoothed) return cores >= 4 ? std::optional(16.7) : std::nullopt;
    return cores >= 8 ? 11.7 : 16.7;
}

/// What the measured process held as it reached its peak: where its pages lay and what its heap held.
std::string heldAtPeak(const Json& peak) {
    return fmt::format("its peak reached {}, {:.0f} MB resident then: {:.0f} of files mapped (the graphics driver's "
                       "libraries {:.0f}), {:.0f} of its own; its heap {:.0f} in use ({:.0f} of it in blocks mapped "
                       "apart) and {:.0f} free",
                       peak["when"].get<std::string>(), peak["resident"].get<double>(), peak["files"].get<double>(),
                       peak["driver_files"].get<double>(), peak["anonymous"].get<double>(),
                       peak["heap_used"].get<double>(), peak["heap_mapped"].get<double>(),
                       peak["heap_free"].get<double>());
}

Peak addScenes(Table& table, const std::vector<std::string>& scenes, const std::vector<int>& cores) {
    Peak peak;
    std::string largest;
    for (const std::string& scene : scenes)
        for (const int wanted : cores)
            for (const bool smoothed : {false, true}) {
                table.measuring();
                const Json measured =
                    measureApart(fmt::format("--measure-scene {} --edges {} --keep-cores {}",
                                             shellWord(fs::path(scene)), smoothed ? "smoothed" : "hard", wanted));
                const int kept = measured["cores"].get<int>();
                const std::string what =
                    fmt::format("{}, {} edges, {} cores", scene, smoothed ? "smoothed" : "hard", kept);
                const std::string facts = fmt::format(
                    "{}{} frames, {} over a 60th of a second; {} triangles, the world at {:.0f}% of the pixels each "
                    "way; {:.0f} MB",
                    kept < wanted ? "fewer cores than asked; " : "", measured["frames"].get<long>(),
                    measured["over"].get<long>(), measured["triangles"].get<long>(),
                    100 * measured["world_scale"].get<double>(), measured["memory"].get<double>());
                table.add("frame, " + what + " (ms, 99th percentile)", measured["frame"], frameBudget(kept, smoothed),
                          facts);
                table.add("worst frame, " + what + " (ms)", measured["worst"],
                          frameBudget(kept, smoothed) ? std::optional(33.3) : std::nullopt);
                table.add("processor a frame, " + what + " (ms)", measured["processor"], std::nullopt,
                          fmt::format("the mean over all its threads, the driver's too, beside a mean frame of {:.1f} "
                                      "ms: it moves less than the frames with what else runs",
                                      measured["mean"].get<double>()));
                table.add("loading, " + what + " (s)", measured["load"], 0.3, "the frame that builds it");
                const std::string held = heldAtPeak(measured["peak"]);
                table.add("memory, " + what + " (MB)", measured["memory"], std::nullopt, held);
                if (measured["memory"].get<double>() > peak.resident) largest = what + ", " + held;
                peak.resident = std::max(peak.resident, measured["memory"].get<double>());
                peak.proportional = std::max(peak.proportional, measured["proportional"].get<double>());
            }
    table.add("memory, the largest scene with drawing (MB)", peak.resident, 200, largest);
    return peak;
}

void addCourse(Table& table) {
    table.measuring();
    const Json course = measureApart("--measure-course");
    if (!course["finished"]) throw std::runtime_error("The simulated child did not finish the course without a fault.");
    table.add("whole course, simulated (minutes)", course["minutes"], 20,
              fmt::format("{:.1f} hours of play, {} scenes", course["game_hours"].get<double>(),
                          course["scenes"].get<int>()));
    table.add("step without drawing (ms)", course["step"], 0.1);
    table.add("memory, whole course without drawing (MB)", course["memory"], 200,
              fmt::format("{:+.1f} MB from lesson 10 to the end", course["growth"].get<double>()));
}

/// The instructions that callgrind counts in the steps of the course's start: the difference between two runs, of
/// fewer and of more steps, so that what starting costs drops out. It does not move with what else runs.
void addInstructions(Table& table) {
    constexpr long kFewer = 1200, kMore = 12000;
    const std::string name = "instructions a step without drawing, callgrind (thousands)";
    if (std::system("valgrind --version >/dev/null 2>&1") != 0) installBenchPackages();
    if (std::system("valgrind --version >/dev/null 2>&1") != 0)
        return Table::skip(name, std::nullopt, "not measured: valgrind is not installed");
    table.measuring();
    const test::TemporaryFolder folder;
    const auto instructions = [&](long steps) {
        const fs::path out = folder.path() / fmt::format("callgrind.{}", steps);
        measureApart(fmt::format("--measure-steps {}", steps),
                     fmt::format("valgrind --tool=callgrind --callgrind-out-file={} ", shellWord(out)));
        for (const std::string& line : text::lines(files::read(out).value_or("")))
            if (line.starts_with("summary:") || line.starts_with("totals:"))
                return std::atof(line.c_str() + line.find(':') + 1);
        throw std::runtime_error("callgrind counted nothing.");
    };
    const double fewer = instructions(kFewer), more = instructions(kMore);
    table.add(name, (more - fewer) / (kMore - kFewer) / 1000, std::nullopt,
              fmt::format("steps {} to {} of a new learner's course, the same in every run", kFewer, kMore));
}

void addContent(Table& table) {
    const std::string bake =
        fmt::format("{} --source {} --output {}", program("blorvy-bake"), shellWord(test::sourceFolder() / "content"),
                    shellWord(files::contentFolder()));
    secondsToRun(bake);
    table.measuring();
    table.add("bake with nothing changed (s)", secondsToRun(bake), 2);
    // A clip that has several names is one file with several links. A small file takes a whole block of the disk.
    std::set<ino_t> counted;
    double bytes = 0, bytesOnDisk = 0, bytesIfCopied = 0;
    for (const auto& file : fs::recursive_directory_iterator(files::contentFolder())) {
        struct stat facts {};
        if (!file.is_regular_file() || stat(file.path().c_str(), &facts) != 0) continue;
        bytesIfCopied += facts.st_size;
        if (!counted.insert(facts.st_ino).second) continue;
        bytes += facts.st_size;
        bytesOnDisk += facts.st_blocks * 512.0;
    }
    table.add("baked content on the disk (MiB)", bytesOnDisk / (1 << 20), 300,
              fmt::format("{:.0f} MiB in the files, {:.0f} MiB with each link copied", bytes / (1 << 20),
                          bytesIfCopied / (1 << 20)));
}

/// In two fresh clones that share empty caches.
void addColdStart(Table& table) {
    const test::TemporaryFolder folder;
    const auto inClone = [&](const char* clone, const std::string& command) {
        const fs::path top = folder.path() / clone;
        if (!fs::exists(top))
            secondsToRun(fmt::format("git clone -q {} {}", shellWord(test::sourceFolder()), shellWord(top)));
        return secondsToRun(fmt::format("cd {} && export CCACHE_DIR={} XDG_CACHE_HOME={} && {}", shellWord(top),
                                        shellWord(folder.path() / "ccache"), shellWord(folder.path() / "cache"),
                                        command)) /
               60;
    };
    table.measuring();
    const double build = inClone("first", "cmake --preset release && cmake --build build");
    table.add("cold build (minutes)", build, 8);
    const double bake = inClone("first", "cmake --build build --target content");
    table.add("cold bake (minutes)", bake, 5);
    table.add("./check, cold (minutes)", build + bake + inClone("first", "./check"), 35);
    table.measuring();
    table.add("./check in a second clone (minutes)", inClone("second", "./check"), 10);
}

/// The cores of a small family laptop, on which the game and its own server answer a tap.
constexpr int kTapCores = 2;

/// What a parent waits for after a tap, in a real window, on a small laptop: at most half a second.
void addTaps(Table& table) {
    if (std::system("xdotool version >/dev/null 2>&1") != 0) installBenchPackages();
    table.measuring();
    const Json taps = measureApart("--measure-taps");
    const std::string cores = fmt::format("on {} cores", taps["cores"].get<int>());
    table.add("from Log in's tap to the learner choice (s)", taps["log_in"], 0.5,
              "until the window shows it, " + cores + "; the password checked by the game's own server");
    table.add("from Start's tap on the learner choice to the next screen (s)", taps["start"], 0.5,
              "until the window shows it, " + cores);
    table.add("from closing the window to the end of the game (s)", taps["close"], 0.5,
              "closed as a window manager does, on the first scene, " + cores);
}

/// The minutes of play in which the game's processor time is set beside the comparison program's.
constexpr double kPlayMinutes = 20;

/// Where the game's processor went in the measured play, after its figures: by thread and process, by scene and by
/// what the window's turns drew.
void printBreakdown(const Json& played) {
    const Json& breakdown = played["breakdown"];
    const double wall = played["seconds"];
    std::vector<std::pair<double, std::string>> threads;
    for (const auto& [name, seconds] : breakdown["threads"].items()) threads.emplace_back(seconds.get<double>(), name);
    std::ranges::sort(threads, std::greater());
    std::string threadsSaid;
    for (const auto& [seconds, name] : threads)
        threadsSaid += fmt::format("{}{} {:.1f}", threadsSaid.empty() ? "" : ", ", name, seconds);
    fmt::print("Where the game's processor went, in seconds over {:.0f} s:\n  by thread: {}; the processes that it "
               "started {:.1f}; the simulated child's own work on the main thread {:.1f}\n",
               wall, threadsSaid, breakdown["started"].get<double>(), breakdown["child"].get<double>());
    const auto shares = [](const Json& shares) {
        std::vector<std::pair<double, std::string>> lines;
        for (const auto& [name, share] : shares.items())
            lines.emplace_back(
                share["processor"].get<double>(),
                fmt::format("{:.1f} over {:.0f} s ({:.1f} % of a core), {} turns of {} steps, {} "
                            "drawing the whole window and {} a part: {}",
                            share["processor"].get<double>(), share["seconds"].get<double>(),
                            100 * share["processor"].get<double>() / std::max(share["seconds"].get<double>(), 1e-9),
                            share["turns"].get<long>(), share["steps"].get<long>(), share["whole"].get<long>(),
                            share["part"].get<long>(), name));
        std::ranges::sort(lines, std::greater());
        for (const auto& [processor, line] : lines) fmt::print("    {}\n", line);
    };
    fmt::print("  by scene (all of the process's threads):\n");
    shares(breakdown["scenes"]);
    fmt::print("  by what a turn of the window's loop drew, and whether it made one step or several:\n");
    shares(breakdown["turns"]);
    std::fflush(stdout);
}

/// In 20 minutes of play the game takes no more processor time than the comparison program takes over the same
/// minutes in its reading activities. Both are played at once, each by a child through real input at a child's pace, on
/// a 640 x 960 screen and with a sound server of its own, whose processor time counts with it, so that both share one
/// computer's load and do all that a family's computer does for them but show and sound it.
void addPlay(Table& table, double seconds) {
    table.measuring();
    ComparisonPlay theirs;
    std::thread comparison([&] { theirs = measureComparisonPlay(seconds); });
    Json ours;
    try {
        const Screen screen("640x960");
        const test::SoundServer sound;
        // The game is read from as long after its start as the comparison program, until the comparison's end.
        ours = measureApart(
            fmt::format("--measure-play {} --servers {},{}", seconds - kSettleSeconds, screen.pid, sound.pid),
            fmt::format("DISPLAY={} PULSE_SERVER={} ", screen.name, shellWord(sound.name)));
    } catch (...) {
        comparison.join();
        throw;
    }
    comparison.join();
    if (ours["stalled"]) throw std::runtime_error("The simulated child stalled in the measured play.");
    if (ours["processor"].get<double>() < 0) throw std::runtime_error("The game's processor time could not be read.");
    const double game = ours["processor"], shown = ours["display"], heard = ours["sound"];
    const double total = game + shown + heard, wall = ours["seconds"];
    const std::string played = fmt::format(
        "the game {:.1f} s with its account server in its process, its screen's server {:.1f} s, its sound server "
        "{:.1f} s, over {:.0f} s in a 640x960 window whose own loop made {:.0f} s of play with {} edges and the world "
        "at {:.2f} of its pixels, the simulated child through {} scenes from lesson 10 to lesson {} ({})",
        game, shown, heard, wall, ours["game_seconds"].get<double>(), ours["smoothed"] ? "smoothed" : "hard",
        ours["world_scale"].get<double>(), ours["scenes"].get<int>(), ours["lesson"].get<int>(),
        text::join(ours["kinds"].get<std::vector<std::string>>(), ", "));
    const std::string minutes = fmt::format("{:g} minutes", seconds / 60);
    // The figure is there to be set beside the comparison program's: without that, the run cannot pass.
    if (!theirs.unmeasured.empty()) {
        table.add("processor, " + minutes + " of play (s)", total, std::nullopt,
                  "no budget, the comparison program not measured: " + theirs.unmeasured + "; " + played);
        printBreakdown(ours);
        throw std::runtime_error("The comparison program could not be played, so the game's processor time in play "
                                 "has nothing to be judged by: " +
                                 theirs.unmeasured);
    }
    const double theirTotal = theirs.processor + theirs.display + theirs.sound;
    const double theirShare = 100 * theirTotal / theirs.seconds;
    const std::string against = fmt::format(
        "budget: the comparison program at the same time, {:.1f} s over {:.0f} s ({:.2f} % of a core): itself {:.1f} "
        "s, "
        "its screen's server {:.1f} s, its sound server {:.1f} s, a child playing its reading activities through {} "
        "clicks, drags and keys on a 640x960 screen: {}; {}",
        theirTotal, theirs.seconds, theirShare, theirs.processor, theirs.display, theirs.sound, theirs.actions,
        theirs.activities, played);
    table.add("processor, " + minutes + " of play (s)", total, std::round(theirShare * wall) / 100, against);
    table.add("processor, " + minutes + " of play (% of a core)", 100 * total / wall,
              std::round(theirShare * 100) / 100);
    printBreakdown(ours);
}

/// The parts of a run, in the order in which they are measured. Those after `kUsualParts` are measured only when
/// asked for by name.
const std::vector<std::string> kUsualParts = {"start", "still",   "taps",   "scenes",
                                              "page",  "content", "course", "instructions"};
const std::vector<std::string> kParts = [] {
    auto parts = kUsualParts;
    parts.push_back("play");
    return parts;
}();

struct Arguments {
    std::string json, scenes, measuredScene, stillScene, edges = "hard", framesTo;
    std::vector<std::string> parts = kUsualParts, plants;
    std::vector<int> cores = {2, 4, 8};
    int keptCores = 8;
    long steps = 0;
    double playSeconds = 0, playedSeconds = kPlayMinutes * 60;
    std::vector<int> servers; ///< of the screen and the sound of a measured play
    bool quick = false, cold = false, measuresCourse = false, measuresPage = false, measuresTaps = false;
};

/// "NAME=VALUE", each a figure that takes the place of the measured one, to see what the bench makes of it.
std::map<std::string, double> plantsOf(const std::vector<std::string>& plants) {
    std::map<std::string, double> planted;
    for (const std::string& plant : plants) {
        const size_t equals = plant.rfind('=');
        char* end = nullptr;
        const double value = equals == plant.npos ? 0 : std::strtod(plant.c_str() + equals + 1, &end);
        if (equals == plant.npos || equals == 0 || end == plant.c_str() + equals + 1 || *end != '\0')
            throw std::runtime_error("A planted figure is NAME=VALUE, not " + plant);
        planted[plant.substr(0, equals)] = value;
    }
    return planted;
}

int measure(const Arguments& arguments) {
    const auto has = [&](const char* part) { return std::ranges::count(arguments.parts, part) > 0; };
    const auto scenes = has("scenes") ? scenesContaining(arguments.scenes) : std::vector<std::string>();
    Table table(plantsOf(arguments.plants));
    fmt::print("At the start {}.\n", Table::machine());
    Comparison theirs;
    if (has("start") || has("still") || has("page")) theirs = installAndMeasureComparison();
    fmt::print("{:<70}{:>9}{:>9}\n", "", "measured", "budget");
    if (has("start")) addStart(table, theirs);
    if (has("still")) addStillScreens(table, theirs);
    if (has("taps")) addTaps(table);
    const Peak peak = has("scenes") ? addScenes(table, scenes, arguments.cores) : Peak{};
    if (has("page")) {
        measureComparisonPeak(theirs);
        addPageMemory(table, peak, theirs);
    }
    if (has("content")) addContent(table);
    if (has("course") && arguments.quick) {
        Table::skip("whole course, simulated (minutes)", 20, "not with --quick");
        Table::skip("step without drawing (ms)", 0.1, "not with --quick");
    } else if (has("course")) {
        addCourse(table);
    }
    if (has("instructions")) addInstructions(table);
    if (has("play")) addPlay(table, arguments.playedSeconds);
    if (arguments.cold) {
        addColdStart(table);
    } else {
        for (const auto& [name, budget] :
             {std::pair("cold build", 8), {"cold bake", 5}, {"./check, cold", 35}, {"./check in a second clone", 10}})
            Table::skip(std::string(name) + " (minutes)", budget, "only with --cold");
    }
    if (!arguments.json.empty() && !files::write(fs::absolute(arguments.json), table.rows.dump(2)))
        throw std::runtime_error("Cannot write " + arguments.json);
    return table.verdict();
}

} // namespace
} // namespace blorvy::bench

int main(int argc, char** argv) {
    using namespace blorvy::bench;
    Arguments arguments;
    CLI::App app("Measures the game against its budgets, and fails where a figure is over its budget. It says how busy "
                 "the computer was beside each figure: run it on an idle one.");
    app.add_option("--json", arguments.json, "Also write the measurements here")->type_name("FILE");
    app.add_option("--scenes", arguments.scenes, "Only the scenes whose name contains this")->type_name("TEXT");
    app.add_option("--cores", arguments.cores, "The numbers of cores to draw the scenes on")
        ->check(CLI::Range(1, 64))
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--only", arguments.parts, "Only these parts of the run; \"play\", 20 minutes long, only so")
        ->check(CLI::IsMember(kParts))
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--plant", arguments.plants, "Take VALUE in place of the figure NAME, to see the bench judge it")
        ->type_name("NAME=VALUE");
    app.add_flag("--quick", arguments.quick, "Leave out the run through the whole course");
    app.add_flag("--cold", arguments.cold, "Also build, bake and check fresh clones with empty caches");
    app.add_option("--measure-scene", arguments.measuredScene)->group("");
    app.add_option("--keep-cores", arguments.keptCores)->group("");
    app.add_option("--frames-to", arguments.framesTo)->group("");
    app.add_flag("--measure-course", arguments.measuresCourse)->group("");
    app.add_option("--measure-steps", arguments.steps)->group("");
    app.add_option("--measure-still", arguments.stillScene)->group("");
    app.add_flag("--measure-page", arguments.measuresPage)->group("");
    app.add_option("--measure-play", arguments.playSeconds)->group("");
    app.add_option("--servers", arguments.servers)->delimiter(',')->expected(2)->group("");
    app.add_option("--play-seconds", arguments.playedSeconds)->check(CLI::PositiveNumber)->group("");
    app.add_flag("--measure-taps", arguments.measuresTaps)->group("");
    app.add_option("--edges", arguments.edges)->check(CLI::IsMember({"hard", "smoothed"}))->group("");
    CLI11_PARSE(app, argc, argv);

    try {
        // The window and the lesson pages need a display: where there is none, one of its own, which its measures
        // started apart share.
        std::optional<Screen> screen;
        if (!std::getenv("DISPLAY")) setenv("DISPLAY", screen.emplace("1280x1200").name.c_str(), 1);
        if (!arguments.measuredScene.empty()) {
            const int cores = keepToCores(arguments.keptCores); // before the driver starts its threads
            Json measured = measureScene(arguments.measuredScene, arguments.edges == "smoothed", arguments.framesTo);
            measured["cores"] = cores;
            fmt::print("{}\n", measured.dump());
        } else if (!arguments.stillScene.empty())
            fmt::print("{}\n", measureStill(arguments.stillScene, arguments.edges == "smoothed").dump());
        else if (arguments.measuresTaps) {
            const int cores = keepToCores(kTapCores); // the game and its server with it
            Json taps = measureTaps();
            taps["cores"] = cores;
            fmt::print("{}\n", taps.dump());
        } else if (arguments.measuresPage)
            fmt::print("{}\n", measurePage().dump());
        else if (arguments.playSeconds > 0 && arguments.servers.size() == 2)
            fmt::print(
                "{}\n",
                measurePlay(arguments.playSeconds, kSettleSeconds, arguments.servers[0], arguments.servers[1]).dump());
        else if (arguments.measuresCourse)
            fmt::print("{}\n", measureCourse().dump());
        else if (arguments.steps > 0)
            fmt::print("{}\n", measureSteps(arguments.steps).dump());
        else
            return measure(arguments);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "blorvy-bench: {}\n", failure.what());
        return 1;
    }
}
