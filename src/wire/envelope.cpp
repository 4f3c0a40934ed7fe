/*
 * Builds status replies, parses JSON under limits, and edits token or secret values directly in
 * JSON text. Parsed reading starts with parseJson, which checks the shape before the library
 * builds a document, and goes on through textMember and integerMember, which accept numbers and
 * text alike. The token and log helpers scan the raw text instead, so they need no valid document
 * and leave the remaining characters and key order untouched.
 */
#include "wire/envelope.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <vector>

namespace blorvy::wire {
namespace {

// The position is the status number and must agree with the Status enum: "Session has expired"
// stands at 27, kSessionExpired. An entry inserted in the middle would shift all those after it.
constexpr std::string_view kStatusTexts[] = {
    "Operation Successful",
    "Internal Error",
    "Service unreachable",
    "Email does not exist",
    "Password is invalid",
    "Account has not been activated",
    "AvatarId is invalid",
    "AvatarId not exists",
    "Avatar Data Update Failed",
    "Invalid Token",
    "Invalid Date-Time Format",
    "InvalidLevel ID",
    "Invalid Lesson ID",
    "Invalid Mode",
    "Invalid Avatar Content Status (Letter)",
    "Invalid Avatar Content Status (Phoneme)",
    "Invalid Avatar Content Status (Word)",
    "Invalid Time Format (Content Learned Time)",
    "Invalid Avatar Story Choice ID",
    "Improperly Formatted JSON Object",
    "Invalid Article ID",
    "Invalid Module ID",
    "Invalid News Story JSON Object",
    "Invalid Photo Contents JSON Object",
    "Invalid Content IDs",
    "Invalid Friend ID(s)",
    "Invalid Item Earned (Does Not Exist)",
    "Session has expired",
    "Avatar is currently not logged in",
    "Maximum Number of Logins Reached",
    "Age blocked",
    "Invalid CRC",
    "Session expired: Another user logged in as this pux.",
};

constexpr std::string_view kTokenOpening = R"("token":")";
constexpr std::size_t kDeepestNesting = 16;
constexpr int kMostMembers = 256;

/// The position of the quote that closes a string whose content starts at `from`, or the text's end.
std::size_t closingQuote(std::string_view text, std::size_t from) {
    while (from < text.size() && text[from] != '"') from += text[from] == '\\' ? 2 : 1;
    // A backslash as the last character makes the scan step one past the end, so the result is
    // capped.
    return std::min(from, text.size());
}

/// Copying and writing a document recurse, and an ordered object finds its keys by scanning, so both are bounded.
bool hasSaneShape(std::string_view text) {
    // One counter for each object or array still open; its size is the current depth.
    std::vector<int> members;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Jumps to the closing quote, so that braces and colons inside strings are not counted.
        if (c == '"') i = closingQuote(text, i + 1);
        if (c == '{' || c == '[') members.push_back(0);
        // Also skips a stray closing bracket, which would otherwise pop an empty vector. Malformed
        // text may pass here, as the parser rejects it later.
        if (members.empty()) continue;
        // Members are counted by their colons, separately for each object. Depth 16 and 256
        // members pass; a 17th level or a 257th member is refused.
        if (members.size() > kDeepestNesting || (c == ':' && ++members.back() > kMostMembers)) return false;
        if (c == '}' || c == ']') members.pop_back();
    }
    return true;
}

// The pointer refers into the object and lasts only while that is unchanged. On a value that is
// not an object, find returns end, so the key counts as absent.
const Json* member(const Json& object, std::string_view key) {
    const auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &*found;
}

} // namespace

std::optional<std::string_view> ESCerror(int status) {
    if (status < 0 || status >= std::ssize(kStatusTexts)) return std::nullopt;
    return kStatusTexts[status];
}

Json envelope(Status status) {
    return {{"status", static_cast<int>(status)},
            {"enumName", status == kOk ? "OK" : "ERROR"},
            {"description", ESCerror(status).value_or("")},
            {"messageCode", "0"}};
}

std::string toText(const Json& json) {
    // The default error handler would throw on invalid UTF-8.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> parseJson(std::string_view text) {
    if (!hasSaneShape(text)) return std::nullopt;
    // With exceptions turned off, a syntax error comes back as a discarded value.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

std::optional<std::int64_t> integerMember(const Json& object, std::string_view key) {
    // Going through textMember lets 12 and "12" read the same. The checks below refuse "12a", an
    // empty text and numbers beyond 64 bits.
    const auto text = textMember(object, key);
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto read = std::from_chars(text->data(), end, value);
    if (read.ec != std::errc() || read.ptr != end) return std::nullopt;
    return value;
}

std::optional<std::string> textMember(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (value && value->is_string()) return value->get<std::string>();
    if (value && value->is_number_integer()) return value->dump();
    return std::nullopt;
}

std::optional<std::string_view> firstToken(std::string_view jsonText) {
    // Matches the compact form that toText writes, with no space after the colon. The result is a
    // view into jsonText and must not outlive it.
    const std::size_t opening = jsonText.find(kTokenOpening);
    if (opening == std::string_view::npos) return std::nullopt;
    const std::size_t start = opening + kTokenOpening.size();
    const std::size_t end = jsonText.find('"', start);
    if (end == std::string_view::npos) return std::nullopt;
    return jsonText.substr(start, end - start);
}

std::string withToken(std::string_view jsonText, std::string_view token) {
    std::string text(jsonText);
    // The view points into jsonText, so the subtraction gives an offset that also holds in the
    // copy: 10 for {"token":"ab"}. Without a token the copy is returned unchanged.
    if (const auto old = firstToken(jsonText)) text.replace(old->data() - jsonText.data(), old->size(), token);
    return text;
}

std::string withoutSecrets(std::string_view jsonText) {
    std::string text(jsonText);
    for (const std::string_view key : {R"("password")", R"("token")", R"("cleverlogin")", R"("link")"}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            // Spaces around the colon are allowed here, as logged text need not be compact.
            const std::size_t quote = text.find_first_not_of(": \t\r\n", at + key.size());
            if (quote == std::string::npos || text[quote] != '"') continue;
            // The quotes stay, so "token": "ab" becomes "token": "". A string that is cut off
            // before its closing quote is emptied to the end of the text.
            text.erase(quote + 1, closingQuote(text, quote + 1) - quote - 1);
        }
    }
    return text;
}

} // namespace blorvy::wire
