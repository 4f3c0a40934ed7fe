#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace blorvy::bake {

/// What a whole bake depends on: the bytes of every file below the content folder, the installed files that its steps
/// read, the program and the steps chosen. A bake that succeeds keeps them in the output folder, with when its folders
/// and its record last changed, so that the next bake can tell that there is nothing to do.
class Inputs {
public:
    /// Reads every file below `source` now.
    Inputs(const std::filesystem::path& source, const std::string& program, const std::vector<std::string>& only);

    /// The number of files that the last bake into `output` placed, when that bake succeeded with these inputs and
    /// the installed files that it read are as they were, and when no file has been put into the folder or taken out
    /// of it since.
    std::optional<size_t> unchangedIn(const std::filesystem::path& output) const;
    /// Before a bake changes the folder.
    static void forget(const std::filesystem::path& output);
    /// After a bake that succeeded, unless a source has changed since: `installed` holds the digest of each installed
    /// file that it read, by name, and `folders` the folders that hold what it placed, and those above them, each
    /// relative to the output folder.
    void keep(const std::filesystem::path& output, const std::map<std::string, std::string>& installed,
              const std::set<std::string>& folders, size_t files) const;

private:
    std::filesystem::path mSource;
    std::string mSources; ///< the digest of the sources
    std::string mHead;
};

} // namespace blorvy::bake
