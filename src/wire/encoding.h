#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Text forms of bytes, and the digests that both ends of the protocol compute.
namespace blorvy::wire {

std::string toHex(std::string_view bytes);
/// Accepts either letter case; nothing for an odd length or another character.
std::optional<std::string> fromHex(std::string_view hex);

std::string toBase64(std::string_view bytes);
/// Nothing unless the text is padded standard Base64.
std::optional<std::string> fromBase64(std::string_view text);

/// The form in which a password travels: 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);
std::string sha256Hex(std::string_view bytes);

/// From the system's secure source. Throws std::runtime_error when that fails.
std::string randomBytes(std::size_t count);

} // namespace blorvy::wire
