#pragma once

#include <string>
#include <utility>

/// Each target gives one input to code that reads what comes from outside. An exception that escapes is a finding.
namespace blorvy::fuzz {

/// Bracket text and packed blobs, as far as their syntax goes.
void brackets(const std::string& input);
/// The text of a whole profile, taken up as at a sign-in and saved again.
void profile(const std::string& input);
/// First line: the number of a request type. Then the account server's reply to it.
void replies(const std::string& input);
/// First line: a file of the data folder, or a key of the profile. Then what is stored there.
void records(const std::string& input);
/// First line: a path of the account server. Then the body, in which "TOKEN" stands for a good token.
void requests(const std::string& input);
/// A lesson page's message, or, when it starts with "/", a path that it asks the page server for.
void pages(const std::string& input);
/// A binary glTF model.
void models(const std::string& input);
/// A PNG picture, read whole and row by row.
void pictures(const std::string& input);
/// A sound file.
void sounds(const std::string& input);
/// First line: a text file of the content, such as "dataset" or "tables/buckets". Then what it holds; every reader
/// of the course's tables then reads the content.
void tables(const std::string& input);

/// Ends the program as a finding unless the condition holds.
void require(bool condition, const char* promise);
/// The first line and the rest.
std::pair<std::string, std::string> splitHead(const std::string& input);

} // namespace blorvy::fuzz
