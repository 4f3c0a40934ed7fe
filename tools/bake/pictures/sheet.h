#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace blorvy::bake {

struct SheetCell {
    std::string label;
    std::string png;
};

/// The bytes of a PNG that shows the labelled pictures in a grid, each as large as their number allows. A label takes
/// up to `labelLines` lines, broken between words.
std::string contactSheet(const std::vector<SheetCell>& cells, int labelLines = 1);

/// Writes the sheet of the pictures below `folder` whose paths contain `match`. Many pictures give several sheets, the
/// later ones with "-2", "-3" and so on in their names.
void writeContactSheets(const std::filesystem::path& folder, const std::string& match, size_t perSheet,
                        const std::filesystem::path& out);

} // namespace blorvy::bake
