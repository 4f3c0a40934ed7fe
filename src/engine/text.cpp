/*
 * Text helpers that work on bytes and don't depend on the locale: case, trimming, splitting and
 * joining, numbers, and conversion between UTF-8 and code points. Input that doesn't fit is
 * answered by value: the number parsers give nothing, and the decoder puts U+FFFD in its place.
 */
#include "engine/text.h"

#include <charconv>
#include <cmath>

namespace blorvy::text {
namespace {

template <class Number>
std::optional<Number> parse(std::string_view text) {
    // Has to be a named string, because `end` and the parser's result point into it.
    const std::string trimmed = trim(text);
    const char* end = trimmed.data() + trimmed.size();
    Number number{};
    // `from_chars` takes a minus sign but no plus sign, so a leading one is stepped over.
    const auto result = std::from_chars(trimmed.data() + trimmed.starts_with('+'), end, number);
    // The number must fill the whole text, so "12px" fails, as does a value out of the type's
    // range.
    if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    return number;
}

} // namespace

std::string lower(std::string_view text) {
    std::string result(text);
    // Changes ASCII letters only. The bytes of longer UTF-8 characters lie outside this range and
    // stay intact.
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return result;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return result;
}

std::string trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone has to leave here, as `substr` throws when it starts at `npos`.
    if (first == text.npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

std::string replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at the start forever, so it replaces nothing. What was put in
    // isn't searched again: replacing "aa" by "b" in "aaa" gives "ba".
    for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size()))
        result.append(text.substr(0, at)).append(to);
    return result.append(text);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1))
        pieces.emplace_back(text.substr(0, at));
    // The rest is a piece even when empty: "a,,b" gives three pieces, and empty text gives one.
    // `words` drops the empty ones, and so `lines` drops blank lines.
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> words(std::string_view text, char separator) {
    auto pieces = split(text, separator);
    std::erase(pieces, "");
    return pieces;
}

std::vector<std::string> lines(std::string_view text) {
    return words(replace(text, "\r", ""), '\n');
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string result;
    for (size_t i = 0; i < pieces.size(); ++i) result.append(i ? separator : "").append(pieces[i]);
    return result;
}

std::optional<int> toInt(std::string_view text) {
    return parse<int>(text);
}

std::optional<float> toFloat(std::string_view text) {
    const auto number = parse<float>(text);
    // The parser also accepts "inf" and "nan", which are refused here.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string result;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80) {
            result += lead;
            continue;
        }
        // How many bytes should follow the lead byte, or -1 if it can't start a character: a stray
        // following byte, or 0xC0 and 0xC1, which could only spell ASCII the long way.
        int wanted = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        // Keeps the lead's payload bits: 5, 4 or 3 of them for 1, 2 or 3 following bytes. For C3
        // A9 that is 3, and 3 << 6 | 0x29 gives U+00E9.
        char32_t code = wanted > 0 ? lead & (0x3F >> wanted) : 0;
        for (; wanted > 0 && i < text.size() && (text[i] & 0xC0) == 0x80; --wanted)
            code = code << 6 | (text[i++] & 0x3F);
        // A sequence cut short leaves `wanted` above 0 and becomes one U+FFFD. The byte that broke
        // it hasn't been consumed and is read next as a lead.
        result += wanted == 0 ? code : U'\uFFFD';
    }
    return result;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t code : text) {
        const int following = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        constexpr unsigned kLeads[] = {0, 0xC0, 0xE0, 0xF0};
        // The lead takes the top bits and each following byte six more: U+20AC has two following
        // bytes and becomes E2 82 AC.
        result += static_cast<char>(kLeads[following] | code >> (6 * following));
        for (int i = following - 1; i >= 0; --i) result += static_cast<char>(0x80 | (code >> (6 * i) & 0x3F));
    }
    return result;
}

} // namespace blorvy::text
