#pragma once

#include <string>

namespace blorvy::device {

/// Random, made once for each data folder.
std::string id();
/// "English", "Spanish" or "Korean", from the locale.
std::string language();
bool isWebAddress(std::string_view url);
/// Opens an http(s) address in the user's browser, without a shell; refuses anything else.
bool openUrl(const std::string& url);

} // namespace blorvy::device
