#include "profile/escaping.h"

#include <fmt/core.h>

#include <charconv>
#include <optional>

namespace blorvy::escaping {
namespace {

constexpr std::string_view kPlainInURI = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                         "-._~:/?#@!$&'()*+,;=";
constexpr std::string_view kBreaksWord = " []\"`";

bool isAmong(char c, std::string_view characters) {
    return characters.find(c) != std::string_view::npos;
}

/// The character that the text's first three characters stand for.
std::optional<char> anyEscape(std::string_view text) {
    unsigned char code = 0;
    if (text.size() < 3 || text[0] != '%') return std::nullopt;
    if (std::from_chars(text.data() + 1, text.data() + 3, code, 16).ptr != text.data() + 3) return std::nullopt;
    return static_cast<char>(code);
}

std::optional<char> wordEscape(std::string_view text) {
    const auto c = anyEscape(text);
    return c && (*c == '%' || isAmong(*c, kBreaksWord)) ? c : std::nullopt;
}

/// `needsEscape` sees the rest of the value from each character on.
template <class Test>
std::string encode(std::string_view value, Test needsEscape) {
    std::string encoded;
    for (; !value.empty(); value.remove_prefix(1)) {
        if (needsEscape(value))
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(value.front()));
        else
            encoded += value.front();
    }
    return encoded;
}

std::string decode(std::string_view value, std::optional<char> (*escapeAtStart)(std::string_view)) {
    std::string decoded;
    while (!value.empty()) {
        const auto escaped = escapeAtStart(value);
        decoded += escaped.value_or(value.front());
        value.remove_prefix(escaped ? 3 : 1);
    }
    return decoded;
}

/// A percent sign is escaped only where the reader would take it for an escape.
bool breaksWord(std::string_view rest) {
    return isAmong(rest.front(), kBreaksWord) || wordEscape(rest);
}

} // namespace

std::string encodeURI(std::string_view value) {
    return encode(value, [](std::string_view rest) { return !isAmong(rest.front(), kPlainInURI); });
}

std::string decodeURI(std::string_view value) {
    return decode(value, anyEscape);
}

std::string encodeWord(std::string_view value) {
    return encode(value, breaksWord);
}

std::string encodePhrase(std::string_view value) {
    return encode(value, [](std::string_view rest) { return rest.front() != ' ' && breaksWord(rest); });
}

std::string decodeWord(std::string_view value) {
    return decode(value, wordEscape);
}

} // namespace blorvy::escaping
