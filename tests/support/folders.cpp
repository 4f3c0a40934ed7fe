/*
 * Gives the source folder set at build time and makes temporary folders that delete themselves.
 */
#include "support/folders.h"

#include <cstdlib>

namespace blorvy::test {

std::filesystem::path sourceFolder() {
    return BLORVY_SOURCE_FOLDER;
}

TemporaryFolder::TemporaryFolder() {
    std::string name = std::filesystem::temp_directory_path() / "blorvy-XXXXXX";
    // mkdtemp writes the name it chose over the X's, so mPath is set afterwards.
    if (!mkdtemp(name.data())) throw std::runtime_error("Cannot make a temporary folder");
    mPath = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

} // namespace blorvy::test
