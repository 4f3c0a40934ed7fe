#include "beside.h"

#include "engine/files.h"
#include "engine/text.h"
#include "process.h"
#include "reading_child.h"
#include "screen.h"
#include "support/folders.h"
#include "support/processes/sound_server.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace blorvy::bench {
namespace {

namespace fs = std::filesystem;

/// Where its package puts it.
constexpr const char* kComparisonProgram = "/usr/games/gcompris-qt";
/// Its activities that teach reading, as the game does: the game's like, beside its peak over all of them.
constexpr std::string_view kReadingActivities[] = {"readingh", "wordsgame", "imagename", "click_on_letter",
                                                   "letter-in-word"};

/// A screen of its own as large as the game's window, which it fills as it starts full screen: the same pixels to draw.
constexpr const char* kScreenSize = "640x960";

Screen& screen() {
    static Screen own(kScreenSize);
    return own;
}

/// The comparison program started with all that it keeps in `data`, killed when this goes.
/// Its own choices are left as they are: a renderer chosen on its command line would be kept for later starts.
class Started {
public:
    /// On `display`, or else on the screen of its own; through the sound server `sound`, where one is named.
    Started(const fs::path& data, const std::vector<std::string>& arguments, const std::string& display = "",
            const std::string& sound = "") {
        const std::pair<std::string_view, fs::path> folders[] = {
            {"HOME=", data},
            {"XDG_CONFIG_HOME=", data / "config"},
            {"XDG_DATA_HOME=", data / "data"},
            {"XDG_CACHE_HOME=", data / "cache"},
            {"DISPLAY=", display.empty() ? screen().name : display},
            {"PULSE_SERVER=", sound}};
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable)
            if (std::ranges::none_of(
                    folders, [&](const auto& folder) { return std::string_view(*variable).starts_with(folder.first); }))
                environment.emplace_back(*variable);
        for (const auto& [name, folder] : folders)
            if (!folder.empty()) environment.push_back(std::string(name) + folder.string());
        std::vector<std::string> command{kComparisonProgram};
        command.insert(command.end(), arguments.begin(), arguments.end());

        started = now();
        const std::optional<pid_t> process = startQuietly(std::move(command), std::move(environment), false);
        if (!process) throw std::runtime_error("the comparison program did not start");
        pid = *process;
    }
    Started(const Started&) = delete;
    ~Started() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    /// A field of /proc/PID/status in kB, as MB. Absent once the process has ended.
    std::optional<double> megabytes(std::string_view key) const {
        return megabytesIn(files::read(fmt::format("/proc/{}/status", pid)).value_or(""), key);
    }
    /// Its proportional share of all that it maps, in MB.
    std::optional<double> proportional() const {
        return megabytesIn(files::read(fmt::format("/proc/{}/smaps_rollup", pid)).value_or(""), "Pss");
    }

    pid_t pid = 0;
    double started = 0; ///< on the clock of `now()`
};

void wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

/// Starts it in `data` and waits until its window shows a scene; says how long that took.
double untilFirstPicture(const fs::path& data) {
    const Started program(data, {});
    const auto seconds = secondsUntilWindowShowsAScene(program.pid, program.started, 30, screen().name.c_str());
    if (!seconds) throw std::runtime_error("the comparison program showed no picture within 30 s");
    return *seconds;
}

/// The middle one of five first starts, each with a fresh folder, its welcome and all.
double firstPicture() {
    std::vector<double> times;
    while (times.size() < 5) times.push_back(untilFirstPicture(test::TemporaryFolder().path()));
    std::ranges::sort(times);
    return times[2];
}

/// Once it has started in a folder, later starts open straight on its menu.
void startOnce(const fs::path& data) {
    const Started program(data, {});
    if (!secondsUntilWindowShowsAScene(program.pid, program.started, 30, screen().name.c_str()))
        throw std::runtime_error("the comparison program showed no picture within 30 s");
    // It counts its starts in its settings, a second or so after it has started.
    const auto counted = [&] {
        std::error_code ignored;
        for (const auto& file : fs::recursive_directory_iterator(data / "config", ignored))
            if (file.is_regular_file() && text::contains(files::read(file.path()).value_or(""), "exeCount="))
                return true;
        return false;
    };
    for (int tries = 0; tries < 100 && !counted(); ++tries) wait(0.1);
}

std::runtime_error endedEarly() {
    return std::runtime_error("the comparison program ended while it was measured");
}

/// Its activities, as it lists them itself.
std::vector<std::string> activities(const fs::path& data) {
    const std::string command = fmt::format(
        "HOME={0} XDG_CONFIG_HOME={0}/config XDG_DATA_HOME={0}/data XDG_CACHE_HOME={0}/cache DISPLAY={2} {1} -l "
        "2>/dev/null",
        shellWord(data), kComparisonProgram, screen().name);
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string listed;
    char buffer[4096];
    for (size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) listed.append(buffer, got);
    std::vector<std::string> names;
    for (std::string& line : text::lines(listed))
        if (line.find(' ') == line.npos) names.push_back(std::move(line));
    return names;
}

/// Keeps what the process has taken at most, where that is more than the most so far; counts it as read, or as ended
/// where it has gone.
void keepPeak(Comparison& result, const Started& program, const std::string& where) {
    const auto resident = program.megabytes("VmHWM"), proportional = program.proportional();
    if (!resident || !proportional) {
        ++result.activitiesEnded;
        return;
    }
    ++result.activitiesRead;
    if (*resident > result.peakResident) result.peakResident = *resident, result.residentPeakIn = where;
    if (*proportional > result.peakProportional)
        result.peakProportional = *proportional, result.proportionalPeakIn = where;
    if (std::ranges::find(kReadingActivities, where) == std::end(kReadingActivities)) return;
    ++result.readingRead;
    if (*resident > result.readingResident) result.readingResident = *resident, result.readingResidentIn = where;
    if (*proportional > result.readingProportional)
        result.readingProportional = *proportional, result.readingProportionalIn = where;
}

void measureStartAndMenu(Comparison& result) {
    result.firstPicture = firstPicture();
    const test::TemporaryFolder data;
    startOnce(data.path());
    const Started menu(data.path(), {});
    wait(10);
    const auto before = processorSeconds(menu.pid);
    wait(10);
    const auto after = processorSeconds(menu.pid);
    if (!before || !after) throw endedEarly();
    result.stillMenu = 100 * (*after - *before) / 10;
    keepPeak(result, menu, "its menu");
    if (result.activitiesRead == 0) throw endedEarly();
}

/// Its peak is that of the heaviest of all its activities, as it lists them, each started on its own, a few at a time,
/// each in a copy of a folder where it has started once. An activity reaches its peak within a few seconds of its
/// start: it is read once it has stood for 5 s.
void measureActivities(Comparison& result) {
    const test::TemporaryFolder data;
    startOnce(data.path());
    const std::vector<std::string> names = activities(data.path());
    if (names.empty()) throw std::runtime_error("the comparison program listed no activities");
    constexpr size_t kTogether = 8;
    constexpr int kAtLeast = 10, kStood = 5, kAtMost = 15;
    for (size_t first = 0; first < names.size(); first += kTogether) {
        const size_t count = std::min(kTogether, names.size() - first);
        std::vector<std::unique_ptr<test::TemporaryFolder>> folders;
        std::vector<std::unique_ptr<Started>> programs;
        for (size_t i = 0; i < count; ++i) {
            folders.push_back(std::make_unique<test::TemporaryFolder>());
            fs::copy(data.path(), folders.back()->path(),
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
            programs.push_back(std::make_unique<Started>(folders.back()->path(),
                                                         std::vector<std::string>{"--launch", names[first + i]}));
        }
        std::vector<double> highest(count, 0);
        std::vector<int> since(count, 0);
        for (int second = 1; second <= kAtMost; ++second) {
            wait(programs.front()->started + second - now());
            bool stood = second > kAtLeast;
            for (size_t i = 0; i < count; ++i) {
                const auto resident = programs[i]->megabytes("VmHWM");
                if (!resident) continue; // it ended: it is not read
                since[i] = *resident > highest[i] ? 0 : since[i] + 1;
                highest[i] = std::max(highest[i], *resident);
                stood = stood && since[i] >= kStood;
            }
            if (stood) break;
        }
        for (size_t i = 0; i < count; ++i) keepPeak(result, *programs[i], names[first + i]);
    }
}

} // namespace

ComparisonPlay measureComparisonPlay(double seconds) {
    ComparisonPlay result;
    if (access(kComparisonProgram, X_OK) != 0 && !installBenchPackages()) {
        result.unmeasured = "the comparison program is not installed, and could not be installed here";
        return result;
    }
    if (access(kComparisonProgram, X_OK) != 0) return {.unmeasured = "the comparison program is not installed"};
    try {
        const double end = now() + seconds;
        const Screen own(kScreenSize);
        const test::SoundServer sound;
        const test::TemporaryFolder data;
        startOnce(data.path());
        const auto count = static_cast<double>(std::size(kReadingActivities));
        for (size_t i = 0; i < std::size(kReadingActivities); ++i) {
            const double slotEnd = i + 1 == std::size(kReadingActivities) ? end : now() + (end - now()) / (count - i);
            const test::TemporaryFolder folder;
            fs::copy(data.path(), folder.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
            const std::string name(kReadingActivities[i]);
            const Started program(folder.path(), {"--launch", name}, own.name, sound.name);
            ReadingChild child(own.name, name, static_cast<unsigned>(i + 1));
            wait(program.started + kSettleSeconds - now());
            const auto used = [&]() -> std::optional<ComparisonPlay> {
                const auto tree = processorSecondsOfTree(program.pid);
                const auto display = processorSeconds(own.pid), speakers = processorSeconds(sound.pid);
                if (!tree || !display || !speakers) return std::nullopt;
                return ComparisonPlay{.processor = *tree, .display = *display, .sound = *speakers};
            };
            const auto before = used();
            const double from = now();
            while (now() < slotEnd) wait(std::min(child.turn(), slotEnd - now()));
            const auto after = used();
            if (!before || !after) throw endedEarly();
            result.processor += after->processor - before->processor;
            result.display += after->display - before->display;
            result.sound += after->sound - before->sound;
            result.seconds += now() - from;
            result.actions += child.actions();
            result.activities += fmt::format("{}{} ({})", result.activities.empty() ? "" : "; ", name, child.done());
        }
    } catch (const std::exception& failure) {
        return {.unmeasured = failure.what()};
    }
    return result;
}

bool installBenchPackages() {
    const fs::path tools = test::sourceFolder() / "tools";
    const std::string install =
        fmt::format("{} {} >&2", shellWord(tools / "install-packages"), shellWord(tools / "packages-bench.txt"));
    return std::system(install.c_str()) == 0;
}

Comparison installAndMeasureComparison() {
    const bool installed = installBenchPackages();
    Comparison result;
    if (access(kComparisonProgram, X_OK) != 0) {
        result.unmeasured = installed ? "the comparison program is not installed"
                                      : "the comparison program is not installed, and could not be installed here";
        return result;
    }
    try {
        result.screen = kScreenSize;
        measureStartAndMenu(result);
    } catch (const std::exception& failure) {
        result = {.unmeasured = failure.what()};
    }
    return result;
}

void measureComparisonPeak(Comparison& theirs) {
    if (!theirs.unmeasured.empty()) return;
    try {
        measureActivities(theirs);
        if (theirs.readingRead == 0) throw std::runtime_error("none of its reading activities could be read");
    } catch (const std::exception& failure) {
        theirs.unmeasured = failure.what();
    }
}

} // namespace blorvy::bench
