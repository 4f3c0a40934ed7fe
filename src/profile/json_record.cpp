/*
 * Turns a stored Base64 text into a JSON object and back, and replaces unreadable content by an
 * empty object, so that callers can index the result of read at once.
 */
#include "profile/json_record.h"

#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace blorvy::json_record {

using Json = nlohmann::ordered_json;

Json parse(const std::string& text) {
    // Copying and writing JSON recurse, so a server's text must not choose the depth.
    constexpr int kMaxDepth = 16;
    // Returning false drops the value that is nested too deep and keeps the rest.
    const auto isShallow = [](int depth, Json::parse_event_t, Json&) { return depth <= kMaxDepth; };
    return Json::parse(text, isShallow, false);
}

Json read(const std::string& key) {
    const std::string stored = Prefs::GetString(key);
    if (stored.empty()) return Json::object();
    // Text that is not Base64 becomes empty, which is no JSON either, so both kinds of damage
    // reach the log line below.
    Json record = parse(Common::DecodeBase64(stored).value_or(""));
    if (record.is_object()) return record;
    Common::LogError("The profile's record \"" + key + "\" is damaged and is ignored");
    return Json::object();
}

void write(const std::string& key, const Json& record) {
    Prefs::SetString(key, Common::EncodeBase64(record.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

std::optional<int> toInt(const Json& value) {
    if (value.is_string()) return text::toInt(value.get_ref<const std::string&>());
    // The range check must come before lrint, whose result is narrowed to int.
    if (!value.is_number() || std::abs(value.get<double>()) > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(std::lrint(value.get<double>()));
}

} // namespace blorvy::json_record
