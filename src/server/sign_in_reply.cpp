/*
 * Turns the server's sign-in replies into session state and a list of learners.
 * `CrackLoginResponse` takes the token first, then the server time, the classes and the learners,
 * and updates the stored preferences only with at least one learner. A false return can therefore
 * leave earlier steps done, with the reason in `Duvazuz::lastError` or `LoginState::noChildren`.
 * `CrackReLoginResponse` stops after the token and the account id. The remaining functions find
 * the agreement's address and prepare a reply for offline use.
 */
#include "server/sign_in_reply.h"

#include "engine/clock.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "profile/player_data.h"
#include "server/login_state.h"
#include "server/session.h"
#include "server/state.h"
#include "wire/encoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace blorvy::server {
namespace {

using wire::Json;

std::string textOf(const Json& object, std::string_view key) {
    return wire::textMember(object, key).value_or("");
}

int numberOf(const Json& object, std::string_view key, int fallback = 0) {
    return text::toInt(textOf(object, key)).value_or(fallback);
}

// The result refers into `object` or to the shared empty list, so `object` must outlive it;
// passing a temporary would leave it dangling.
const Json& listOf(const Json& object, const char* key) {
    static const Json kEmpty = Json::array();
    const auto list = object.find(key);
    return list != object.end() && list->is_array() ? *list : kEmpty;
}

// The check comes before any assignment, so a refused token leaves the session as it was. A reply
// without a token passes and clears the stored one, while a missing `accountId` keeps the old.
bool takeToken(const Json& reply) {
    const auto token = wire::textMember(reply, "token");
    const auto isUnsafe = [](unsigned char c) { return c < ' ' || c == '"' || c == '\\' || c == 0x7F; };
    if (token && std::any_of(token->begin(), token->end(), isUnsafe)) {
        Duvazuz::lastError = "Invalid Token";
        return false;
    }
    session.hasLoginData = true;
    session.token = token;
    session.accountId = wire::textMember(reply, "accountId").value_or(session.accountId);
    return true;
}

std::string unescapeUrl(std::string_view escaped) {
    std::string url;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // "%2F" becomes "/" and moves on three characters; a "%" without readable hex digits after
        // it stays as it is.
        const auto byte = escaped[i] == '%' ? wire::fromHex(escaped.substr(i + 1, 2)) : std::nullopt;
        if (byte && !byte->empty()) {
            url += *byte;
            i += 2;
        } else {
            url += escaped[i];
        }
    }
    return url;
}

PuxData readLearner(const Json& child) {
    PuxData learner;
    learner.avatarID = numberOf(child, "avatarId");
    learner.name = textOf(child, "puxName");
    learner.gender = textOf(child, "puxGender");
    learner.firstName = textOf(child, "firstName");
    learner.lastName = textOf(child, "lastName");
    if (learner.firstName.empty() || learner.lastName.empty()) {
        learner.firstName = learner.name;
        learner.lastName.clear();
    }
    const std::string variant = textOf(child, "languageVariant");
    learner.language = variant == "ko-KR" ? "kr" : variant == "es-MX" ? "es" : "en";
    learner.classId = numberOf(child, "classId", -1);
    learner.readingSelfAssessment = numberOf(child, "readingSelfAssessment", 1);
    learner.workbookEnabled = numberOf(child, "enableWorkbooks") > 0;
    learner.recordingEnabled = numberOf(child, "enableKFGCRecording") != 0;
    learner.changeAssess = numberOf(child, "changeAssess");
    learner.eoyAssess = numberOf(child, "eoyAssess");
    // "LESSON_12" gives 12, and unreadable or negative text 0. Without the flag the field keeps
    // its default.
    if (numberOf(child, "changedLesson") != 0)
        learner.changedLesson =
            std::max(0, text::toInt(text::replace(textOf(child, "lesson"), "LESSON_", "")).value_or(0));

    std::vector<std::string> friends;
    for (const Json& other : listOf(child, "puxFriends"))
        friends.push_back(textOf(other, "friendPuxType") + "_" + textOf(other, "friendPuxName"));
    learner.friends = PuxData::friendsFrom(text::join(friends, " "));
    return learner;
}

} // namespace

bool CrackReLoginResponse(const Json& reply) {
    return takeToken(reply) && reply.contains("accountId");
}

bool CrackLoginResponse(const Json& reply, bool isOnline) {
    if (!takeToken(reply)) return false;
    // A stored reply carries an old time, so only an online one counts. The upper bound is 2 to
    // the power of 40: 1700000000 passes, 1700000000000 does not.
    if (const auto time = wire::integerMember(reply, "timestamp");
        isOnline && time && *time >= 0 && *time < 1LL << 40) {
        session.serverTimestamp = *time;
        session.serverTimestampTakenAt = Time::wallClock();
    }

    PlayerData::teacherClasses.clear();
    for (const Json& group : listOf(reply, "classes"))
        PlayerData::teacherClasses.push_back({textOf(group, "name"), numberOf(group, "id")});
    PlayerData::SortClasses();

    LoginState::ClearPuxData();
    const auto children = reply.find("childAccounts");
    if (children == reply.end() || !children->is_array()) log::warning("No childaccounts list");
    // True only for a list that is there and empty; a missing or malformed one falls through to
    // the invalid-data error below.
    LoginState::noChildren = children != reply.end() && *children == Json::array();
    for (const Json& child : listOf(reply, "childAccounts"))
        if (numberOf(child, "avatarId", -1) >= 0) LoginState::learners.push_back(readLearner(child));
    if (LoginState::learners.empty()) {
        if (!LoginState::noChildren) Duvazuz::lastError = "Error: Invalid account data.";
        return false;
    }

    // It names the learner who last played here; a sibling added since must not take that place.
    const std::string lastUsed = text::lower(DevicePrefs::getString("LastUsedPuxName"));
    if (std::ranges::none_of(LoginState::learners,
                             [&](const PuxData& each) { return text::lower(each.name) == lastUsed; }))
        DevicePrefs::setString("LastUsedPuxName", LoginState::learners.back().name);
    DevicePrefs::setString("LastLoginClever", Duvazuz::cleverLoginUsed ? "1" : "0");
    session.accountRelogin = false;
    return true;
}

std::string agreementAddress(const Json& reply) {
    std::string escaped;
    // The last child with an address wins, but one in the reply itself comes before them all.
    for (const Json& child : listOf(reply, "childAccounts"))
        escaped = wire::textMember(child, "eulaurl").value_or(escaped);
    const std::string address = unescapeUrl(wire::textMember(reply, "eulaurl").value_or(escaped));
    return device::isWebAddress(address) ? address : "";
}

std::string withoutOrders(Json reply) {
    // A reply without the list gets a null one here, which the loop passes over. Text becomes "0"
    // and anything else 0, so `readLearner` later finds no change of lesson and no assessment
    // ordered.
    for (Json& child : reply["childAccounts"])
        for (const char* order : {"changedLesson", "changeAssess", "eoyAssess"})
            if (child.contains(order)) child[order] = child[order].is_string() ? Json("0") : Json(0);
    return wire::toText(reply);
}

} // namespace blorvy::server
