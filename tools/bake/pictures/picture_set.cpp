/*
 * Supplies a pinned icon set as a map from name to SVG elements and size. The digest of the lock
 * file names the cache folder, so a changed lock leads to a fresh install and an unchanged one
 * goes straight to parsing. install returns no result; loadPictureSet looks for the icons file
 * again afterwards and throws if it is still absent.
 */
#include "bake/pictures/picture_set.h"

#include "bake/text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace blorvy::bake {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLock = "pictures/package-lock.json";
constexpr const char* kIcons = "node_modules/@iconify-json/fluent-emoji-flat/icons.json";

/// Installs beside `folder` and renames, so that bakes running at once see all of it or nothing.
void install(const Bake& bake, const fs::path& folder) {
    // The process id gives each running bake a scratch folder of its own.
    const std::string scratch = fmt::format("{}.{}.tmp", folder.string(), getpid());
    writeFile(scratch + "/package.json", bake.read("pictures/package.json"));
    writeFile(scratch + "/package-lock.json", bake.read(kLock));
    const char* arguments[] = {"npm",        "ci",        "--prefix",         scratch.c_str(), "--ignore-scripts",
                               "--no-audit", "--no-fund", "--loglevel=error", nullptr};
    pid_t npm = 0;
    // Starts as a failure, so that nothing is renamed when npm cannot be started.
    int status = 1;
    if (posix_spawnp(&npm, "npm", nullptr, nullptr, const_cast<char**>(arguments), environ) == 0)
        waitpid(npm, &status, 0);
    std::error_code anotherWasFirst;
    // The error is dropped on purpose: a folder that another bake put there came from the same
    // lock file.
    if (status == 0) fs::rename(scratch, folder, anotherWasFirst);
    fs::remove_all(scratch);
}

} // namespace

std::map<std::string, Icon> loadPictureSet(const Bake& bake) {
    if (!fs::exists(bake.settings().source / kLock)) return {};
    const fs::path folder = fs::absolute(bake.settings().cache) / ("picture-set-" + digest(bake.read(kLock)));
    if (!fs::exists(folder / kIcons)) install(bake, folder);
    if (!fs::exists(folder / kIcons))
        throw Unbakeable(
            "cannot install the picture set: it needs npm and the network once (see the messages of npm above)");

    nlohmann::json set = nlohmann::json::parse(readFile(folder / kIcons));
    const double width = set.at("width"), height = set.at("height");
    std::map<std::string, Icon> icons;
    // Moves the body out of the parsed JSON. An icon without its own width or height takes the
    // set's.
    for (auto& [name, icon] : set.at("icons").items())
        icons[name] = {std::move(icon.at("body").get_ref<std::string&>()),
                       {icon.value("width", width), icon.value("height", height)}};
    return icons;
}

} // namespace blorvy::bake
