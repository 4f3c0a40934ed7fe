#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whole files, and the folders in which the program keeps them.
namespace blorvy::files {

std::optional<std::string> read(const std::filesystem::path& path);

/// Writes under a temporary name, syncs and renames, so the file is either whole or as it was. Makes missing folders.
/// The file is readable by the user alone. A failure is logged.
bool write(const std::filesystem::path& path, std::string_view bytes);

/// Removes the temporary files that `write` left below the folder when it was interrupted, unless the process that made
/// one still runs. Returns how many there were.
int removeInterruptedWrites(const std::filesystem::path& folder);

/// False for an absolute path and for one with a ".." step, a backslash or a control character.
bool isConfined(std::string_view relativePath);

/// The user's files: $XDG_DATA_HOME/blorvy unless set.
std::filesystem::path dataFolder();
void setDataFolder(std::filesystem::path folder);

/// The baked content: unless set, $BLORVY_CONTENT, "content" beside the program, or that of the installation.
std::filesystem::path contentFolder();
void setContentFolder(std::filesystem::path folder);

std::filesystem::path programFolder();

} // namespace blorvy::files
