/*
 * Collects model recipes under lower-case paths and runs them on demand. Functions handed to
 * enlist() wait until the first query, when filledRegistry() runs them once; they call define(),
 * extend() and shareClips(), which fill the one shared Registry. Mistakes found on the way are
 * gathered as text and thrown together by the query. build() then runs a model's own recipe and
 * after it the extensions.
 */
#include "bake/models/builder/model.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace blorvy::models {
namespace {

struct Entry {
    std::string file;
    Recipe recipe;
};

struct Registry {
    std::vector<void (*)()> definitions;
    std::map<std::string, Entry> models;
    /// By path, then by source file, so that the order of linking changes nothing.
    std::map<std::string, std::multimap<std::string, Recipe>> extensions;
    /// A figure's path, and the path of the file that holds its clips.
    std::map<std::string, std::string> clipsIn;
    std::string mistakes;
};

// Built on the first call, so enlist() works even while other files' statics are still being
// initialised.
Registry& registry() {
    static Registry instance;
    return instance;
}

const Registry& filledRegistry() {
    static std::once_flag filled;
    Registry& all = registry();
    // The definitions must not call build() or modelPaths(), which would enter this same once_flag
    // again.
    std::call_once(filled, [&] {
        for (auto definitions : all.definitions) definitions();
        // Checked only after every definition has run, because extend() may come before the
        // define() it refers to.
        for (const auto& [path, recipes] : all.extensions)
            if (!all.models.contains(path))
                all.mistakes += recipes.begin()->first + ": extends the unknown model \"" + path + "\"\n";
    });
    // Outside call_once, so every query fails while there are mistakes, not just the first.
    if (!all.mistakes.empty()) throw std::runtime_error(all.mistakes);
    return all;
}

std::string lowered(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return path;
}

// Strips what may differ between figures that share clips, so that shareClips() compares only the
// rest.
void keepJointsOnly(Node& node) {
    node.shape = {};
    node.boxCollider.clear();
    node.sphereCollider.clear();
    for (Node& child : node.children) keepJointsOnly(child);
}

void run(const std::string& file, const Recipe& recipe, Model& model) {
    try {
        recipe(model);
    } catch (const std::runtime_error& error) {
        // A recipe that builds another model nests these prefixes, outermost file first.
        // Exceptions of other types pass through unchanged.
        throw std::runtime_error(file + ": " + error.what());
    }
}

} // namespace

bool enlist(void (*definitions)()) {
    registry().definitions.push_back(definitions);
    return true;
}

void define(const std::string& path, Recipe recipe, const char* file) {
    // On a duplicate try_emplace keeps the first entry, so `entry` names the earlier file in the
    // message.
    const auto [entry, isNew] = registry().models.try_emplace(lowered(path), Entry{file, std::move(recipe)});
    if (!isNew)
        registry().mistakes += file + (": the model \"" + path + "\" is also defined in " + entry->second.file + "\n");
}

void extend(const std::vector<std::string>& paths, Recipe recipe, const char* file) {
    for (const std::string& path : paths) registry().extensions[lowered(path)].emplace(file, recipe);
}

void shareClips(const std::vector<std::string>& figures, const std::string& clipsPath, const char* file) {
    for (const std::string& figure : figures) registry().clipsIn[lowered(figure)] = lowered(clipsPath);
    define(
        clipsPath,
        [figures](Model& m) {
            // The joints that the clips move, named as in every figure, and the clips themselves.
            std::string first;
            // The first figure sets the reference bytes; each later one must match them exactly.
            for (const std::string& figure : figures) {
                // build() rather than buildForItsFile(), which would have removed the clips to be
                // compared.
                Model whole = build(figure);
                keepJointsOnly(whole.root);
                Model moving{whole.root, whole.clips, {}};
                const std::string bytes = toGlb(moving);
                if (first.empty()) {
                    first = bytes;
                    m = std::move(moving);
                } else if (bytes != first) {
                    throw std::runtime_error("\"" + figure + "\" moves otherwise than \"" + figures.front() +
                                             "\", whose clips it shares");
                }
            }
        },
        file);
}

std::vector<std::string> modelPaths() {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : filledRegistry().models) paths.push_back(path);
    return paths;
}

Model build(const std::string& path) {
    const Registry& all = filledRegistry();
    const auto entry = all.models.find(lowered(path));
    if (entry == all.models.end()) throw std::runtime_error("there is no model \"" + path + "\"");
    Model model;
    run(entry->second.file, entry->second.recipe, model);
    // Extensions run on the finished base model, in order of source file; those from one file keep
    // the order of their extend() calls.
    if (const auto more = all.extensions.find(entry->first); more != all.extensions.end())
        for (const auto& [file, recipe] : more->second) run(file, recipe, model);
    return model;
}

Model buildForItsFile(const std::string& path) {
    Model model = build(path);
    if (const auto shared = filledRegistry().clipsIn.find(lowered(path)); shared != filledRegistry().clipsIn.end()) {
        // The figure's file only points to the shared clips, while build() still returns them in
        // full.
        model.clips.clear();
        model.clipsIn = shared->second;
    }
    return model;
}

} // namespace blorvy::models
