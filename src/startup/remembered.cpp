/*
 * Keeps the last sign-in and the school callback as text in DevicePrefs. SaveLogin joins the plain
 * e-mail, the encrypted password and, if one is stored, the encrypted callback with colons and
 * wraps the whole in Base64. LoadLoginData undoes this but takes only the first two fields;
 * storedSchoolSignOn reads the callback from its own entry.
 */
#include "startup/remembered.h"

#include "engine/preferences.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "server/encryption.h"

namespace blorvy::startup {
namespace {

const std::string kRecord = "loginCredentials";

/// Earlier versions, and a platform's own handler, store the text as it is.
std::string reveal(const std::string& stored) {
    return EncryptionHelper::Decrypt(stored).value_or(stored);
}

} // namespace

std::optional<Credentials> LoadLoginData() {
    const std::string record = DevicePrefs::getString(kRecord);
    if (record.empty()) return std::nullopt;
    // A record that is not Base64 becomes "", which has too few fields and so ends as empty
    // Credentials, not as nullopt.
    const auto fields = text::split(Common::DecodeBase64(record).value_or(""), ':');
    return fields.size() < 2 ? Credentials{} : Credentials{fields[0], reveal(fields[1])};
}

void SaveLogin(const std::optional<Credentials>& credentials) {
    if (!credentials) return DevicePrefs::setString(kRecord, "");
    std::string record = credentials->email + ":" + EncryptionHelper::Encrypt(credentials->password) + ":";
    if (const std::string signOn = storedSchoolSignOn(); !signOn.empty())
        record += EncryptionHelper::Encrypt(signOn) + ":";
    DevicePrefs::setString(kRecord, Common::EncodeBase64(record));
}

bool receiveSchoolSignOn(const std::string& url) {
    if (!text::contains(url, "cleverlogin")) return false;
    DevicePrefs::setString("urlScheme", EncryptionHelper::Encrypt(url));
    DevicePrefs::setString("urlSchemeNew", "1");
    return true;
}

std::string storedSchoolSignOn() {
    return reveal(DevicePrefs::getString("urlScheme"));
}

} // namespace blorvy::startup
