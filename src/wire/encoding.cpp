/*
 * Converts bytes to and from hexadecimal and Base64 text, computes digests and draws random bytes,
 * leaving all but the hexadecimal work to OpenSSL. Strings serve as byte buffers and may hold
 * zeros, so sizes are passed along explicitly. Malformed text gives an empty optional, while a
 * failing digest or random source throws.
 */
#include "wire/encoding.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace blorvy::wire {
namespace {

unsigned char* bytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string digestHex(const EVP_MD* kind, std::string_view bytes) {
    // Sized for the largest digest, then cut to what was written: 16 bytes for MD5, which become
    // 32 digits.
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    unsigned size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), bytesOf(digest), &size, kind, nullptr) != 1)
        throw std::runtime_error("the digest could not be computed");
    digest.resize(size);
    return toHex(digest);
}

} // namespace

std::string toHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The unsigned type matters: a negative char would shift to a negative index.
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned char byte = 0;
        const char* pair = hex.data() + i;
        // Both characters must be consumed. "4g" stops after the 4 and is refused.
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::string toBase64(std::string_view bytes) {
    // EVP_EncodeBlock also writes a closing zero, hence the extra byte, which the resize removes.
    // One input byte needs 4 characters plus that zero.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(bytesOf(text), bytesOf(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::optional<std::string> fromBase64(std::string_view text) {
    // For text that is empty or all "=", npos + 1 wraps to 0 digits. Empty text then decodes to no
    // bytes, while "====" fails on its padding of 4.
    const std::size_t digits = text.find_last_not_of('=') + 1;
    const std::size_t padding = text.size() - digits;
    const auto isDigit = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '/'; };
    // Checked here because EVP_DecodeBlock tolerates surrounding whitespace.
    if (text.size() % 4 != 0 || padding > 2 || !std::all_of(text.begin(), text.begin() + digits, isDigit))
        return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(bytesOf(bytes), bytesOf(text), static_cast<int>(text.size())) < 0) return std::nullopt;
    // The decoder counts padding as zero bytes: "QQ==" yields 3, of which 2 are cut.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string md5Hex(std::string_view bytes) {
    return digestHex(EVP_md5(), bytes);
}

std::string sha256Hex(std::string_view bytes) {
    return digestHex(EVP_sha256(), bytes);
}

std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(bytesOf(bytes), static_cast<int>(count)) != 1)
        throw std::runtime_error("the secure random source failed");
    return bytes;
}

} // namespace blorvy::wire
