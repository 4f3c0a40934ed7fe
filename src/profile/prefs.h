#pragma once

#include <string>
#include <vector>

namespace blorvy {

/// How scenes read and write what is kept for the learner. Every key goes through `PlayerData::Set` and `Get`, so:
/// an absent key answers the profile's own default, never the caller's; a key that the profile does not know (see
/// profile/key_routing.cpp) is dropped; and a lesson or mode key has side effects.
class Prefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& unusedDefault = "");

    static bool SetInt(const std::string& key, int value);
    /// 0 when the value is no number.
    static int GetInt(const std::string& key, int unusedDefault = 0);

    static bool SetFloat(const std::string& key, float value);
    /// 0 when the value is no number.
    static float GetFloat(const std::string& key, float unusedDefault = 0);

    /// An empty list leaves the key as it was and gives false.
    static bool SetIntArray(const std::string& key, const std::vector<int>& values);
    /// Skips entries that are no numbers.
    static std::vector<int> GetIntArray(const std::string& key);
    static std::vector<int> GetIntList(const std::string& key) { return GetIntArray(key); }

    static void DeleteKey(const std::string& key);
};

} // namespace blorvy
