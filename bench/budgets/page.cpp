#include "page.h"

#include "autoplay/frame/run.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/web_view.h"
#include "process.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>

namespace blorvy::bench {
namespace {

using Json = nlohmann::ordered_json;

struct Memory {
    double proportional = 0; ///< its share of all that it maps, in MB
    double own = 0;          ///< what no other process maps, in MB
};

/// Nothing once the process has gone.
Memory memoryOf(pid_t process) {
    const std::string rollup = files::read(fmt::format("/proc/{}/smaps_rollup", process)).value_or("");
    const auto field = [&](std::string_view key) { return megabytesIn(rollup, key).value_or(0); };
    return {field("Pss"), field("Private_Clean") + field("Private_Dirty")};
}

/// This process and all that it has started, and they in turn.
std::vector<pid_t> processTree() {
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string stat = files::read(entry.path() / "stat").value_or("");
        const size_t end = stat.rfind(')');
        if (end == stat.npos) continue;
        const auto fields = text::words(stat.substr(end + 1));
        if (fields.size() > 1) children.emplace(std::atoi(fields[1].c_str()), std::atoi(stat.c_str()));
    }
    std::vector<pid_t> tree{getpid()};
    for (size_t next = 0; next < tree.size(); ++next)
        for (auto [child, last] = children.equal_range(tree[next]); child != last; ++child)
            tree.push_back(child->second);
    return tree;
}

/// What the processes hold in memory with each page counted once however many of them map it, in MB: for one process
/// its resident size; for several what they take together, whatever else runs on the computer. Nothing where the
/// system does not tell where a process's pages are (it tells only a privileged reader).
std::optional<double> megabytesCountedOnce(std::span<const pid_t> processes) {
    constexpr uint64_t kPresent = uint64_t{1} << 63, kFrame = (uint64_t{1} << 55) - 1;
    const long pageSize = sysconf(_SC_PAGESIZE);
    std::vector<uint64_t> frames; // large enough to be given back to the system as soon as it is freed
    bool told = false;
    std::vector<uint64_t> entries(1 << 16);
    for (const pid_t process : processes) {
        std::ifstream maps(fmt::format("/proc/{}/maps", process));
        const int pagemap = open(fmt::format("/proc/{}/pagemap", process).c_str(), O_RDONLY | O_CLOEXEC);
        if (pagemap < 0) continue;
        std::string line;
        while (std::getline(maps, line)) {
            uint64_t first = 0, end = 0;
            if (std::sscanf(line.c_str(), "%lx-%lx", &first, &end) != 2) continue;
            for (uint64_t page = first / pageSize; page < end / pageSize;) {
                const size_t wanted = std::min<uint64_t>(entries.size(), end / pageSize - page);
                const ssize_t got = pread(pagemap, entries.data(), wanted * sizeof(uint64_t), page * sizeof(uint64_t));
                if (got <= 0) break;
                for (size_t at = 0; at < static_cast<size_t>(got) / sizeof(uint64_t); ++at)
                    if ((entries[at] & kPresent) != 0) {
                        const uint64_t frame = entries[at] & kFrame;
                        told = told || frame != 0;
                        if (frame != 0) frames.push_back(frame);
                    }
                page += static_cast<uint64_t>(got) / sizeof(uint64_t);
            }
        }
        close(pagemap);
    }
    if (!told) return std::nullopt;
    std::ranges::sort(frames);
    const auto counted =
        static_cast<double>(std::ranges::distance(frames.begin(), std::ranges::unique(frames).begin()));
    return counted * pageSize / (1 << 20);
}

bool aPageShows() {
    for (Component* component : scene::components())
        if (const auto* view = dynamic_cast<const WebView*>(component); view && view->shown && view->isOpen())
            return true;
    return false;
}

/// Reads the memory of the game and of its browser a few times a second, as the game runs.
/// Counting each page once takes longer, so it is done once a second.
class MemoryWatch final : public Component {
public:
    static constexpr double kInterval = 0.2, kCountedOnceInterval = 1;

    void update() override {
        if (Time::real() < mNext) return;
        mNext = Time::real() + kInterval;
        const std::vector<pid_t> tree = processTree();
        if (Time::real() >= mNextCountedOnce) {
            mNextCountedOnce = Time::real() + kCountedOnceInterval;
            if (const auto once = megabytesCountedOnce(tree)) {
                if (tree.size() == 1) gameAloneOnce = std::max(gameAloneOnce, *once);
                if (aPageShows()) withPageOnce = std::max(withPageOnce, *once);
            }
        }
        const double game = memoryOf(tree.front()).proportional;
        double total = game, browserOwn = 0;
        for (const pid_t process : std::span(tree).subspan(1)) {
            const Memory memory = memoryOf(process);
            total += memory.proportional;
            browserOwn += memory.own;
        }
        if (tree.size() == 1) gameAlone = std::max(gameAlone, game);
        if (aPageShows()) {
            if (pageSince < 0) pageSince = Time::real();
            gameWithPage = std::max(gameWithPage, game);
            withPage = std::max(withPage, total);
            browserAlone = std::max(browserAlone, browserOwn);
            processes = std::max(processes, static_cast<int>(tree.size()));
        }
    }
    int order() const override { return 100; }

    double gameAlone = 0, gameWithPage = 0, withPage = 0, browserAlone = 0, pageSince = -1;
    double gameAloneOnce = 0, withPageOnce = 0; ///< 0 where the pages' places are not told
    int processes = 0;

private:
    double mNext = 0, mNextCountedOnce = 0;
};

} // namespace

Json measurePage() {
    constexpr double kPageSeconds = 20, kLongestSeconds = 120;
    Display display(Display::Kind::Window);
    autoplay::Run run({.lesson = 32, .scene = "movie_lesson_intro", .checks = false});
    display.keepEdges(false);
    auto& watch = scene::create("bench memory").add<MemoryWatch>();
    watch.node().keepAcrossScenes();
    if (!run.enterScene()) throw std::runtime_error("The lesson's introduction did not open.");
    const double start = Time::real();
    auto& stop = scene::create("bench stop").add<Component>();
    stop.node().keepAcrossScenes();
    const std::function<void()> check = [&] {
        const bool seenEnough = watch.pageSince >= 0 && Time::real() - watch.pageSince > kPageSeconds;
        if (seenEnough || Time::real() - start > kLongestSeconds) return engine::requestQuit();
        stop.afterRealTime(0.5f, check);
    };
    check();
    display.run();
    if (watch.pageSince < 0) throw std::runtime_error("No lesson page showed.");
    return {{"game_alone", watch.gameAlone},
            {"game_with_page", watch.gameWithPage},
            {"with_page", watch.withPage},
            {"browser_own", watch.browserAlone},
            {"game_alone_once", watch.gameAloneOnce},
            {"with_page_once", watch.withPageOnce},
            {"processes", watch.processes}};
}

} // namespace blorvy::bench
