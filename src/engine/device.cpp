/*
 * Gives the game its per-folder identifier, its language and a way to open web pages. Opening
 * checks the address first, then starts the browser helper as a child process.
 */
#include "engine/device.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <thread>

namespace blorvy::device {

std::string id() {
    const auto file = files::dataFolder() / "device-id";
    std::string stored = files::read(file).value_or("");
    // Anything but 32 lowercase hex digits, a missing file included, is replaced by a new id.
    if (stored.size() == 32 && stored.find_first_not_of("0123456789abcdef") == stored.npos) return stored;
    std::random_device random;
    stored = fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random());
    files::write(file, stored);
    return stored;
}

std::string language() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view locale = std::getenv(variable) ? std::getenv(variable) : "";
        // The first variable that is not empty decides, even when it names another language:
        // LC_ALL=C gives English despite LANG=es_ES.
        if (!locale.empty())
            return locale.starts_with("es") ? "Spanish" : locale.starts_with("ko") ? "Korean" : "English";
    }
    return "English";
}

bool isWebAddress(std::string_view url) {
    const std::string lower = text::lower(url);
    // The unsigned type keeps UTF-8 bytes above 127 from counting as negative and being refused
    // with spaces and control characters.
    return (lower.starts_with("http://") || lower.starts_with("https://")) &&
           std::ranges::none_of(url, [](unsigned char c) { return c <= ' '; });
}

bool openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        log::warning("An address that is not http(s) was not opened.");
        return false;
    }
    std::string program = "xdg-open", address = url;
    char* arguments[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        log::warning("No browser could be started.");
        return false;
    }
    // Waiting in a detached thread reaps the child when it ends, without holding up the game.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace blorvy::device
