#include "accounts/account_server.h"
#include "app/game.h"
#include "curriculum/curriculum.h"
#include "engine/device.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/microphone.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "startup/remembered.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

namespace blorvy {
namespace {

struct Arguments {
    std::string data, server, signOn;
};

/// "" for an http(s) address with a host, else what is wrong with it.
std::string serverProblem(const std::string& url) {
    if (!device::isWebAddress(url)) return "not an http(s) address";
    const size_t start = url.find("://") + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    authority.erase(0, authority.rfind('@') + 1);
    const bool bracketed = authority.starts_with('[');
    const size_t port = bracketed ? authority.find(']') : authority.rfind(':');
    if (bracketed && port == std::string::npos) return "the address has an unclosed [";
    const std::string host = bracketed ? authority.substr(1, port - 1) : authority.substr(0, port);
    return host.empty() ? "the address names no server" : "";
}

/// Whether an argument has the form scheme:rest, as the address that a sign-on service calls back with does.
bool looksLikeAddress(const std::string& argument) {
    const size_t colon = argument.find(':');
    return colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(argument[0])) &&
           argument.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") == colon;
}

std::string missingContent(const std::filesystem::path& folder) {
    if (std::filesystem::exists(files::programFolder() / "CMakeCache.txt"))
        return fmt::format("There is no baked content in {}. Bake it with ./play, or with: cmake --build {} --target "
                           "content",
                           folder.string(), files::programFolder().string());
    return fmt::format("The game's pictures and voices are missing from {}. Reinstall the package blorvy.",
                       folder.string());
}

std::string damagedContent(const std::filesystem::path& file) {
    return fmt::format("The content file {} is missing, damaged or empty, and the lessons cannot be played without it. "
                       "{}",
                       file.string(),
                       std::filesystem::exists(files::programFolder() / "CMakeCache.txt")
                           ? "Run ./play, which bakes the content again."
                           : "Reinstall the package blorvy.");
}

/// "" when the folder can be made and written, else what the system said.
std::string unwritable(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path probe = folder / fmt::format(".writable-{}", std::random_device()());
    std::FILE* file = error ? nullptr : std::fopen(probe.c_str(), "wx");
    if (!file) return error ? error.message() : std::strerror(errno);
    std::fclose(file);
    std::filesystem::remove(probe, error);
    return "";
}

void play(const Arguments& arguments) {
    if (!arguments.data.empty()) files::setDataFolder(arguments.data);
    if (const std::string problem = unwritable(files::dataFolder()); !problem.empty())
        throw std::runtime_error(fmt::format("The folder {} cannot be written ({}), so the child's progress could not "
                                             "be saved. Nothing was changed. Make the folder writable, or choose "
                                             "another one with --data.",
                                             files::dataFolder().string(), problem));
    if (!std::filesystem::exists(files::contentFolder() / "boot.txt"))
        throw std::runtime_error(missingContent(files::contentFolder()));
    if (const auto table = Curriculum::unusableTable())
        throw std::runtime_error(damagedContent(files::contentFolder() / *table));
    if (!arguments.signOn.empty() && !startup::receiveSchoolSignOn(arguments.signOn))
        throw std::runtime_error(fmt::format("The link {} is not one that Blorvy Puxes knows: it opens only the "
                                             "sign-on links of a school.",
                                             arguments.signOn));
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
    CLI::App app("Blorvy Puxes, a phonics and early-reading game.", "blorvy");
    app.set_version_flag("--version", "blorvy " + blorvy::LocaleSettings::VERSION, "Show the version");
    app.add_option("--data", arguments.data, "The folder for accounts, progress and settings")->type_name("DIR");
    app.add_option("--server", arguments.server, "Use this account server instead of the game's own")
        ->type_name("URL")
        ->check(blorvy::serverProblem);
    app.add_option("SIGN_ON", arguments.signOn, "The address with which a school's sign-on service calls back")
        ->type_name("URL");
    CLI11_PARSE(app, argc, argv);
    if (!arguments.signOn.empty() && !blorvy::looksLikeAddress(arguments.signOn))
        return app.exit(CLI::Error("ExtrasError", fmt::format("unknown argument: {}", arguments.signOn),
                                   CLI::ExitCodes::ExtrasError));

    std::signal(SIGPIPE, SIG_IGN);
    try {
        blorvy::play(arguments);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "blorvy: {}\n", failure.what());
        return 1;
    }
}
