#include "beside.h"
#include "engine/files.h"
#include "engine/text.h"
#include "page.h"
#include "playing.h"
#include "process.h"
#include "screen.h"
#include "support/folders.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <set>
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

/// What this program measures when it is started again with those arguments.
Json measureApart(const std::string& arguments) {
    const Pipe pipe(popen((program("blorvy-bench") + " " + arguments).c_str(), "r"), pclose);
    const Json result = Json::parse(pipe.get(), nullptr, false);
    if (!result.is_object()) throw std::runtime_error("The measurement " + arguments + " failed.");
    return result;
}

class Table {
public:
    void add(const std::string& name, double value, double budget, const std::string& remark = "") {
        fmt::print("{:<62}{:>9.3f}{:>9}  {}{}\n", name, value, budget, value > budget ? "OVER  " : "", remark);
        std::fflush(stdout);
        rows.push_back({{"name", name}, {"value", value}, {"budget", budget}});
    }
    static void skip(const std::string& name, double budget, const std::string& why) {
        fmt::print("{:<62}{:>9}{:>9}  {}\n", name, "-", budget, why);
    }

    Json rows = Json::array();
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

/// The frame budget is that of a computer of 8 cores.
constexpr int kCoresOfAFrame = 8;

/// Keeps this process, and every thread that it starts from now on, to the first `wanted` of the cores it may use, and
/// has the software renderer start as many threads. Says how many it kept, which are fewer on a smaller computer.
int keepToCores(int wanted) {
    cpu_set_t allowed, kept;
    CPU_ZERO(&kept);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        throw std::runtime_error("Cannot tell which cores to use.");
    int count = 0;
    for (int core = 0; core < CPU_SETSIZE && count < wanted; ++core)
        if (CPU_ISSET(core, &allowed)) CPU_SET(core, &kept), ++count;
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
    const double ours = secondsToFirstPicture();
    table.add("start to first picture (s)", ours, 0.4);
    const std::string name = "start to first picture, to the comparison program's";
    if (!theirs.unmeasured.empty()) return Table::skip(name, 0.4, "not measured: " + theirs.unmeasured);
    table.add(name, ours / theirs.firstPicture, 0.4,
              fmt::format("the game {:.3f} s, the comparison program {:.3f} s, each the middle one of 5 first starts",
                          ours, theirs.firstPicture));
}

/// A still screen takes at most what the comparison program takes on its still menu.
void addStillScreens(Table& table, const Comparison& theirs) {
    const bool measured = theirs.unmeasured.empty();
    const double budget = measured ? std::round(theirs.stillMenu * 100) / 100 : 1;
    const std::string against =
        measured ? fmt::format("; budget: the comparison program's still menu, {:.2f} % of a core", theirs.stillMenu)
                 : "; " + standIn(theirs);
    table.add("processor, still sign-in screen (% of a core)", processorOnStillSignIn(), budget,
              "hard edges, from its 10th second to its 20th" + against);
    const Json board = measureApart("--measure-still ActivityBoard");
    table.add("processor, still activity board (% of a core)", board["processor"], budget,
              (board["reminded"] ? "hard edges, the 10 s from 4 s after its first reminder ended"
                                 : "hard edges, no reminder heard") +
                  against);
}

/// The peak memory of the game in the scenes of a run: its resident size, which is what its pages take counted once,
/// and its proportional share, which is what it takes beside what else runs.
struct Peak {
    double resident = 0, proportional = 0;
};

/// The game alone peaks at 0.63 of the comparison program's memory, and with a lesson page open it may take at most as
/// much as that program: so the game and its browser together may take 1/0.63 of the game's peak without a page (the
/// largest of its scenes and of the game just before the page opens). Both sides count each page of memory once, so
/// the figure does not move with what else runs; where the system does not tell where the pages are, both sides are
/// the proportional share instead.
void addPageMemory(Table& table, Peak scenes, const Comparison& theirs) {
    constexpr double kMostGrowth = 1 / 0.63;
    const Json page = measureApart("--measure-page");
    const bool once = page["with_page_once"] > 0;
    const double withPage = once ? page["with_page_once"] : page["with_page"];
    const double peak = once ? std::max(page["game_alone_once"].get<double>(), scenes.resident)
                             : std::max(page["game_alone"].get<double>(), scenes.proportional);
    const std::string standing = theirs.unmeasured.empty() ? "" : standIn(theirs) + "; ";
    table.add(
        once ? "memory with a lesson page, game and browser (MB)"
             : "memory with a lesson page, game and browser (MB, PSS)",
        withPage, std::round(peak * kMostGrowth),
        standing +
            fmt::format("{}{} processes; PSS: {:.0f} MB, the game's {:.0f} MB before the page and {:.0f} MB with it, "
                        "the browser's own {:.0f} MB",
                        once ? "each page once; " : "", page["processes"].get<int>(), page["with_page"].get<double>(),
                        page["game_alone"].get<double>(), page["game_with_page"].get<double>(),
                        page["browser_own"].get<double>()));
    table.add("memory with a lesson page, to the game's peak", withPage / peak, std::round(kMostGrowth * 100) / 100,
              standing +
                  fmt::format("the game's peak {:.0f} MB, before the page {:.0f} MB, the largest scene {:.0f} MB", peak,
                              once ? page["game_alone_once"].get<double>() : page["game_alone"].get<double>(),
                              once ? scenes.resident : scenes.proportional));
    // Its one process's peak resident size counts each of its pages once, as the game's figure does where it can.
    const std::string name = "memory with a lesson page, to the comparison program's peak";
    if (!theirs.unmeasured.empty()) return Table::skip(name, 1, "not measured: " + theirs.unmeasured);
    const double theirPeak = once ? theirs.peakResident : theirs.peakProportional;
    table.add(name, withPage / theirPeak, 1,
              fmt::format("its peak {:.0f} MB{}, with {}, the largest over its menu and {} of its activities{}",
                          theirPeak, once ? "" : " PSS", once ? theirs.residentPeakIn : theirs.proportionalPeakIn,
                          theirs.activitiesRead - 1,
                          theirs.activitiesEnded > 0
                              ? fmt::format(" ({} ended before they were read)", theirs.activitiesEnded)
                              : ""));
}

std::vector<std::string> scenesContaining(const std::string& only) {
    std::vector<std::string> scenes = playableScenes();
    std::erase_if(scenes, [&](const std::string& scene) { return !text::contains(scene, only); });
    if (scenes.empty())
        throw std::runtime_error(fmt::format("No scene that can be played has \"{}\" in its name.", only));
    return scenes;
}

/// Each scene with hard edges, where a frame must leave 30% of its time to spare, and with smoothed ones, which the
/// game keeps only where they fit; on 8 cores, or on all there are if fewer.
Peak addScenes(Table& table, const std::vector<std::string>& scenes) {
    Peak peak;
    for (const std::string& scene : scenes)
        for (const bool smoothed : {false, true}) {
            const Json measured = measureApart(fmt::format("--measure-scene {} --edges {}", shellWord(fs::path(scene)),
                                                           smoothed ? "smoothed" : "hard"));
            table.add(fmt::format("frame, {}, {} edges (ms)", scene, smoothed ? "smoothed" : "hard"), measured["frame"],
                      smoothed ? 16.7 : 11.7,
                      fmt::format("{}{} cores, {} triangles, {:.0f} MB",
                                  measured["cores"] < kCoresOfAFrame ? "only " : "", measured["cores"].get<int>(),
                                  measured["triangles"].get<long>(), measured["memory"].get<double>()));
            if (!smoothed) table.add("loading, " + scene + " (s)", measured["load"], 0.3);
            peak.resident = std::max(peak.resident, measured["memory"].get<double>());
            peak.proportional = std::max(peak.proportional, measured["proportional"].get<double>());
        }
    table.add("memory, the largest scene with drawing (MB)", peak.resident, 200);
    return peak;
}

void addCourse(Table& table) {
    const Json course = measureApart("--measure-course");
    if (!course["finished"]) throw std::runtime_error("The simulated child did not finish the course without a fault.");
    table.add("whole course, simulated (minutes)", course["minutes"], 20,
              fmt::format("{:.1f} hours of play, {} scenes", course["game_hours"].get<double>(),
                          course["scenes"].get<int>()));
    table.add("step without drawing (ms)", course["step"], 0.1);
    table.add("memory, whole course without drawing (MB)", course["memory"], 200,
              fmt::format("{:+.1f} MB from lesson 10 to the end", course["growth"].get<double>()));
}

void addContent(Table& table) {
    const std::string bake =
        fmt::format("{} --source {} --output {}", program("blorvy-bake"), shellWord(test::sourceFolder() / "content"),
                    shellWord(files::contentFolder()));
    secondsToRun(bake);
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
    const double build = inClone("first", "cmake --preset release && cmake --build build");
    table.add("cold build (minutes)", build, 8);
    const double bake = inClone("first", "cmake --build build --target content");
    table.add("cold bake (minutes)", bake, 5);
    table.add("./check, cold (minutes)", build + bake + inClone("first", "./check"), 35);
    table.add("./check in a second clone (minutes)", inClone("second", "./check"), 10);
}

struct Arguments {
    std::string json, scenes, measuredScene, stillScene, edges = "hard";
    bool quick = false, cold = false, measuresCourse = false, measuresPage = false;
};

void measure(const Arguments& arguments) {
    const auto scenes = scenesContaining(arguments.scenes);
    Comparison theirs = installAndMeasureComparison();
    Table table;
    fmt::print("{:<62}{:>9}{:>9}\n", "", "measured", "budget");
    addStart(table, theirs);
    addStillScreens(table, theirs);
    const Peak peak = addScenes(table, scenes);
    measureComparisonPeak(theirs);
    addPageMemory(table, peak, theirs);
    addContent(table);
    if (arguments.quick) {
        Table::skip("whole course, simulated (minutes)", 20, "not with --quick");
        Table::skip("step without drawing (ms)", 0.1, "not with --quick");
    } else {
        addCourse(table);
    }
    if (arguments.cold) {
        addColdStart(table);
    } else {
        for (const auto& [name, budget] :
             {std::pair("cold build", 8), {"cold bake", 5}, {"./check, cold", 35}, {"./check in a second clone", 10}})
            Table::skip(std::string(name) + " (minutes)", budget, "only with --cold");
    }
    if (!arguments.json.empty() && !files::write(fs::absolute(arguments.json), table.rows.dump(2)))
        throw std::runtime_error("Cannot write " + arguments.json);
}

} // namespace
} // namespace blorvy::bench

int main(int argc, char** argv) {
    using namespace blorvy::bench;
    Arguments arguments;
    CLI::App app("Measures the game against its budgets. Run it on an idle machine.");
    app.add_option("--json", arguments.json, "Also write the measurements here")->type_name("FILE");
    app.add_option("--scenes", arguments.scenes, "Only the scenes whose name contains this")->type_name("TEXT");
    app.add_flag("--quick", arguments.quick, "Leave out the run through the whole course");
    app.add_flag("--cold", arguments.cold, "Also build, bake and check fresh clones with empty caches");
    app.add_option("--measure-scene", arguments.measuredScene)->group("");
    app.add_flag("--measure-course", arguments.measuresCourse)->group("");
    app.add_option("--measure-still", arguments.stillScene)->group("");
    app.add_flag("--measure-page", arguments.measuresPage)->group("");
    app.add_option("--edges", arguments.edges)->check(CLI::IsMember({"hard", "smoothed"}))->group("");
    CLI11_PARSE(app, argc, argv);

    try {
        if (!std::getenv("DISPLAY")) { // the window and the lesson pages need one
            std::vector<const char*> command{"xvfb-run", "-a", "-s", "-screen 0 1280x1200x24"};
            command.insert(command.end(), argv, argv + argc + 1);
            execvp(command[0], const_cast<char**>(command.data()));
            throw std::runtime_error("There is no display, and no xvfb-run to make one.");
        }
        if (!arguments.measuredScene.empty()) {
            const int cores = keepToCores(kCoresOfAFrame); // before the driver starts its threads
            Json measured = measureScene(arguments.measuredScene, arguments.edges == "smoothed");
            measured["cores"] = cores;
            fmt::print("{}\n", measured.dump());
        } else if (!arguments.stillScene.empty())
            fmt::print("{}\n", measureStill(arguments.stillScene, arguments.edges == "smoothed").dump());
        else if (arguments.measuresPage)
            fmt::print("{}\n", measurePage().dump());
        else if (arguments.measuresCourse)
            fmt::print("{}\n", measureCourse().dump());
        else
            measure(arguments);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "blorvy-bench: {}\n", failure.what());
        return 1;
    }
}
