#include "accounts/account_server.h"
#include "app/game.h"
#include "curriculum/curriculum.h"
#include "engine/device.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/log.h"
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
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <thread>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

/// Why the game did not start, in a parent's words, in English and in Spanish.
struct Refusal : std::runtime_error {
    Refusal(const std::string& english, std::string spanish)
        : std::runtime_error(english), spanish(std::move(spanish)) {}
    std::string spanish;
};

bool isBuildFolder() {
    return std::filesystem::exists(files::programFolder() / "CMakeCache.txt");
}

Refusal missingContent(const std::filesystem::path& folder) {
    if (isBuildFolder())
        return {fmt::format("There is no baked content in {}. Bake it with ./play, or with: cmake --build {} --target "
                            "content",
                            folder.string(), files::programFolder().string()),
                fmt::format("No hay contenido preparado en {}. Prepárelo con ./play, o con: cmake --build {} --target "
                            "content",
                            folder.string(), files::programFolder().string())};
    return {fmt::format("The game's pictures and voices are missing from {}. Reinstall the package blorvy.",
                        folder.string()),
            fmt::format("Faltan las imágenes y las voces del juego en {}. Vuelva a instalar el paquete blorvy.",
                        folder.string())};
}

Refusal damagedContent(const std::filesystem::path& file) {
    return {
        fmt::format("The content file {} is missing, damaged or empty, and the lessons cannot be played without "
                    "it. {}",
                    file.string(),
                    isBuildFolder() ? "Run ./play, which bakes the content again." : "Reinstall the package blorvy."),
        fmt::format("El archivo de contenido {} falta, está dañado o vacío, y sin él no se pueden jugar las "
                    "lecciones. {}",
                    file.string(),
                    isBuildFolder() ? "Ejecute ./play, que vuelve a preparar el contenido."
                                    : "Vuelva a instalar el paquete blorvy.")};
}

/// What SQLite found, from "FILE is damaged (WHAT)" and the advice after it.
std::string damageFound(std::string_view told) {
    const std::string_view mark = " is damaged (";
    const std::size_t start = told.find(mark), end = told.rfind(')');
    if (start == std::string_view::npos || end == std::string_view::npos || end < start + mark.size())
        return std::string(told);
    return std::string(told.substr(start + mark.size(), end - start - mark.size()));
}

Refusal damagedAccounts(const std::filesystem::path& file, const std::string& told) {
    const std::string folder = file.parent_path().string(), found = damageFound(told);
    return {fmt::format("The accounts and progress in {} are damaged, so the game did not start. Nothing was changed. "
                        "Put back a copy of that file that you kept, or move it out of {} to start again with no "
                        "account ({}).",
                        file.string(), folder, found),
            fmt::format("Las cuentas y el progreso de {} están dañados, así que el juego no empezó. No se cambió nada. "
                        "Ponga en su lugar una copia de ese archivo que haya guardado, o sáquelo de {} para empezar de "
                        "nuevo sin cuentas ({}).",
                        file.string(), folder, found)};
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
    const std::string folder = files::dataFolder().string();
    if (const std::string problem = unwritable(files::dataFolder()); !problem.empty())
        throw Refusal(fmt::format("The folder {} cannot be written ({}), so the child's progress could not be saved. "
                                  "Nothing was changed. Make the folder writable, or choose another one with --data.",
                                  folder, problem),
                      fmt::format("No se puede escribir en la carpeta {} ({}), así que el progreso del niño no se "
                                  "podría guardar. No se cambió nada. Permita escribir en la carpeta, o elija otra con "
                                  "--data.",
                                  folder, problem));
    if (!std::filesystem::exists(files::contentFolder() / "boot.txt")) throw missingContent(files::contentFolder());
    if (const auto table = Curriculum::unusableTable()) throw damagedContent(files::contentFolder() / *table);
    if (!arguments.signOn.empty() && !startup::receiveSchoolSignOn(arguments.signOn))
        throw Refusal(fmt::format("The link {} is not one that Blorvy Puxes knows: it opens only the sign-on links of "
                                  "a school.",
                                  arguments.signOn),
                      fmt::format("Blorvy Puxes no conoce el enlace {}: solo abre los enlaces con los que una escuela "
                                  "inicia la sesión.",
                                  arguments.signOn));
    Display display(Display::Kind::Window);
    Random::seed(std::random_device()());
    microphone::setDevice(microphone::systemDevice());

    std::string url = arguments.server.empty() ? DevicePrefs::getString("serverurl") : arguments.server;
    std::optional<accounts::AccountStore> store;
    std::optional<accounts::AccountServer> server;
    if (url.empty() || text::lower(url) == "autodetect") {
        try {
            url = server.emplace(store.emplace(files::dataFolder())).url();
        } catch (const accounts::DamagedDatabase& damage) {
            throw damagedAccounts(files::dataFolder() / "accounts.db", damage.what());
        }
    }

    const Game game(url);
    display.run();
}

/// Whether nobody reads the terminal, as when the game was started from a desktop's icon or its file manager, and
/// a display is there to show a window on. A launcher that shows the game's refusals itself, and a test that reads
/// them, set BLORVY_NO_ERROR_WINDOW.
bool nobodyReadsTheTerminal() {
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return !isSet("BLORVY_NO_ERROR_WINDOW") && !isatty(STDIN_FILENO) && (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"));
}

/// The first argument with which this program only shows a message, its title, text and button after it, and then the
/// game's process, with which it goes.
constexpr std::string_view kShowMessage = "--show-message-window";
/// How long the game waits for that window to be closed before it closes it itself and ends all the same.
constexpr auto kLongestMessageWait = std::chrono::minutes(10);

/// Shows a message in a window drawn by a fresh process of this program, not by this one: by now the game may run many
/// threads, and the window's library draws it in a process forked from its caller, in which another thread's lock, as
/// the allocator's, can be held for ever. The window's process leads a group of its own, so that the one it forks goes
/// with it, and the group goes with the game too. Returns once the window is closed, or after kLongestMessageWait,
/// when it is closed unread.
void showApart(const std::string& title, const std::string& message, const std::string& button) {
    const std::string show(kShowMessage), game = std::to_string(getpid());
    const char* arguments[] = {"blorvy",       show.c_str(), title.c_str(), message.c_str(),
                               button.c_str(), game.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t window = 0;
    const int failed =
        posix_spawn(&window, "/proc/self/exe", nullptr, &attributes, const_cast<char**>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed) {
        log::warning("The window that says \"{}\" could not be shown: {}", title, std::strerror(failed));
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kLongestMessageWait;
    int status = 0;
    while (waitpid(window, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            log::warning("The window that says \"{}\" was not closed within {} minutes, and is closed unread.", title,
                         std::chrono::duration_cast<std::chrono::minutes>(kLongestMessageWait).count());
            kill(-window, SIGKILL);
            waitpid(window, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

/// What the window's process does when the game has gone: it ends, and the process that draws the window with it.
extern "C" void endTheWindow(int) {
    kill(0, SIGKILL);
}

/// Shows the message of a game that waits for it, and goes when that game goes, as when it is ended with its group.
int showForTheGame(const char* title, const char* message, const char* button, const char* game) {
    std::signal(SIGHUP, endTheWindow);
    prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (std::to_string(getppid()) != game) return 1;
    return showMessage(title, message, button) ? 0 : 1;
}

/// Shows why the game ended in a window as well: in Spanish where the last learner to play learns in Spanish, else in
/// English, which the Korean interface shows for its texts too.
void showInAWindow(const std::exception& failure) {
    if (!nobodyReadsTheTerminal()) return;
    const bool inSpanish = DevicePrefs::getString(LocaleSettings::LAST_LANGUAGE_KEY) == "es";
    const auto* refusal = dynamic_cast<const Refusal*>(&failure);
    std::string message = refusal && inSpanish ? refusal->spanish : failure.what();
    if (!refusal) message = (inSpanish ? "Blorvy Puxes no pudo empezar: " : "Blorvy Puxes could not start: ") + message;
    showApart("Blorvy Puxes", message, inSpanish ? "Cerrar" : "Close");
}

} // namespace
} // namespace blorvy

int main(int argc, char** argv) {
    // The window that showApart starts: it draws only the message, in a process that runs no other thread.
    if (argc == 6 && argv[1] == blorvy::kShowMessage) return blorvy::showForTheGame(argv[2], argv[3], argv[4], argv[5]);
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
        std::fputs(fmt::format("blorvy: {}\n", failure.what()).c_str(), stderr);
        blorvy::showInAWindow(failure);
        return 1;
    }
}
