/*
 * Keeps the stored preferences as one JSON object in memory, read from the data folder at first
 * use. Getters and setters both reach it through `values()`. The setters only mark it as changed,
 * and `save()` writes the whole object back when that mark is set.
 */
#include "engine/preferences.h"

#include "engine/files.h"
#include "engine/inner/world.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

namespace blorvy {
namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> gValues;
std::filesystem::path gFile;
bool gChanged = false;

Json& values() {
    const auto file = files::dataFolder() / "preferences.json";
    if (gValues && file == gFile) return *gValues;
    gFile = file;
    gChanged = false;
    // A file that can't be read counts as an empty object, and text that doesn't parse gives a
    // discarded value instead of throwing. The check below catches that value, and also valid JSON
    // that is no object, such as `[1]`.
    gValues = Json::parse(files::read(file).value_or("{}"), nullptr, false);
    if (!gValues->is_object()) {
        log::warning("The settings in {} are damaged; the usual ones are used.", file.string());
        gValues = Json::object();
    }
    return *gValues;
}

const Json& valueOf(const std::string& key) {
    // Null stands for a missing key, because indexing a const object with a key it lacks is
    // undefined. Null is neither number nor string, so the getters then give their fallback.
    static const Json absent;
    const Json& all = values();
    return all.contains(key) ? all[key] : absent;
}

void set(const std::string& key, Json value) {
    if (valueOf(key) == value) return;
    values()[key] = std::move(value);
    gChanged = true;
}

} // namespace

void inner::unloadPreferences() {
    // Must come before the reset, since `save()` reads `gValues`.
    DevicePrefs::save();
    gValues.reset();
}

bool DevicePrefs::has(const std::string& key) {
    return values().contains(key);
}

int DevicePrefs::getInt(const std::string& key, int fallback) {
    const Json& value = valueOf(key);
    return value.is_number_integer() ? value.get<int>() : fallback;
}

float DevicePrefs::getFloat(const std::string& key, float fallback) {
    const Json& value = valueOf(key);
    return value.is_number() ? value.get<float>() : fallback;
}

std::string DevicePrefs::getString(const std::string& key, const std::string& fallback) {
    const Json& value = valueOf(key);
    return value.is_string() ? value.get<std::string>() : fallback;
}

void DevicePrefs::setInt(const std::string& key, int value) {
    set(key, value);
}

void DevicePrefs::setFloat(const std::string& key, float value) {
    set(key, value);
}

void DevicePrefs::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

void DevicePrefs::remove(const std::string& key) {
    if (values().erase(key) > 0) gChanged = true;
}

void DevicePrefs::removeAll() {
    values().clear();
    gChanged = true;
}

void DevicePrefs::save() {
    if (!gChanged) return;
    gChanged = false;
    // Strings that aren't valid UTF-8 get replacement characters; by default `dump` would throw on
    // them.
    files::write(gFile, gValues->dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace blorvy
