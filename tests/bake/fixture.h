#pragma once

#include "bake/bake.h"
#include "bake/text.h"
#include "support/folders.h"

#include <gmock/gmock.h>

namespace blorvy::bake {

/// A content folder, an output folder and a cache of its own.
class BakeTest : public testing::Test {
protected:
    void source(const std::string& name, std::string_view text) { writeFile(root() / "content" / name, text); }

    Settings settings(std::vector<std::string> only = {}) const {
        return {root() / "content", root() / "out", root() / "cache", std::move(only), 2, true};
    }

    /// Runs the steps that read plain sources, and returns the errors.
    std::vector<std::string> bake() const {
        Bake run(settings({"tables", "pages", "script", "effects", "pictures", "word-pictures"}));
        run.run();
        return run.errors();
    }

    bool baked(const std::string& file) const { return std::filesystem::exists(root() / "out" / file); }
    std::string output(const std::string& file) const { return readFile(root() / "out" / file); }
    const std::filesystem::path& root() const { return mFolder.path(); }

private:
    test::TemporaryFolder mFolder;
};

} // namespace blorvy::bake
