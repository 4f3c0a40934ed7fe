#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Whole files, and the folders in which the program keeps them.
namespace blorvy::files {

std::optional<std::string> read(const std::filesystem::path& path);

/// Writes under a temporary name and renames, so the file is either whole or as it was. Makes missing folders. The
/// file is readable by the user alone. A failure is logged. The file and its folder are brought onto the disk on a
/// thread of its own, in the order of writing, so that the caller does not wait for the disk.
bool write(const std::filesystem::path& path, std::string_view bytes);
/// Waits until every file written so far is on the disk, as before the program ends.
void finishWriting();
/// Has the files written from now on brought onto the disk by `sync` (as `fsync`), or by `fsync` again where null.
void syncWith(std::function<int(int)> sync);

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
