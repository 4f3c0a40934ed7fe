/*
 * Builds a shadow of the content folder out of symbolic links and serves it until the destructor
 * puts the usual folder back. For "tables/a.txt" it links all but "tables", makes that folder,
 * links all in it but "a.txt" and writes that one.
 */
#include "support/damaged_content.h"

#include "engine/assets.h"
#include "engine/files.h"

namespace blorvy::test {
namespace fs = std::filesystem;

DamagedContent::DamagedContent(const fs::path& file, std::string_view bytes) : mUsual(files::contentFolder()) {
    fs::path from = mUsual, to = mFolder.path();
    for (const fs::path& step : file) {
        for (const fs::directory_entry& entry : fs::directory_iterator(from))
            if (entry.path().filename() != step) fs::create_symlink(entry.path(), to / entry.path().filename());
        from /= step;
        to /= step;
        if (step != file.filename()) fs::create_directory(to);
    }
    files::write(to, bytes);
    files::setContentFolder(mFolder.path());
    // Assets loaded earlier could otherwise hide the replaced file.
    assets::clear();
}

DamagedContent::~DamagedContent() {
    files::setContentFolder(mUsual);
    assets::clear();
}

} // namespace blorvy::test
