#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Protects what the device keeps about an account: AES-256-CBC under a key made from the installation's pass phrase
/// and the device's id. Whatever does not decrypt gives nothing.
namespace blorvy::EncryptionHelper {

/// A fresh initialisation vector, then the cipher text.
std::string AES_Encrypt(std::string_view bytes);
std::optional<std::string> AES_Decrypt(std::string_view record);

/// The same from one whole file to another. False, and nothing written, on any failure.
bool EncryptBinaryStream(const std::filesystem::path& inputFile, const std::filesystem::path& outputFile);
bool DecryptBinaryStream(const std::filesystem::path& inputFile, const std::filesystem::path& outputFile);

/// A text's record as one line of Base64.
std::string Encrypt(std::optional<std::string_view> text);
std::optional<std::string> Decrypt(std::string_view record);

/// The texts of a file with one record a line; nothing when it is missing or any line is damaged.
std::optional<std::vector<std::string>> DecryptTextFile(const std::filesystem::path& path);
/// Replaces the file as a whole.
bool encryptTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

} // namespace blorvy::EncryptionHelper
