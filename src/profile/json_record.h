#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

/// Small records that the profile keeps under one key, as Base64 of a JSON object.
namespace blorvy::json_record {

/// Without what is nested far deeper than any record; a discarded value when the text is not JSON.
nlohmann::ordered_json parse(const std::string& text);
/// An empty object when the key is empty or, with a line in the log, damaged.
nlohmann::ordered_json read(const std::string& key);
void write(const std::string& key, const nlohmann::ordered_json& record);
/// A JSON number, or a text that holds one, if it fits an int.
std::optional<int> toInt(const nlohmann::ordered_json& value);

} // namespace blorvy::json_record
