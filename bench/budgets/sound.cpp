/*
 * Runs a PulseAudio server of its own that discards what is played, for as long as the object
 * lives. The constructor starts it with its socket and home in a private folder, waits for the
 * socket to appear and only then sets `name`, the address for clients. The destructor ends the
 * process and reaps it.
 */
#include "sound.h"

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

namespace blorvy::bench {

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
        // The inherited values are left out before the new ones are added, as a name that stood
        // twice could be read either way.
        if (!named.starts_with("HOME=") && !named.starts_with("XDG_RUNTIME_DIR=")) environment.emplace_back(named);
    }
    environment.push_back("HOME=" + folder);
    environment.push_back("XDG_RUNTIME_DIR=" + folder);
    // Takes the words by reference because the result points into them: both lists must outlive
    // the spawn unchanged.
    const auto pointers = [](std::vector<std::string>& words) {
        std::vector<char*> result;
        for (std::string& word : words) result.push_back(word.data());
        result.push_back(nullptr);
        return result;
    };
    auto argv = pointers(command), envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("No sound server could be started: is pulseaudio installed?");
    // It takes clients once its socket is there.
    for (int tries = 0; tries < 200 && !std::filesystem::exists(socket); ++tries) {
        // Notices a server that ended early, instead of waiting out the 200 x 50 ms = 10 s. This
        // call reaps it, so `pid` becomes 0: the number may no longer be signalled or waited for.
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid == 0 || !std::filesystem::exists(socket)) {
        // Still running but without a socket: it is ended here, since no destructor follows a
        // constructor that throws.
        if (pid != 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        throw std::runtime_error("The sound server did not start.");
    }
    name = "unix:" + socket;
}

SoundServer::~SoundServer() {
    // `pid` is a started child here, as the constructor throws in every other case; kill with 0
    // would signal the bench's own process group.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace blorvy::bench
