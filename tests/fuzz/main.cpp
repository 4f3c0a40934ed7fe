#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "fuzz/targets.h"
#include "support/folders.h"

#include <csignal>
#include <map>

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*target)(const std::uint8_t*, std::size_t));

namespace blorvy::fuzz {
namespace {

using Target = void (*)(const std::string&);

const std::map<std::string, Target> kTargets = {
    {"brackets", brackets}, {"profile", profile}, {"replies", replies},   {"records", records}, {"requests", requests},
    {"pages", pages},       {"models", models},   {"pictures", pictures}, {"sounds", sounds},   {"tables", tables}};
Target gTarget = nullptr;

class NoNetwork final : public http::Client {
public:
    http::TransferPtr send(const http::Request&) override { return std::make_shared<http::Transfer>(); }
};

/// Whatever addresses an input names, nothing is fetched and no browser is found to open them.
void cutOffFromTheWorld(const std::filesystem::path& scratch) {
    files::setDataFolder(scratch / "data");
    http::setClient(std::make_unique<NoNetwork>());
    setenv("PATH", scratch.c_str(), 1);
    std::signal(SIGPIPE, SIG_IGN);
    if (!std::getenv("BLORVY_VERBOSE")) log::setSink([](log::Level, std::string_view) {});
}

int runOne(const std::uint8_t* bytes, std::size_t count) {
    gTarget(std::string(bytes, bytes + count));
    return 0;
}

} // namespace

void require(bool condition, const char* promise) {
    if (condition) return;
    fmt::print(stderr, "Broken: {}\n", promise);
    std::abort();
}

std::pair<std::string, std::string> splitHead(const std::string& input) {
    const std::size_t end = input.find('\n');
    return {input.substr(0, end), end == input.npos ? "" : input.substr(end + 1)};
}

} // namespace blorvy::fuzz

// libsndfile leaves the state of a Vorbis stream that it gave up on, a few kilobytes for each damaged sound: not ours
// to mend, and no finding.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}

int main(int argc, char** argv) {
    using namespace blorvy;
    const std::string name = argc > 1 ? argv[1] : "";
    if (!fuzz::kTargets.contains(name)) {
        fmt::print("Usage: blorvy-fuzz TARGET [libFuzzer options] [FILE...]\n"
                   "TARGET: brackets, profile, replies, records, requests, pages, models, pictures, sounds or tables.\n"
                   "Mutates the target's kept cases, or runs the given files once.\n");
        return name == "--help" ? 0 : 2;
    }
    fuzz::gTarget = fuzz::kTargets.at(name);

    static const test::TemporaryFolder scratch; // libFuzzer leaves through exit()
    fuzz::cutOffFromTheWorld(scratch.path());
    for (const char* empty : {"LoaderScene", "StartScreen"}) scene::add(empty, [] {});
    scene::load("StartScreen");
    engine::step();

    std::vector<std::string> arguments = {argv[0], "-timeout=120"};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    if (arguments.back().starts_with('-')) {
        // New inputs go into the first folder, so the kept cases stay as they are.
        std::filesystem::create_directory(scratch.path() / "corpus");
        arguments.push_back(scratch.path() / "corpus");
        arguments.push_back(test::sourceFolder() / "tests/fuzz/cases" / name);
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    argc = static_cast<int>(pointers.size());
    pointers.push_back(nullptr);
    argv = pointers.data();
    return LLVMFuzzerRunDriver(&argc, &argv, fuzz::runOne);
}
