#include "server/session.h"

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/native_bridge.h"
#include "server/endpoints.h"
#include "server/events.h"
#include "server/login_state.h"
#include "server/offline_copy.h"
#include "server/request.h"
#include "server/sign_in.h"

#include <ctime>
#include <limits>

namespace blorvy {
namespace {

using server::session;

constexpr double MESSAGE_DELAY = 0.5, kGateSeconds = 3;
constexpr int INTERNET_CHECK_TIME = 30;
constexpr int PAUSE_DELAY = 300, LOGOUT_DELAY = 600, MAX_INACTIVE_TIME = 60, kLongestSleep = 300000;

/// Gives the network a moment to settle after a start or a return from the background.
void RefreshProxySettings() {
    log::info("RefreshProxySettings()");
    session.gateOpensAt = Time::real() + kGateSeconds;
}

void CheckSyncSettings() {
    const int sync = DevicePrefs::getInt("syncOfflineData");
    log::info("**** syncOfflineData = {}", sync);
    if (sync != 1) return;
    server::DeleteOfflineData();
    DevicePrefs::setInt("syncOfflineData", 0);
}

void CheckSleepTime(std::int64_t now) {
    const bool slept = session.lastSleepCheck != -1 && now - session.lastSleepCheck > kLongestSleep;
    if (slept && Duvazuz::isOnline && Duvazuz::loginOK) {
        log::info("Sending logout after sleep mode.");
        session.afterSleep = true;
        Duvazuz::ForceLogOut();
        server::OnLoginFailure(nullptr);
    }
    session.lastSleepCheck = session.afterSleep ? -1 : now;
}

void CheckAFK(std::int64_t now) {
    if (!Duvazuz::loginOK || !session.checkAFKEnabled) return;
    if (session.AFKStartTime == -1 || input::anyActivity()) session.AFKStartTime = now;
    const std::int64_t idle = now - session.AFKStartTime;
    if (idle >= PAUSE_DELAY && !Common::IsPaused()) {
        log::info("AFK -> PAUSE");
        Common::togglePause();
    }
    if (idle >= LOGOUT_DELAY) {
        session.AFKStartTime = -1;
        Duvazuz::SendNormalLogOut(true);
    }
}

void askToLogOut() {
    if (Common::IsPaused() || ActivityBoardFlags::askLogout || ActivityBoardFlags::confirmLeave) return;
    Common::PlaySFX("click");
    ActivityBoardFlags::askLogout = true;
    ActivityBoardFlags::countRewardTime = false;
}

void onBackKey() {
    if (scene::name() == "LoaderScene" || scene::name() == "LoadNewScene") return;
    if (scene::name() == "ActivityBoard") return askToLogOut();
    if (scene::name() == "StartScreen") {
        Duvazuz::ClearEvents();
        return engine::requestQuit();
    }
    SessionHooks::stopRecording(true);
    if (!Common::IsPaused()) SessionHooks::playSound("sfx/coach/coachwords/Cwords_pause");
    Common::togglePause();
}

} // namespace

void Duvazuz::create() {
    if (The) The->node().destroyNow();
    ClearEvents();
    session = {};
    loginOK = isOnline = logoutReqListWait = cleverLoginUsed = false;
    email.clear();
    lastError.clear();
    Common::internetCheckResult = true;
    LoginState::reset();

    The = scene::spawn<Duvazuz>();
    The->node().keepAcrossScenes();
    LocaleSettings::REGION = text::upper(NCC::NativeCodeConnection::GetVariant());
    log::info("REGION = {}", LocaleSettings::REGION);
    server::migrateUnencryptedOfflineData();
    CheckSyncSettings();
    Endpoints::InitServerURLs();
    RefreshProxySettings();
    session.internetCheckTimer = GetNewTimeStamp() + 1;
    session.serverTimestampTakenAt = Time::wallClock();
    session.serverTimestamp = static_cast<std::int64_t>(session.serverTimestampTakenAt);
}

std::int64_t Duvazuz::GetNewTimeStamp() {
    const auto utc = static_cast<std::time_t>(Time::wallClock());
    // Asked at every step. Local time moves to and from summer time at a whole minute, so its offset is looked up
    // once a minute.
    static std::time_t offsetsMinute = std::numeric_limits<std::time_t>::min();
    static long offset = 0;
    if (const std::time_t minute = utc / 60 - (utc % 60 < 0); minute != offsetsMinute) {
        std::tm local{};
        localtime_r(&utc, &local);
        offsetsMinute = minute;
        offset = local.tm_gmtoff;
    }
    return utc + offset;
}

void Duvazuz::update() {
    // Real time, or a logout from the pause board would never drain the queue. While requests are queued, at every
    // step: an answer is read at the step after it comes, and what it leads to is sent at once. A pump every half
    // second alone made each request take a second, and the sign-in's Start, three requests, two and a half.
    mSincePump += Time::kStep;
    if (mSincePump > MESSAGE_DELAY || !server::reqList.empty()) {
        mSincePump = 0;
        server::UpdateEvents();
        if (logoutReqListWait && server::reqList.empty()) server::NormalLogoutReqComplete();
    }
    runTimers();
    measureFrameRate();
    if (input::keyPressed(Key::Back)) onBackKey();
    if (loginOK && session.sendGetDeviceLogin && Common::InternetAvailable()) {
        session.sendGetDeviceLogin = false;
        ++session.sendGetDeviceLoginReqNum;
        server::SendGetDeviceLogEvent();
    }
}

void Duvazuz::runTimers() {
    const std::int64_t now = GetNewTimeStamp();
    // A clock that was set back, as at the end of summer time, must not put saving off for an hour.
    for (std::int64_t* timer : {&session.saveAssetTimer, &session.presenceTimer, &session.internetCheckTimer})
        *timer = std::min(*timer, now + INTERNET_CHECK_TIME);

    if (loginOK && session.saveAssetTimer < now) SaveAssetNow();
    if (loginOK && session.presenceTimer < now) {
        session.presenceTimer = now + server::PRESENCE_DELAY;
        server::SendActionEvent(server::Action::Online);
    }
    if (session.internetCheckTimer < now) {
        session.internetCheckTimer = now + INTERNET_CHECK_TIME;
        server::AddEvent(Endpoints::serverURL + "crossdomain.xml", QZevent::EVENT_CHECK_CONNECTION, "");
    }
    CheckSleepTime(now);
    CheckAFK(now);
}

void Duvazuz::measureFrameRate() {
    ++mFrames;
    const double elapsed = Time::wallClock() - mFramesSince;
    if (elapsed >= 0 && elapsed < 1) return;
    session.fps = elapsed > 0 ? static_cast<float>(mFrames / elapsed) : 0;
    mFrames = 0;
    mFramesSince += elapsed;
}

void Duvazuz::onApplicationPause(bool paused) {
    SessionHooks::stopRecording(paused);
    const std::int64_t now = GetNewTimeStamp();
    const bool signOnWaits = scene::name() != "StartScreen" && DevicePrefs::getString("urlSchemeNew") == "1";
    if (signOnWaits)
        SendLogOutWithError("Thank you for using Blorvy Puxes, we are currently processing your log in request.");

    // Only a platform that sets this preference has the time in the background limited.
    const int platformPause = DevicePrefs::getInt("ApplicationPause", -1);
    log::info("OnApplicationPause({}) ApplicationPause = {}", paused, platformPause);
    if (paused && platformPause == 1) {
        log::info("Saving asset here...");
        mGoneInactiveTime = now;
    }
    if (!paused && platformPause == 0) {
        CheckSyncSettings();
        const std::int64_t gone = std::exchange(mGoneInactiveTime, -1);
        if (gone > 0 && now - gone > MAX_INACTIVE_TIME && !signOnWaits) {
            log::info("SendNormalLogOut()");
            SendNormalLogOut(true);
        }
    }

    if (paused && loginOK) {
        session.sendGetDeviceLogin = true;
        session.sendGetDeviceLoginReqNum = 0;
    }
    RefreshProxySettings();
    if (!paused && isOnline && loginOK && !logoutReqListWait) server::SendActionEvent(server::Action::Online);
}

void Duvazuz::onApplicationQuit() {
    // The request will not leave any more, but the offline copy goes up at the next start.
    SaveAssetNow();
    ClearEvents();
    loginOK = false;
}

void Duvazuz::onMessage(const Message& message) {
    if (message.name == "didReceiveMemoryWarningDelegate") {
        log::warning("*********************** didReceiveMemoryWarningDelegate() ****************************");
        assets::dropUnused();
    }
    if (message.name == "OnConnectionLost") {
        log::warning("Connection lost. Loading login screen.");
        SaveAssetNow();
        SendLogOutWithError(lastError);
    }
}

void Duvazuz::EnableAFKCheck(bool enable) {
    session.checkAFKEnabled = enable;
    if (enable) ResetAFKTime();
}

void Duvazuz::ResetAFKTime() {
    session.AFKStartTime = -1;
}

void Duvazuz::OnExitScene() {
    if (!scene::name().starts_with("movie_")) return;
    const bool skipped = GreenButton::activeObject && GreenButton::activeObject->mClicked;
    SendReport(QZevent::EVENT_WATCHEDMOVIE, scene::name(), "Intro", skipped ? "0" : "1");
}

} // namespace blorvy
