#include "profile/profile_value.h"

#include "engine/text.h"

namespace blorvy {

std::optional<int> ProfileValue::number() const {
    if (const auto* number = std::get_if<int>(&mValue)) return *number;
    if (const auto* digits = std::get_if<std::string>(&mValue)) return text::toInt(*digits);
    return std::nullopt;
}

std::string ProfileValue::toText() const {
    if (const auto* number = std::get_if<int>(&mValue)) return std::to_string(*number);
    if (const auto* stored = std::get_if<std::string>(&mValue)) return *stored;
    return {};
}

ProfileValue valueOr(const ProfileDictionary& dictionary, std::string_view key, ProfileValue fallback) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? fallback : found->second;
}

} // namespace blorvy
