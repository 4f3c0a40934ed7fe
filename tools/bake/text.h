#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// Small text and file helpers for reading sources. Failures throw `Error`.
namespace blorvy::bake {

std::string trim(std::string_view text);
std::string lower(std::string_view text);
/// The trimmed parts between separators, empty ones included.
std::vector<std::string> split(std::string_view text, char separator);
/// The runs of text between blanks.
std::vector<std::string> splitWords(std::string_view text);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string replaceAll(std::string text, std::string_view from, std::string_view to);
double toNumber(std::string_view text);
std::string escapeXml(std::string_view text);

/// 32 hexadecimal digits that stand for the bytes.
std::string digest(std::string_view bytes);

std::string readFile(const std::filesystem::path& file);
/// Makes the folders, and never leaves a half-written file under the name.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace blorvy::bake
