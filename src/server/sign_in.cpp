/*
 * Builds the account requests, queues them as events, and moves the game between playing and the
 * start screen when they succeed or fail. `SendLoginEvent` and `SendCleverLoginEvent` note in
 * `Duvazuz` and `session` who is signing in; the renewals and the offline sign-in draw on those
 * notes later. `OnLoginSuccess` raises the session flags and loads the first scene, while
 * `OnLoginFailure` may try the offline copy before it reports an error. A logout chooses the next
 * screen first and then goes through `endSession`, which does not set `LoginState::State` itself.
 */
#include "server/sign_in.h"

#include "engine/device.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/calls.h"
#include "flow/demo_mark.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/content_loader.h"
#include "server/endpoints.h"
#include "server/events.h"
#include "server/login_state.h"
#include "server/offline_copy.h"
#include "server/recordings.h"
#include "server/replies.h"
#include "server/request.h"
#include "server/saving.h"
#include "server/session.h"
#include "wire/encoding.h"
#include "wire/envelope.h"

#include <nlohmann/json.hpp>

namespace blorvy::server {
namespace {

const std::string kDiskIsFull = "The disk of this computer is full.";

using Screen = LoginState::Screen;
using wire::Json;

void post(const std::string& verb, int type, const Json& body) {
    AddEvent(Endpoints::accountUrl(verb), type, wire::toText(body));
}

// False after a school sign-in, which clears both, so neither `SendRelogin` nor `ReLogin` sends a
// password for such a session.
bool hasCredentials() {
    return !Duvazuz::email.empty() && !session.passw.empty();
}

// `type` alone tells a fresh sign-in from a renewal; the body is the same, with the MD5 digest in
// place of the typed password.
void postCredentials(int type) {
    Duvazuz::cleverLoginUsed = false;
    post(Endpoints::loginAs, type,
         {{"email", withoutDemoMark(Duvazuz::email)},
          {"password", wire::md5Hex(session.passw)},
          {"content", LocaleSettings::CLIENT_VERSION},
          {"deviceid", device::id()}});
}

Json tokenAndPass() {
    Json body = {{"token", GetTokenStr()}};
    if (!session.cleverLoginPass.empty()) body["cleverlogin"] = session.cleverLoginPass;
    return body;
}

// Puts the AFK timers back to -1, their value in a new session, and lowers the flag of a waiting
// logout, without which `SendNormalLogOut` would ignore the next call.
void stopPlaying() {
    Duvazuz::loginOK = false;
    Duvazuz::logoutReqListWait = false;
    session.reLoginInProgress = false;
    session.lastSleepCheck = session.AFKStartTime = -1;
    SessionHooks::endLogoutProcessing();
    // It toggles, so calling it unpaused would pause the start screen.
    if (Common::IsPaused()) Common::togglePause();
}

void showStartScreen() {
    if (scene::name() != "StartScreen") Duvazuz::LoadStartScene();
}

void endSession() {
    stopPlaying();
    forgetLearner();
    AB::UnloadAll();
    showStartScreen();
}

bool signInFromOfflineCopy() {
    const auto login = readSavedLogin();
    const auto saved = readBlobFile(kSavedBlobFile);
    if (!login || !saved) return false;
    log::info("Loading login data {}", kLoginFile);
    // The typed password is hashed the same way as for the server, and the e-mail is compared as
    // typed, with its demo mark still on.
    const bool samePassword =
        hasCredentials() && login->email == Duvazuz::email && login->digest == wire::md5Hex(session.passw);
    // A school learner has typed nothing to compare, so a stored school pass counts, but only on
    // the screen that `returnFromSchoolLogout` chooses when there is no internet.
    const bool schoolLearner = !login->schoolPass.empty() && LoginState::State == Screen::CleverOfflineLogin;
    if (!(samePassword || schoolLearner)) {
        log::info("{} has no login data for this sign-in", kLoginFile);
        return false;
    }
    if (!acceptStoredSignIn(login->reply)) return false;
    session.puxID = saved->learner;
    LoginState::OnPuxSelect();
    return true;
}

} // namespace

std::string withoutDemoMark(std::string email) {
    if (hasDemoMark(email)) email.resize(email.size() - demoMark().size());
    return email;
}

void SendLoginEvent(const std::string& email, const std::string& password) {
    Duvazuz::ClearEvents();
    Duvazuz::email = email;
    session.passw = password;
    // A pass left from a school sign-in would otherwise still go out in `tokenAndPass`.
    session.cleverLoginPass.clear();
    // The server may answer now where it did not at the last probe, or a certificate may be trusted since: the
    // sign-in waits for a probe of its own.
    if (!Common::internetCheckResult)
        AddEvent(Endpoints::serverURL + "crossdomain.xml", QZevent::EVENT_CHECK_CONNECTION, "");
    postCredentials(QZevent::EVENT_LOGIN);
}

void SendCleverLoginEvent(const std::string& callback) {
    Duvazuz::ClearEvents();
    Duvazuz::email.clear();
    Duvazuz::cleverLoginUsed = true;
    session.passw.clear();
    // What is left after taking out the key is the pass: "cleverlogin=abc" gives "abc".
    session.cleverLoginPass = text::replace(callback, "cleverlogin=", "");
    post(Endpoints::loginAs, QZevent::EVENT_LOGIN,
         {{"email", ""},
          {"password", ""},
          {"content", LocaleSettings::CLIENT_VERSION},
          {"cleverlogin", session.cleverLoginPass},
          {"deviceid", device::id()}});
}

void SendRelogin() {
    Duvazuz::ClearEvents();
    if (hasCredentials()) postCredentials(QZevent::EVENT_RELOGIN);
}

void ReLogin() {
    if (Duvazuz::cleverLoginUsed || !hasCredentials()) return;
    // Makes a failure lead straight back to the start screen; `CrackLoginResponse` or
    // `OnLoginFailure` lowers it again.
    session.accountRelogin = true;
    SendLoginEvent(Duvazuz::email, session.passw);
}

void forgetLearner() {
    PlayerData::ClearAll();
    endLifetime(Lifetime::Learner);
    session.lastLoadedUserAsset.clear();
}

// `learner` is a copy, so the clearing cannot touch it even if it came from the store, and it is
// moved away only after the last field is read.
void beginLearner(PuxData learner) {
    forgetLearner();
    PlayerData::SetPuxID(learner.avatarID);
    PlayerData::avatarId = learner.avatarID;
    PlayerData::puxName = learner.name;
    PlayerData::gender = learner.gender;
    PlayerData::changedLesson = learner.changedLesson;
    Prefs::SetInt("gotsex", 1);
    Prefs::SetInt("PuxSex", learner.gender == "F" ? 2 : 1);
    PuxMain::SetPuxName(learner.name);
    PlayerData::selectedPuxData = std::move(learner);
}

void PuxSelected(const PuxData& learner) {
    if (!session.offlineDataSyncing) DevicePrefs::setString("LastUsedPuxName", learner.name);
    beginLearner(learner);
    if (!session.offlineDataSyncing) SendActionEvent(Action::Login);
}

void CheckVersion() {
    // The flag goes up before the answer is known, so a check that fails is not repeated.
    if (std::exchange(session.versionChecked, true)) return;
    post(Endpoints::checkVersion, QZevent::EVENT_CHECK_VERSION, {{"content", LocaleSettings::CLIENT_VERSION}});
}

void sendEulaAccepted(int puxId, bool accepted) {
    post(Endpoints::eulaAccepted, QZevent::EVENT_EULA_ACCEPTED,
         {{"avatarId", std::to_string(puxId)}, {"accepted", accepted ? "1" : "0"}});
}

void SendGetDeviceLogEvent() {
    Json body = tokenAndPass();
    body["deviceid"] = device::id();
    post(Endpoints::getDeviceLog, QZevent::EVENT_GETDEVICELOG, body);
}

std::string GetTokenStr() {
    return session.token.value_or("TOKEN_UNDEFINED");
}

void OnLoginSuccess(bool online) {
    if (online) {
        Duvazuz::SendReport(QZevent::EVENT_INFO,
                            fmt::format("LOGGED-IN-AS_LESSON_{}_MODE_{}", PuxMain::GetLesson(), PuxMain::GetModeI()));
        if (PuxMain::GetDemoMode()) Duvazuz::SendReport(QZevent::EVENT_INFO, "WINNERMODE_ON");
        LoginState::message = Locale::Get("Login successful!");
    }
    PlayerData::SetDataOnLogin();
    Duvazuz::isOnline = online;
    Duvazuz::loginOK = true;
    // First due 20 after the present stamp: at 1000 it is set to 1020.
    session.presenceTimer = Duvazuz::GetNewTimeStamp() + PRESENCE_DELAY;
    resumeUploads();
    SessionHooks::loadSceneOnLogin();
}

void OnLoginFailure(const httprequest* undelivered) {
    const int type = undelivered ? undelivered->type : QZevent::EVENT_LOGIN;
    log::info("OnLoginFailure {} {}", type, session.offlineDataSyncing ? "Syncing" : "");
    if (type == QZevent::EVENT_POST_OFFLINE_DATA) return endOfflineSync();
    if (type == QZevent::EVENT_GET_HFW) return GotMastered(nullptr);
    if (type != QZevent::EVENT_LOGIN && type != QZevent::EVENT_ACTION_LOGIN && type != QZevent::EVENT_RELOGIN) return;

    // What was played since the last save waits in the offline copy.
    if (Duvazuz::loginOK) Duvazuz::SaveAssetNow();
    // Clears `loginOK`, so the save has to come before it, and a second failure in a row does not
    // save again.
    stopPlaying();
    if (std::exchange(session.accountRelogin, false)) {
        LoginState::restart();
    } else if (LoginState::lessonNotSupported) {
        // Back to the choice of learner, for which `ReLogin` fetches the list again; after a
        // school sign-in it returns at once.
        LoginState::State = Screen::PuxSelect;
        ReLogin();
        LoginState::message = Duvazuz::lastError;
    } else if (LoginState::noChildren || session.afterSleep) {
        LoginState::restart();
    } else if (!undelivered || !signInFromOfflineCopy()) {
        // Reached when the server refused, or when the offline copy could not stand in; a refusal
        // never tries the copy.
        const bool isError = !text::contains(Duvazuz::lastError, "Successful");
        // The game's own server keeps its store on this disk, and then can only call it an internal error.
        const std::string reason = isError && !hasRoomToSave()               ? Locale::Get(kDiskIsFull)
                                   : isConnectionProblem(Duvazuz::lastError) ? Locale::Get(Duvazuz::lastError)
                                                                             : Duvazuz::lastError;
        LoginState::restart(isError ? Locale::Get("Login failed!") + "\n" + reason : "");
    }
    showStartScreen();
}

void NormalLogoutReqComplete() {
    // The logout is queued and flushed while the learner is still known; `endSession` forgets
    // them.
    SendActionEvent(Action::Logout);
    flushRequests();
    LoginState::message.clear();
    endSession();
}

void returnFromSchoolLogout() {
    LoginState::State = Common::InternetAvailable() ? Screen::Init : Screen::CleverOfflineLogin;
}

} // namespace blorvy::server

namespace blorvy {

void Duvazuz::SendNormalLogOut(bool backToLoginScreen) {
    // Later calls are ignored until `stopPlaying` lowers the flag, so a repeated call neither
    // saves twice nor changes the chosen screen.
    if (logoutReqListWait) return;
    calls::stopDanceStudio();
    SaveAssetNow();
    LoginState::State = backToLoginScreen ? LoginState::Screen::Init : LoginState::Screen::PuxSelect;
    // Only asks for the logout; the session ends in `NormalLogoutReqComplete`.
    logoutReqListWait = true;
}

// Ends the session at once, without the save and the logout action of the normal way.
void Duvazuz::SendLogOutWithError(Text message) {
    log::warning("SendLogOutWithError({})", message);
    calls::stopDanceStudio();
    LoginState::restart(message);
    server::endSession();
}

void Duvazuz::SendCleverLogoutEvent() {
    server::post(Endpoints::logoutAs, QZevent::EVENT_LOGOUT, server::tokenAndPass());
}

void Duvazuz::LoadStartScene() {
    SessionHooks::playMusicTheme("menu2");
    Common::gStartWait = true;
    LoaderSceneFlags::skipBundleAndVideo = true;
    Common::ChangeScene("StartScreen");
}

bool Duvazuz::hasToken() {
    return server::session.token.has_value();
}

} // namespace blorvy
