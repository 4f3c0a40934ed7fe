/*
 * Gathers small text, number and lookup helpers that keep no state between calls. Failure shows in
 * the result: an empty optional, 0, -1 or the input itself, depending on the helper. The name
 * tests just pass the question on to the calls module.
 */
#include "foundation/basics.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"
#include "flow/calls.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>

namespace blorvy::Common {

std::string GetDeviceString(std::string_view identifier) {
    static constexpr std::pair<std::string_view, std::string_view> kModels[] = {
        {"iPad1,1", "iPad"},
        {"iPad1,2", "iPad 3G"},
        {"iPad2,1", "iPad 2 (WiFi)"},
        {"iPad2,2", "iPad 2"},
        {"iPad2,3", "iPad 2 (CDMA)"},
        {"iPad2,4", "iPad 2"},
        {"iPad2,5", "iPad Mini (WiFi)"},
        {"iPad2,6", "iPad Mini"},
        {"iPad2,7", "iPad Mini (GSM+CDMA)"},
        {"iPad3,1", "iPad 3 (WiFi)"},
        {"iPad3,2", "iPad 3 (GSM+CDMA)"},
        {"iPad3,3", "iPad 3"},
        {"iPad3,4", "iPad 4 (WiFi)"},
        {"iPad3,5", "iPad 4"},
        {"iPad3,6", "iPad 4 (GSM+CDMA)"},
        {"iPad4,1", "iPad Air (WiFi)"},
        {"iPad4,2", "iPad Air (GSM+CDMA)"},
        {"iPad4,4", "iPad Mini Retina (WiFi)"},
        {"iPad4,5", "iPad Mini Retina (GSM+CDMA)"},
    };
    for (const auto& [model, name] : kModels)
        if (model == identifier) return std::string(name);
    // An unlisted model comes back as its raw identifier.
    return std::string(identifier);
}

std::string EncodeBase64(std::string_view text) {
    // Every three bytes, or part of three, become four digits; the extra byte holds the terminator
    // that the library writes. Five bytes need 9 here and leave 8 after the resize.
    std::string encoded((text.size() + 2) / 3 * 4 + 1, '\0');
    encoded.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                   reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())));
    return encoded;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // The library reads padding as zeros wherever it stands, and leaves those bytes in.
    const size_t padding = digits.size() - std::min(digits.find('='), digits.size());
    if (digits.size() % 4 != 0 || padding > 2 || (padding > 0 && digits.back() != '=')) return std::nullopt;

    std::string bytes(digits.size() / 4 * 3, '\0');
    const int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(digits.data()), static_cast<int>(digits.size()));
    // The library returns -1 for a bad digit, which can't equal a size.
    if (size != static_cast<int>(bytes.size())) return std::nullopt;
    // "TQ==" decodes to three bytes, of which the two that stand for padding are cut.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

bool IsNumeric(std::string_view text) {
    // Signs and points fail the test; empty text passes it.
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

int TryParseInt(std::string_view number) {
    if (const auto value = text::toInt(number)) return *value;
    log::warning("\"{}\" is not a whole number", number);
    return 0;
}

std::string BreakLine(std::string_view line, int max) {
    std::u32string letters = text::decodeUtf8(line);
    int count = 0;
    for (char32_t& letter : letters) {
        // A line breaks at the first space with more than max characters before it, so lines may
        // exceed max and words stay whole. With max 3, "abc de fgh" becomes "abc de" and "fgh".
        // Characters are counted, not bytes.
        if (letter == ' ' && count > max) letter = '\n';
        count = letter == '\n' ? 0 : count + 1;
    }
    return text::encodeUtf8(letters);
}

bool IsWovel(std::string_view text) {
    return text.find_first_of("aeiouAEIOU") == 0;
}

bool ItIsAName(const std::string& word) {
    return calls::isName(word);
}

bool IsProperName(const std::string& name) {
    return calls::isStoryName(name);
}

int indexOfi(std::span<const int> values, int value, int from) {
    for (int i = std::max(from, 0); i < std::ssize(values); ++i)
        if (values[i] == value) return i;
    return -1;
}

int rnd(int range) {
    // The factor keeps the result below a small range even for a random value of 1: with range 10,
    // 9.9 is floored to 9.
    return static_cast<int>(std::floor(Random::value() * 0.99f * static_cast<float>(range)));
}

} // namespace blorvy::Common
