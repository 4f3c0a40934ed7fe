#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The bake's list of what it made: each file of the content, relative to its folder, with its size and CRC-32. A
/// line reads "file<TAB>size<TAB>crc" with the CRC in eight hexadecimal digits, and the lines are sorted by file.
namespace blorvy::inner {

inline constexpr std::string_view kManifestFile = ".manifest";

struct Listed {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

/// Nothing for a file that the bake did not make, and for every file when there is no list.
std::optional<Listed> listed(std::string_view relativeFile);
/// Empty when the bytes are what the bake made, or when it did not make the file; else how they differ. The CRC is
/// worked out at the first read of a file only; later reads compare the size.
std::string damageOf(std::string_view relativeFile, std::string_view bytes);
/// The list is read again at the next question, as after a change of content folder.
void forgetManifest();

} // namespace blorvy::inner
