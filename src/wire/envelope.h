#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// What every request and reply between the game and the account server has in common.
namespace blorvy::wire {

/// Key order is part of the format.
using Json = nlohmann::ordered_json;

/// A request's body is this and then the JSON text, not percent-encoded.
constexpr std::string_view kBodyPrefix = "json=";

/// The statuses that either end acts on. A reply may carry any number.
enum Status : int {
    kOk = 0,
    kInternalError = 1,
    kServiceUnreachable = 2,
    kUnknownEmail = 3,
    kWrongPassword = 4,
    kNotActivated = 5,
    kInvalidLearnerId = 6,
    kUnknownLearner = 7,
    kSaveFailed = 8,
    kBadJson = 19,
    kInvalidContentId = 24,
    kSessionExpired = 27,
    kNotLoggedIn = 28,
    kTooManyLogins = 29,
    kBadChecksum = 31,
};

/// The text of a status; nothing for a number outside the table.
std::optional<std::string_view> ESCerror(int status);

/// A reply with the given status and no message for the user.
Json envelope(Status status);

/// Compact JSON text. Bytes that are not UTF-8 are replaced.
std::string toText(const Json& json);

/// Nothing for text that is not JSON, or that is nested or spread far beyond anything the protocol holds.
std::optional<Json> parseJson(std::string_view text);

/// A member given as a number or as decimal text; nothing when it is absent or anything else.
std::optional<std::int64_t> integerMember(const Json& object, std::string_view key);
/// A member given as text or as a whole number; nothing when it is absent or anything else.
std::optional<std::string> textMember(const Json& object, std::string_view key);

/// The value of the first "token" member of a JSON text.
std::optional<std::string_view> firstToken(std::string_view jsonText);
/// The text with the value of its first "token" member replaced.
std::string withToken(std::string_view jsonText, std::string_view token);

/// The JSON text without the values of its password, token, sign-on pass and upload link members, for logs.
std::string withoutSecrets(std::string_view jsonText);

} // namespace blorvy::wire
