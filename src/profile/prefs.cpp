/*
 * Passes typed reads and writes on to `PlayerData` and keeps nothing itself. The getters convert
 * whatever value comes back, and a list travels as one text joined with bars.
 */
#include "profile/prefs.h"

#include "engine/text.h"
#include "profile/player_data.h"

#include <fmt/format.h>

namespace blorvy {

void Prefs::SetString(const std::string& key, const std::string& value) {
    PlayerData::Set(key, value);
}

std::string Prefs::GetString(const std::string& key, const std::string&) {
    return PlayerData::Get(key).toText();
}

bool Prefs::SetInt(const std::string& key, int value) {
    PlayerData::Set(key, value);
    return true;
}

int Prefs::GetInt(const std::string& key, int) {
    return PlayerData::Get(key).toInt();
}

bool Prefs::SetFloat(const std::string& key, float value) {
    // A plain float would convert to the whole-number constructor and lose its fraction, 0.75
    // becoming 0.
    PlayerData::Set(key, ProfileValue::ofFloat(value));
    return true;
}

float Prefs::GetFloat(const std::string& key, float) {
    return PlayerData::Get(key).toFloat();
}

bool Prefs::SetIntArray(const std::string& key, const std::vector<int>& values) {
    if (values.empty()) return false;
    // The list {3, 5} is stored as "3|5", the form that `GetIntArray` splits again.
    PlayerData::Set(key, fmt::to_string(fmt::join(values, "|")));
    return true;
}

std::vector<int> Prefs::GetIntArray(const std::string& key) {
    std::vector<int> values;
    for (const auto& entry : text::words(GetString(key), '|'))
        if (const auto value = text::toInt(entry)) values.push_back(*value);
    return values;
}

void Prefs::DeleteKey(const std::string& key) {
    PlayerData::DeleteKey(key);
}

} // namespace blorvy
