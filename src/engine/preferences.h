#pragma once

#include <string>

/// The device's stored preferences, in the data folder. Changes are written at the end of the step. (A learner's own
/// values are in `Prefs`.)
namespace blorvy::DevicePrefs {

bool has(const std::string& key);
int getInt(const std::string& key, int fallback = 0);
float getFloat(const std::string& key, float fallback = 0);
std::string getString(const std::string& key, const std::string& fallback = {});
void setInt(const std::string& key, int value);
void setFloat(const std::string& key, float value);
void setString(const std::string& key, const std::string& value);
void remove(const std::string& key);
void removeAll();
/// Writes now, if anything changed.
void save();

} // namespace blorvy::DevicePrefs
