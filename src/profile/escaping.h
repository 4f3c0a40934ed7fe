#pragma once

#include <string>
#include <string_view>

/// Percent-escaping, which keeps a value from breaking the brackets around it.
namespace blorvy::escaping {

/// For properties: everything is escaped but ASCII letters, digits and the punctuation of a URI, less its brackets.
std::string encodeURI(std::string_view value);
std::string decodeURI(std::string_view value);

/// For the other values: only blanks, brackets and both kinds of quote, so that a plain value is stored as it is.
std::string encodeWord(std::string_view value);
/// The same for a value between quotes, which may keep its blanks.
std::string encodePhrase(std::string_view value);
/// Undoes either.
std::string decodeWord(std::string_view value);

} // namespace blorvy::escaping
