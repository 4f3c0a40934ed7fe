#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace blorvy {

/// What a key of the profile holds: a whole number, a text or nothing. Any of them can be read as either.
class ProfileValue {
public:
    ProfileValue() = default;
    ProfileValue(int number) : mValue(number) {}
    ProfileValue(std::string text) : mValue(std::move(text)) {}
    ProfileValue(const char* text) : mValue(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(mValue); }
    /// The number, or the text read as one.
    std::optional<int> number() const;
    /// 0 when it is no number.
    int toInt() const { return number().value_or(0); }
    /// A number in decimal; "" for nothing.
    std::string toText() const;

    bool operator==(const ProfileValue&) const = default;

private:
    std::variant<std::monostate, int, std::string> mValue;
};

using ProfileDictionary = std::map<std::string, ProfileValue, std::less<>>;

/// Looks a key up without adding it.
ProfileValue valueOr(const ProfileDictionary& dictionary, std::string_view key, ProfileValue fallback = {});

} // namespace blorvy
