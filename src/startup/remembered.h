#pragma once

#include <optional>
#include <string>

/// What the start screen keeps between runs, in the device's preferences. Secrets are stored encrypted.
namespace blorvy::startup {

struct Credentials {
    std::string email, password;
};

/// Nothing when "Remember me" was not ticked; empty fields when the record is damaged.
std::optional<Credentials> LoadLoginData();
/// Nothing forgets the record.
void SaveLogin(const std::optional<Credentials>& credentials);

/// Leaves the school service's callback for the start screen. False, and nothing stored, for any other address.
bool receiveSchoolSignOn(const std::string& url);
/// The last callback, used or not; "" when there is none.
std::string storedSchoolSignOn();

} // namespace blorvy::startup
