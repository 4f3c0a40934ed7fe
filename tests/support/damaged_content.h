#pragma once

#include "support/folders.h"

#include <string>
#include <string_view>

namespace blorvy::test {

/// The baked content with one file replaced, for as long as this lives. The rest is linked, not copied.
class DamagedContent {
public:
    DamagedContent(const std::filesystem::path& file, std::string_view bytes);
    DamagedContent(const DamagedContent&) = delete;
    ~DamagedContent();

    const std::filesystem::path& path() const { return mFolder.path(); }

private:
    TemporaryFolder mFolder;
    std::filesystem::path mUsual;
};

} // namespace blorvy::test
