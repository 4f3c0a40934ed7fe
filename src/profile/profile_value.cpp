/*
 * Converts the value of a profile key between whole number, fraction and text, and looks keys up
 * with a fallback.
 */
#include "profile/profile_value.h"

#include "engine/text.h"

#include <fmt/format.h>

#include <cmath>

namespace blorvy {

ProfileValue ProfileValue::ofFloat(float number) {
    ProfileValue value;
    value.mValue = number;
    return value;
}

std::optional<int> ProfileValue::number() const {
    // This is 2 to the power 31, the first float too large for an int. A fraction of that size, or
    // NaN, falls through and gives no number.
    constexpr float kIntLimit = 2147483648.f;
    if (const auto* fraction = std::get_if<float>(&mValue); fraction && std::abs(*fraction) < kIntLimit)
        return static_cast<int>(std::lrint(*fraction));
    if (const auto* number = std::get_if<int>(&mValue)) return *number;
    if (const auto* digits = std::get_if<std::string>(&mValue)) return text::toInt(*digits);
    return std::nullopt;
}

float ProfileValue::toFloat() const {
    // Reading the value back from its text lets one path serve numbers and strings alike: 3 goes
    // by "3" to 3.0.
    return text::toFloat(toText()).value_or(0);
}

std::string ProfileValue::toText() const {
    if (const auto* fraction = std::get_if<float>(&mValue)) return fmt::to_string(*fraction);
    if (const auto* number = std::get_if<int>(&mValue)) return std::to_string(*number);
    if (const auto* stored = std::get_if<std::string>(&mValue)) return *stored;
    return {};
}

ProfileValue valueOr(const ProfileDictionary& dictionary, std::string_view key, ProfileValue fallback) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? fallback : found->second;
}

} // namespace blorvy
