#include "taps.h"

#include "engine/files.h"
#include "process.h"
#include "screen.h"
#include "support/folders.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace blorvy::bench {
namespace {

/// Where the sign-in form and the learner choice have them, in the window of 640 x 960 that the game opens here.
struct Place {
    int x, y;
};
constexpr Place kEmail{320, 340}, kPassword{320, 435}, kLogIn{478, 540}, kStart{320, 830};
constexpr const char* kEmailText = "parent@example.org";
constexpr const char* kPasswordText = "three little puxes";
/// Of the window's samples, what the next screen changes and a button's press does not.
constexpr double kNextScreen = 0.4;

void wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("This failed: " + command);
}

void xdotool(pid_t game, const std::string& actions) {
    run(fmt::format("xdotool search --sync --all --pid {} --name 'Blorvy Puxes' {} >/dev/null", game, actions));
}

void tap(pid_t game, Place place) {
    xdotool(game, fmt::format("mousemove --window %1 {} {} click 1", place.x, place.y));
}

void type(pid_t game, Place field, const std::string& text) {
    tap(game, field);
    wait(0.3);
    run(fmt::format("xdotool type --delay 20 {} >/dev/null", shellWord(text)));
}

/// From the tap, until the window has changed so. The pointer is brought over the place before: finding the window and
/// moving it there took a tool of the desktop a tenth of a second, which is none of the game's.
double secondsUntilNextScreen(pid_t game, Place place) {
    xdotool(game, fmt::format("mousemove --window %1 {} {}", place.x, place.y));
    wait(1); // whatever moved after the last step has come to rest
    const std::vector<unsigned long> before = samplePixels(game);
    if (before.size() != 80 * 120) throw std::runtime_error("The game's window is not 640 x 960.");
    const double start = now();
    if (!click()) throw std::runtime_error("The display cannot be tapped.");
    while (shareChanged(before, samplePixels(game)) < kNextScreen)
        if (now() - start > 20) throw std::runtime_error("The tap led nowhere within 20 s.");
    return now() - start;
}

} // namespace

nlohmann::ordered_json measureTaps() {
    const test::TemporaryFolder data;
    // As every start after its first has them: the first judges them, for a few seconds, before its first screen
    // answers.
    if (!files::write(data.path() / "preferences.json", R"({"smoothededges": 0, "worldscale": 50})"))
        throw std::runtime_error("Cannot keep the edges hard for the game.");
    const std::string server = shellWord(files::programFolder() / "blorvy-server");
    const std::string folder = shellWord(data.path());
    run(fmt::format("printf '%s\\n' {} | {} --data {} add-account {} >/dev/null", shellWord(kPasswordText), server,
                    folder, kEmailText));
    run(fmt::format("{} --data {} add-learner {} 'Sam Bench' >/dev/null", server, folder, kEmailText));

    const std::string command =
        fmt::format("echo $$; exec {} --data {} >/dev/null 2>&1", shellWord(files::programFolder() / "blorvy"), folder);
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[64] = {};
    const pid_t game = std::fgets(line, sizeof line, pipe.get()) ? std::atoi(line) : 0;
    if (game <= 0) throw std::runtime_error("The game did not start.");
    try {
        if (!secondsUntilWindowShowsAScene(game, now(), 30)) throw std::runtime_error("The game showed no picture.");
        wait(4); // as a parent takes to come to the form: the game lets the network settle for 3 s after its start
        type(game, kEmail, kEmailText);
        type(game, kPassword, kPasswordText);
        nlohmann::ordered_json result;
        result["log_in"] = secondsUntilNextScreen(game, kLogIn);
        result["start"] = secondsUntilNextScreen(game, kStart);
        wait(3);
        const double start = now();
        if (!askToClose(game)) throw std::runtime_error("The game's window could not be found to close it.");
        while (waitpid(game, nullptr, WNOHANG) == 0)
            if (now() - start > 20)
                throw std::runtime_error("The game did not end within 20 s of its window's close.");
            else
                wait(0.002);
        result["close"] = now() - start;
        return result;
    } catch (...) {
        kill(game, SIGKILL);
        throw;
    }
}

} // namespace blorvy::bench
