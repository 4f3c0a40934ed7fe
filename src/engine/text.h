#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Small string helpers. Letter case is that of ASCII; text is UTF-8.
namespace blorvy::text {

std::string lower(std::string_view text);
std::string upper(std::string_view text);
std::string trim(std::string_view text);
bool contains(std::string_view text, std::string_view part);
std::string replace(std::string_view text, std::string_view from, std::string_view to);

/// Keeps empty pieces, so "" gives one empty piece.
std::vector<std::string> split(std::string_view text, char separator);
/// Drops empty pieces.
std::vector<std::string> words(std::string_view text, char separator = ' ');
/// The lines that are not empty, without their line ends.
std::vector<std::string> lines(std::string_view text);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);

/// The whole text, blanks around it apart, must be the number.
std::optional<int> toInt(std::string_view text);
std::optional<float> toFloat(std::string_view text);

/// Bad bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

} // namespace blorvy::text
