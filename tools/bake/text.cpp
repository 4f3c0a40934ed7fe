/*
 * Holds the text and file helpers of the bake: trimming, splitting, replacing, number parsing,
 * digests and whole-file reading and writing. They keep no state between calls, and bad numbers or
 * failed reads and writes are thrown as Error.
 */
#include "bake/text.h"

#include "bake/bake.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <openssl/sha.h>
#include <unistd.h>

namespace blorvy::bake {

namespace {
constexpr std::string_view kBlanks = " \t\r\n";
}

std::string trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::string lower(std::string_view text) {
    std::string result(text);
    // Only the letters A to Z change, so the bytes of UTF-8 text beyond ASCII stay whole.
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return result;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    // The test includes the end, so empty parts are kept: "a," gives "a" and an empty part, and an
    // empty text gives one empty part.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(trim(text.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    // Runs of blanks count as one gap, so no word is empty and a blank text gives an empty list.
    for (size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const size_t end = text.find_first_of(kBlanks, start);
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(kBlanks, end);
    }
    return words;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    return fmt::format("{}", fmt::join(parts, separator));
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text is found at every place, and the loop would never end.
    if (from.empty()) return text;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

double toNumber(std::string_view text) {
    double value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "1.5x" is refused, as are an empty text, a leading blank
    // and "inf".
    if (failure != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw Error(fmt::format("\"{}\" is not a number", text));
    return value;
}

std::string escapeXml(std::string_view text) {
    // The ampersand goes first, or the "&lt;" made from "<" would become "&amp;lt;".
    std::string result = replaceAll(std::string(text), "&", "&amp;");
    return replaceAll(replaceAll(replaceAll(std::move(result), "<", "&lt;"), ">", "&gt;"), "\"", "&quot;");
}

std::string digest(std::string_view bytes) {
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hash);
    std::string digits;
    // Half of the 32 bytes are used, which gives 32 digits. Clip names and the places of answers
    // come from these digits, so a change here alters both.
    for (int i = 0; i < 16; ++i) {
        digits += "0123456789abcdef"[hash[i] >> 4];
        digits += "0123456789abcdef"[hash[i] & 15];
    }
    return digits;
}

std::string readFile(const std::filesystem::path& file) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(file, failure);
    std::string bytes(failure ? 0 : size, '\0');
    std::ifstream in(file, std::ios::binary);
    // A file that has become shorter since it was measured also fails, because read wants the full
    // size.
    if (failure || !in.read(bytes.data(), bytes.size())) throw Error("cannot read " + file.string());
    return bytes;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // The process number keeps two processes that write the same file from sharing a temporary
    // one.
    const std::string temporary = fmt::format("{}.{}.tmp", file.string(), getpid());
    std::ofstream out(temporary, std::ios::binary);
    out.write(bytes.data(), bytes.size());
    // Closed before the test, since buffered bytes may fail only when they are flushed.
    out.close();
    if (!out) {
        std::remove(temporary.c_str());
        throw Error("cannot write " + file.string());
    }
    // The new file takes its name only when complete, so a failed write leaves the old one in
    // place.
    std::filesystem::rename(temporary, file);
}

} // namespace blorvy::bake
