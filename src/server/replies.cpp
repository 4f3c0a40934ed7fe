/*
 * Turns the text of a server reply into changes of the session. EvaluateResponse() first deals
 * with replies that need no JSON, then reads the status, shows a message from the server, renews
 * an expired session, and leaves the rest to apply(), which chooses by request type. A sign-in
 * runs through onSignIn(), onLearnerAnnounced() and onProfile(), each being the answer to a later
 * request. The result goes back to httprequest::ReadResponse(): true finishes the request, false
 * marks it failed unless it is already obsolete. Handlers leave the text for the user in
 * Duvazuz::lastError.
 */
#include "server/replies.h"

#include "engine/device.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "server/events.h"
#include "server/login_state.h"
#include "server/offline_copy.h"
#include "server/recordings.h"
#include "server/request.h"
#include "server/saving.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "server/sign_in_reply.h"
#include "wire/encoding.h"

#include <nlohmann/json.hpp>

namespace blorvy::server {
namespace {

using Screen = LoginState::Screen;
using wire::Json;

constexpr int kMostDeviceQuestions = 3;
constexpr std::size_t kClientKindLength = 10;
constexpr int kSetAsideShown = 20;

struct Reply {
    Json json;
    int status;
    httprequest& request;

    std::optional<std::string> text(std::string_view key) const { return wire::textMember(json, key); }

    std::string serverMessage() const {
        return text("userMessage").value_or(text("messageDescription").value_or("Message from the server"));
    }
    // A status without a known text leaves lastError as it was, so a text set earlier survives.
    void takeStatusText() const {
        if (const auto known = wire::ESCerror(status)) Duvazuz::lastError = *known;
    }
};

bool rejectWith(const char* error) {
    Duvazuz::lastError = error;
    return false;
}

/// The server has answered, so asking again or falling back on the offline copy would be wrong.
bool failSignIn(const Reply& reply) {
    reply.request.finish();
    OnLoginFailure(nullptr);
    return false;
}

/// True when there is one, which has ended the session.
bool showServerMessage(const Reply& reply) {
    const bool hasMessage = wire::integerMember(reply.json, "messageCode").value_or(0) != 0 ||
                            (reply.status == wire::kOk && reply.json.contains("userMessage"));
    if (!hasMessage) return false;
    Duvazuz::lastError = reply.serverMessage();
    LoginState::lastErrorCode = reply.text("messageCode").value_or("");
    Duvazuz::SendLogOutWithError(Duvazuz::lastError);
    return true;
}

// A renewal must not ask for a renewal, or an expired answer to it would start the next one
// without end. The log-out and the offline upload have to reach apply(), which clears loginOK for
// the one and calls endOfflineSync() for the other, whatever the status.
bool asksForRenewal(const Reply& reply) {
    const int type = reply.request.type;
    if (type == QZevent::EVENT_ACTION_LOGOUT || type == QZevent::EVENT_POST_OFFLINE_DATA ||
        type == QZevent::EVENT_RELOGIN)
        return false;
    return reply.status == wire::kSessionExpired || reply.status == wire::kNotLoggedIn ||
           (reply.status == wire::kNotActivated && reply.text("messageCode") == "27");
}

void renewSession() {
    if (LoginState::State == Screen::CleverLoginWait) {
        LoginState::urlScheme.clear();
        LoginState::State = Screen::StartScreen;
    }
    SendRelogin();
}

bool onSignIn(const Reply& reply) {
    reply.takeStatusText();
    // The account is read only from a reply with a good status. The saved sign-in is written at
    // the very end, so a failed attempt leaves the earlier one in place.
    Duvazuz::isOnline = reply.status == wire::kOk && CrackLoginResponse(reply.json, true);
    if (!Duvazuz::isOnline) return failSignIn(reply);

    if (!Duvazuz::cleverLoginUsed) DevicePrefs::setString("urlScheme", "");
    if (const std::string agreement = agreementAddress(reply.json); !agreement.empty())
        LoginState::OnEulaMsg(agreement);
    else
        LoginState::OnPuxSelect();
    writeSavedLogin({Duvazuz::email, wire::md5Hex(session.passw), withoutOrders(reply.json), session.cleverLoginPass});
    return true;
}

bool onRenewal(const Reply& reply) {
    reply.takeStatusText();
    if (reply.status != wire::kOk) Duvazuz::isOnline = false;
    // A good status with a reply that CrackReLoginResponse() turns down still counts as handled
    // while isOnline is set; otherwise the sign-in fails. After a bad status isOnline is already
    // false, so failSignIn() runs.
    if (reply.status != wire::kOk || !CrackReLoginResponse(reply.json)) return Duvazuz::isOnline || failSignIn(reply);
    Duvazuz::isOnline = true;
    // A session that expired on the learner screen has no profile yet, and must go on to fetch it.
    session.reLoginInProgress = Duvazuz::loginOK;
    if (Duvazuz::loginOK || LoginState::waitingTime >= 0) SendActionEvent(Action::Login);
    return true;
}

bool onLearnerAnnounced(const Reply& reply) {
    reply.takeStatusText();
    if (reply.status != wire::kOk) return failSignIn(reply);
    // After a renewal in the middle of play the profile is already there and is not fetched again.
    // The exchange uses the flag up, so the next learner's profile is fetched.
    if (!std::exchange(session.reLoginInProgress, false)) GetBlob();
    return true;
}

bool onProfile(const Reply& reply) {
    if (reply.status != wire::kOk) return failSignIn(reply);
    const auto blob = reply.json.find("avatarData");
    // Null is allowed and is taken as an empty profile. A missing member is an error, since
    // value_or("") below would make it look like a learner without a save.
    if (blob == reply.json.end() || !(blob->is_string() || blob->is_null())) {
        log::error("Avatar Data Error");
        Duvazuz::lastError = "Error: Invalid account data.";
        return failSignIn(reply);
    }
    // failSignIn() is called for its effect and gives false, so the result is lessonNotSupported:
    // when that is set, the reply counts as handled.
    if (!takeFetchedProfile(reply.text("avatarData").value_or("")))
        return failSignIn(reply) || LoginState::lessonNotSupported;
    if (const auto aside = reply.json.find("setAside");
        aside != reply.json.end() && aside->is_array() && !aside->empty()) {
        log::info("The server kept aside {} of this learner's plays that another device's save took the place of.",
                  aside->size());
        session.setAsideShownUntil = Duvazuz::GetNewTimeStamp() + kSetAsideShown;
    }
    OnLoginSuccess(true);
    return true;
}

void onDeviceLastLogin(const Reply& reply) {
    // At request number 3 the flag stays set; at 4 it is cleared.
    session.sendGetDeviceLogin = session.sendGetDeviceLoginReqNum <= kMostDeviceQuestions;
    // Only the first ten characters of the version count: "1.2.3.4567890" gives "vez1.1.2.3.4567",
    // so builds that differ after that pass as the same kind. A reply without "lastlogin" changes
    // nothing more, but an empty one does not match and ends the session.
    const std::string ourKind = "vez1." + LocaleSettings::CLIENT_VERSION.substr(0, kClientKindLength);
    if (!reply.json.contains("lastlogin") || reply.text("lastlogin").value_or("").starts_with(ourKind)) return;
    session.sendGetDeviceLogin = false;
    Duvazuz::SendLogOutWithError("Thank you for using Blorvy Puxes.");
}

void onSchoolLogout(const Reply& reply) {
    // This comes before the look at the status, so that a refused log-out also leaves the waiting
    // state.
    returnFromSchoolLogout();
    if (reply.status != wire::kOk) return reply.takeStatusText();
    LoginState::message.clear();
    if (const auto page = reply.text("logoutUrl"); page && device::isWebAddress(*page)) device::openUrl(*page);
}

bool apply(const Reply& reply) {
    const bool ok = reply.status == wire::kOk;
    switch (reply.request.type) {
    case QZevent::EVENT_LOGIN: return onSignIn(reply);
    case QZevent::EVENT_RELOGIN: return onRenewal(reply);
    case QZevent::EVENT_ACTION_LOGIN: return onLearnerAnnounced(reply);
    case QZevent::EVENT_GETBLOB: return onProfile(reply);
    // The one plain request here whose bad status is returned as false, so that recover() can send
    // the save again.
    case QZevent::EVENT_SAVEASSET:
        if (ok) acknowledgeSave(reply.request);
        return ok;
    // A refused batch is finished all the same, but its events are not cleared from the log.
    case QZevent::EVENT_BATCH:
        if (ok) logEventClear(reply.request.eventRecords);
        break;
    // With "avatarData" in the reply, the server has kept its own blob, and only the events count
    // as delivered. The sync ends on a bad status too, or offlineDataSyncing would stay set.
    case QZevent::EVENT_POST_OFFLINE_DATA:
        if (ok) DeleteOfflineDataAsfterSync(reply.request.eventRecords, reply.text("avatarData"));
        endOfflineSync();
        break;
    case QZevent::EVENT_CHECK_VERSION:
        Duvazuz::lastError = reply.serverMessage();
        Duvazuz::SendLogOutWithError(Duvazuz::lastError);
        break;
    case QZevent::EVENT_GETDEVICELOG: onDeviceLastLogin(reply); break;
    case QZevent::EVENT_LOGOUT: onSchoolLogout(reply); break;
    case QZevent::EVENT_ACTION_LOGOUT: Duvazuz::loginOK = false; break;
    case QZevent::EVENT_GET_HFW: GotMastered(&reply.json); break;
    case QZevent::EVENT_GET_RECORDING: onRecordingLink(reply.text("link").value_or("")); break;
    }
    return true;
}

} // namespace

bool EvaluateResponse(std::string_view data, httprequest& entry) {
    if (entry.type == QZevent::EVENT_GET_REMEDIATION_LIST) {
        SessionHooks::remediationList(std::string(data));
        return true;
    }
    if (text::contains(data, "Bad request")) return rejectWith("Bad request.");
    if (text::contains(data, "404 Not Found") && text::contains(data, "<html>"))
        return rejectWith("Page not found. (Error 404)");
    // The error pages above are rejected first, so the upload can be tried again; any other text
    // without a success phrase passes the recording over.
    if (entry.type == QZevent::EVENT_FILE_UPLOAD) {
        onUploadAnswered(text::contains(data, "FILE uploaded") || text::contains(data, "success : File "));
        return true;
    }

    auto json = wire::parseJson(data);
    // A reply that does not parse and one without a numeric status are rejected alike. recover()
    // may then ask again, except for a sign-in, which it gives up at once.
    const auto status = json ? text::toInt(wire::textMember(*json, "status").value_or("")) : std::nullopt;
    if (!status) return rejectWith("No response from the server.");
    const Reply reply{std::move(*json), *status, entry};

    // Set before the handlers run, as a default for a status that ESCerror() does not know.
    if (entry.type == QZevent::EVENT_LOGIN || entry.type == QZevent::EVENT_RELOGIN)
        Duvazuz::lastError = fmt::format("Login error ({})", reply.status);
    // With the learner forgotten, there is nobody whose profile could be taken up.
    const bool startsLearner = entry.type == QZevent::EVENT_ACTION_LOGIN || entry.type == QZevent::EVENT_GETBLOB;
    // Other replies go on despite the message: a save that the server took must still be
    // acknowledged, and a sign-in with a bad status must still fail.
    if (showServerMessage(reply) && startsLearner && reply.status == wire::kOk) return true;
    if (asksForRenewal(reply)) {
        renewSession();
        return true;
    }
    if (reply.status != wire::kOk) {
        log::info("status {} description {}", reply.status, reply.text("description").value_or("none"));
        reply.takeStatusText();
        Duvazuz::lastError = reply.text("description").value_or(Duvazuz::lastError);
    }
    return apply(reply);
}

bool acceptStoredSignIn(const std::string& reply) {
    const auto json = wire::parseJson(reply);
    if (!json || !CrackLoginResponse(*json, false)) return false;
    // The account is known but there is no session, so CheckUpload(), for one, sends nothing. The
    // next line relies on ESCerror() having a text for kOk.
    Duvazuz::isOnline = false;
    Duvazuz::lastError = *wire::ESCerror(wire::kOk);
    return true;
}

} // namespace blorvy::server
