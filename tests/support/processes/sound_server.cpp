/*
 * Runs a private pulseaudio in a temporary folder and gives its address to clients. The
 * constructor returns once the server's socket exists, and throws if the program cannot be
 * started, ends early or takes too long. The destructor ends the server and waits for it.
 */
#include "support/processes/sound_server.h"

#include "support/processes/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace blorvy::test {

SoundServer::SoundServer() {
    const std::string folder = mFolder.path().string(), socket = folder + "/native";
    std::vector<std::string> command{"pulseaudio",
                                     "-n", // none of the computer's own modules
                                     "--daemonize=no",
                                     "--exit-idle-time=-1",
                                     "--use-pid-file=no",
                                     "--load=module-null-sink sink_name=discarded",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket};
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view named(*variable);
        // The old values are left out and not just followed by new ones, since a lookup in a list
        // with duplicates may find the first.
        if (!named.starts_with("HOME=") && !named.starts_with("XDG_RUNTIME_DIR=")) environment.emplace_back(named);
    }
    environment.push_back("HOME=" + folder);
    environment.push_back("XDG_RUNTIME_DIR=" + folder);
    const std::optional<pid_t> started = startQuietly(std::move(command), std::move(environment), true);
    if (!started) throw std::runtime_error("No sound server could be started: is pulseaudio installed?");
    pid = *started;
    // It takes clients once its socket is there.
    for (int tries = 0; tries < 200 && !std::filesystem::exists(socket); ++tries) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            // waitpid has already collected the process, so 0 marks that there is nothing left to
            // kill.
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid == 0 || !std::filesystem::exists(socket)) {
        // The destructor does not run when the constructor throws, so the child is ended and
        // collected here.
        if (pid != 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        throw std::runtime_error("The sound server did not start.");
    }
    name = "unix:" + socket;
}

SoundServer::~SoundServer() {
    kill(pid, SIGTERM);
    // The folder is removed after this body, so the wait keeps it in place until the server has
    // ended.
    waitpid(pid, nullptr, 0);
}

} // namespace blorvy::test
