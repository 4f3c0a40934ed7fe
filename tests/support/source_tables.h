#pragma once

#include "engine/assets.h"
#include "engine/files.h"
#include "support/folders.h"

namespace blorvy::test {

/// Serves `content/tables` as the content, without a bake, for the rest of the process. Returns the content folder, to
/// which a test may add text resources of its own.
inline const std::filesystem::path& useSourceTables() {
    static const TemporaryFolder folder;
    const auto tables = sourceFolder() / "content/tables";
    for (const auto& [from, to] : {std::pair{tables, folder.path() / "tables"}, {tables / "root", folder.path()}}) {
        std::filesystem::create_directories(to);
        for (const auto& file : std::filesystem::directory_iterator(from))
            if (file.is_regular_file())
                std::filesystem::copy(file, to / file.path().filename().replace_extension(".txt"),
                                      std::filesystem::copy_options::skip_existing);
    }
    files::setContentFolder(folder.path());
    assets::clear();
    return folder.path();
}

} // namespace blorvy::test
