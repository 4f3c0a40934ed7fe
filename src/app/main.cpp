#include "accounts/account_server.h"
#include "app/game.h"
#include "engine/device.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/microphone.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/text.h"
#include "startup/remembered.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <csignal>
#include <random>

namespace blorvy {
namespace {

struct Arguments {
    std::string data, server, signOn;
};

void play(const Arguments& arguments) {
    if (!arguments.data.empty()) files::setDataFolder(arguments.data);
    if (!std::filesystem::exists(files::contentFolder() / "boot.txt"))
        throw std::runtime_error(fmt::format("There is no baked content in {}. Run ./play, which bakes it.",
                                             files::contentFolder().string()));
    if (!arguments.signOn.empty() && !startup::receiveSchoolSignOn(arguments.signOn))
        throw std::runtime_error("The argument is not a school sign-on address. See --help.");
    Display display(Display::Kind::Window);
    Random::seed(std::random_device()());
    microphone::setDevice(microphone::systemDevice());

    std::string url = arguments.server.empty() ? DevicePrefs::getString("serverurl") : arguments.server;
    std::optional<accounts::AccountStore> store;
    std::optional<accounts::AccountServer> server;
    if (url.empty() || text::lower(url) == "autodetect") url = server.emplace(store.emplace(files::dataFolder())).url();

    const Game game(url);
    display.run();
}

} // namespace
} // namespace blorvy

int main(int argc, char** argv) {
    blorvy::Arguments arguments;
    CLI::App app("Blorvy Puxes, a phonics and early-reading game.");
    app.add_option("--data", arguments.data, "The folder for accounts, progress and settings")->type_name("DIR");
    app.add_option("--server", arguments.server, "Use this account server instead of the game's own")
        ->type_name("URL")
        ->check(
            [](const std::string& url) { return blorvy::device::isWebAddress(url) ? "" : "not an http(s) address"; });
    app.add_option("SIGN_ON", arguments.signOn, "The address with which a school's sign-on service calls back")
        ->type_name("URL");
    CLI11_PARSE(app, argc, argv);

    std::signal(SIGPIPE, SIG_IGN);
    try {
        blorvy::play(arguments);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "blorvy: {}\n", failure.what());
        return 1;
    }
}
