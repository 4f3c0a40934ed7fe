#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace blorvy {

/// What a key of the profile holds: a whole number, a fraction, a text or nothing. Each can be read as any.
class ProfileValue {
public:
    ProfileValue() = default;
    ProfileValue(int number) : mValue(number) {}
    ProfileValue(std::string text) : mValue(std::move(text)) {}
    ProfileValue(const char* text) : mValue(std::string(text)) {}
    /// Not a constructor, which would make whole numbers of other widths ambiguous.
    static ProfileValue ofFloat(float number);

    bool isNull() const { return std::holds_alternative<std::monostate>(mValue); }
    /// The number, a fraction rounded (halves to the even side), or the text read as a number.
    std::optional<int> number() const;
    /// 0 when it is no number.
    int toInt() const { return number().value_or(0); }
    float toFloat() const;
    /// A number in decimal; "" for nothing.
    std::string toText() const;

    bool operator==(const ProfileValue&) const = default;

private:
    std::variant<std::monostate, int, float, std::string> mValue;
};

using ProfileDictionary = std::map<std::string, ProfileValue, std::less<>>;

/// Looks a key up without adding it.
ProfileValue valueOr(const ProfileDictionary& dictionary, std::string_view key, ProfileValue fallback = {});

} // namespace blorvy
