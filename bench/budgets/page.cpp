#include "page.h"

#include "autoplay/frame/run.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/web_view.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <map>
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
    const auto field = [&](std::string_view key) {
        const size_t at = rollup.find(fmt::format("\n{}:", key));
        return at == rollup.npos ? 0 : std::atof(rollup.c_str() + at + key.size() + 2) / 1024;
    };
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

bool aPageShows() {
    for (Component* component : scene::components())
        if (const auto* view = dynamic_cast<const WebView*>(component); view && view->shown && view->isOpen())
            return true;
    return false;
}

/// Reads the memory of the game and of its browser a few times a second, as the game runs.
class MemoryWatch final : public Component {
public:
    static constexpr double kInterval = 0.2;

    void update() override {
        if (Time::real() < mNext) return;
        mNext = Time::real() + kInterval;
        const std::vector<pid_t> tree = processTree();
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
    int processes = 0;

private:
    double mNext = 0;
};

} // namespace

Json measurePage() {
    constexpr double kPageSeconds = 20, kLongestSeconds = 120;
    Display display(Display::Kind::Window);
    autoplay::Run run({.lesson = 32, .scene = "movie_lesson_intro"});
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
            {"processes", watch.processes}};
}

} // namespace blorvy::bench
