/*
 * Turns what happens in the game into JSON events and decides which way they leave. Learning
 * events enter through SendReport, get their name and details from describe and their time, token
 * and learner from eventHead, and are then only stored; a later batch carries them. Feedback and
 * requests for upload links skip the file and are queued at once. Login, logout and presence go
 * through SendActionEvent, which either queues the event directly or stores it and asks for a
 * batch. Both entries do nothing without login data in the session.
 */
#include "server/events.h"

#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "server/endpoints.h"
#include "server/request.h"
#include "server/saving.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "wire/envelope.h"

#include <nlohmann/json.hpp>
#include <sys/utsname.h>

#include <cmath>

namespace blorvy::server {
namespace {

using wire::Json;
using Text = const std::string&;

struct Event {
    const char* name;
    Json details;
};

// The last time told by the server plus the seconds that have passed here since then, so a device
// clock that is wrong by a constant does no harm. With server time 1000 taken at 50.0, a clock of
// 62.7 gives 1012.
std::int64_t GetNewServerTimeStamp() {
    return session.serverTimestamp + static_cast<std::int64_t>(Time::wallClock() - session.serverTimestampTakenAt);
}

Json eventHead() {
    return {{"timestamp", GetNewServerTimeStamp()}, {"token", GetTokenStr()}, {"puxId", PlayerData::GetPuxID()}};
}

Json modeObject() {
    return {{"level", Duvazuz::GetLevelID()}, {"lesson", Duvazuz::GetLessonID()}, {"mode", Duvazuz::GetModeID()}};
}

/// The details of most events: the mode, and then these members.
Json inMode(const Json& members = Json::object()) {
    Json details = {{"mode", modeObject()}};
    // On equal keys the later value wins, so a member called "mode" would replace the mode object.
    details.update(members);
    return details;
}

/// Adds the member unless its value is empty.
Json with(Json object, const char* key, Text value) {
    if (!value.empty()) object[key] = value;
    return object;
}

Json attempt(Text content, Text success) {
    return inMode(
        {{"contentAttempt", {{"content", content}, {"success", success}}}, {"module", Duvazuz::GetModuleID()}});
}

// Percent-encodes byte by byte, after double quotes have become single ones: a "b" turns into
// a%20%27b%27. The loop variable is unsigned because isalnum is undefined for negative values,
// which the bytes of non-English letters could otherwise be.
std::string escapedDetails(Text details) {
    std::string escaped;
    for (const unsigned char c : text::replace(details, "\"", "'")) {
        const bool isPlain = std::isalnum(c) || c == '-' || c == '_' || c == '.';
        escaped += isPlain ? std::string(1, c) : fmt::format("%{:02x}", c);
    }
    return escaped;
}

// The arguments name the place that was left, while inMode adds the present one. Empty parts are
// omitted, and with three empty parts there is no "oldmode" at all.
Json lessonChange(Text level, Text lesson, Text mode) {
    const Json old = with(with(with(Json::object(), "level", level), "lesson", lesson), "mode", mode);
    return old.empty() ? inMode() : inMode({{"oldmode", old}});
}

// Puts the question in front of the word, but only for ids whose mode code is a bare N: with
// question 3, LESSON_5_MODE_N_CONTENT_CAT becomes LESSON_5_MODE_N_CONTENT_3_CAT. In other modes
// the marker is not found and the id stays as it is.
std::string clickedWordId(Text word, Text question) {
    const std::string id = Duvazuz::GetContentID(word);
    return question.empty() ? id : text::replace(id, "MODE_N_CONTENT_", "MODE_N_CONTENT_" + question + "_");
}

// What the four texts mean depends on the type. A type without a case here yields nothing, and
// SendReport then stores no event.
std::optional<Event> describe(int type, Text arg, Text arg2, Text arg3, Text arg4) {
    const int number = text::toInt(arg).value_or(0);
    const std::string module = Duvazuz::GetModuleID();
    switch (type) {
    case QZevent::EVENT_ENTERSMODULE:
        return Event{"PUX_ENTERS_MODULE", inMode({{"module", Duvazuz::GetModuleID(arg)}})};
    case QZevent::EVENT_EXITSMODULE:
        return Event{"PUX_EXITS_MODULE", inMode({{"module", Duvazuz::GetModuleID(arg)}, {"exitType", arg2}})};
    case QZevent::EVENT_BEGINSCURRICULUM: return Event{"PUX_BEGINS_CURR", inMode()};
    case QZevent::EVENT_ENDSCURRICULUM: return Event{"PUX_ENDS_CURR", inMode({{"bookhalf", Curriculum::bookHalf}})};
    case QZevent::EVENT_MASTEREDCONTENT:
        return Event{"PUX_MASTERED_CONTENT", with(inMode({{"content", Duvazuz::GetContentID(arg)}, {"module", module}}),
                                                  "played", arg2 == "automastered" ? "MASTERED" : "")};
    case QZevent::EVENT_GOTCONTENT:
        return Event{"PUX_GOT_CONTENT", with(attempt(Duvazuz::GetContentID(arg), arg2), "phoneme", ESCcleantext(arg3))};
    case QZevent::EVENT_GOTWBCONTENT: {
        // GetContentID has cleaned the word already; cleaning the joined id also covers the
        // phoneme and puts the whole id in upper case.
        Json details = attempt(ESCcleantext(Duvazuz::GetContentID(arg) + "_PHONEME_" + arg3), arg2);
        details["phoneme"] = ESCcleantext(arg3);
        return Event{"PUX_GOT_CONTENT", with(details, "played", arg4)};
    }
    case QZevent::EVENT_CLICKEDWORD: return Event{"PUX_CLICKED_WORD", attempt(clickedWordId(arg, arg3), arg2)};
    case QZevent::EVENT_HAS_DIFFICULTY:
        return Event{"PUX_HAS_DIFFICULTY", inMode({{"played", arg2}, {"content", arg}, {"module", module}})};
    case QZevent::EVENT_EARNEDPOINTS: return Event{"PUX_EARNED_POINTS", inMode({{"points", arg}, {"module", module}})};
    case QZevent::EVENT_EARNEDCOINS: return Event{"PUX_EARNED_COINS", inMode({{"coins", number}, {"module", module}})};
    case QZevent::EVENT_SPENTCOINS:
        return Event{"PUX_SPENT_COINS", {{"shop", number & 3}, {"item", "ITEM_" + arg2}, {"coins", number}}};
    case QZevent::EVENT_PLAYEDSTORY: return Event{"PUX_PLAYED_STORY", inMode({{"lesson", "LESSON_" + arg}})};
    case QZevent::EVENT_WATCHEDMOVIE:
        return Event{"PUX_WATCHED_VIDEO",
                     {{"VideoName", arg}, {"VideoType", arg2}, {"Completed", arg3}, {"mode", modeObject()}}};
    case QZevent::EVENT_ASSESSED:
        // Level and lesson alone are reported here, so modeObject, which adds the mode id, does
        // not fit.
        return Event{"PUX_ASSESSED",
                     {{"mode", {{"level", Duvazuz::GetLevelID()}, {"lesson", Duvazuz::GetLessonID()}}}}};
    case QZevent::EVENT_CHANGEDLESSON: return Event{"PUX_CHANGED_LESSON", lessonChange(arg, arg2, arg3)};
    case QZevent::EVENT_INFO: return Event{"PUX_INFO", {{"content", arg}}};
    case QZevent::EVENT_CLIENTERROR:
        return Event{"CLIENT_ERROR", {{"errorcode", arg}, {"description", arg2}, {"details", escapedDetails(arg3)}}};
    }
    return std::nullopt;
}

// Goes out directly instead of waiting in the file. A rating that is not a number is sent as 0.
void sendFeedback(Text rating) {
    Json body = eventHead();
    body.update(inMode({{"module", Duvazuz::GetModuleID()}, {"content", text::toInt(rating).value_or(0)}}));
    AddEvent(Endpoints::accountUrl("feedback"), QZevent::EVENT_FEEDBACK, wire::toText(body));
}

// A learner text that is not a number falls back to the present learner.
void askForUploadLink(Text contentId, Text learner) {
    const Json body = {{"token", GetTokenStr()},
                       {"avatarId", text::toInt(learner).value_or(PlayerData::GetPuxID())},
                       {"contentId", contentId}};
    AddEvent(Endpoints::accountUrl("get-upload-link"), QZevent::EVENT_GET_RECORDING, wire::toText(body));
}

std::string actionEvent(Action action) {
    const bool isLogin = action == Action::Login;
    const std::string name = isLogin ? "login" : action == Action::Logout ? "logout" : "online";
    // Idleness changes only the type token: a paused game reports PUX_IDLE, while the action in
    // the details is still "online".
    const bool isIdle = action == Action::Online && Common::IsPaused();
    Json event = {{"token", GetTokenStr()},
                  {"timestamp", GetNewServerTimeStamp()},
                  {"puxId", PlayerData::GetPuxID()},
                  {"eventTypeToken", isIdle ? "PUX_IDLE" : "PUX_" + text::upper(name)}};
    if (isLogin) event["deviceid"] = device::id();
    const std::string content =
        isLogin ? LocaleSettings::CLIENT_VERSION + "_" + GetSystemInfo(false) : GetSystemInfo(true);
    event["eventDetails"] = {{"action", name}, {"content", content}};
    return wire::toText(event);
}

} // namespace

std::string GetSystemInfo(bool withProcessor) {
    utsname system{};
    uname(&system);
    // The frame rate is cut, not rounded, to two decimals: 59.987 becomes 59.98.
    return fmt::format("{}FPS_{}_DEVICE_{}", withProcessor ? fmt::format("CPU_{}_", system.machine) : "",
                       std::floor(session.fps * 100.0) / 100, Common::GetDeviceString(system.sysname));
}

void SendSavedReport(int type, const std::string& json) {
    if (json.empty()) return log::info("SendSavedReport - COULD NOT SENT, because there's no data");
    AddEvent(Endpoints::eventUrl(), type, json);
}

void SendActionEvent(Action action) {
    if (!session.hasLoginData) return log::info("No logindata!");
    const std::string event = actionEvent(action);
    const int type = action == Action::Login    ? QZevent::EVENT_ACTION_LOGIN
                     : action == Action::Logout ? QZevent::EVENT_ACTION_LOGOUT
                                                : QZevent::EVENT_ACTION;
    const bool isRenewing = session.reLoginInProgress || session.offlineDataSyncing;
    if (isRenewing || (Duvazuz::isOnline && action != Action::Online)) {
        // Queued ahead of the login or logout, so that the stored events come before it. During a
        // renewed sign-in or an offline upload the file is left alone; the upload carries stored
        // events itself.
        if (!isRenewing && !Duvazuz::logoutReqListWait) SendBatchEvents();
        AddEvent(Endpoints::eventUrl(), type, "[" + event + "]");
    } else {
        // Presence events, and any event while offline, wait in the file. Offline, the call for a
        // batch returns at once and the event stays stored.
        logEventAdd(event);
        SendBatchEvents();
    }
    // No server answers an offline login, so the profile has to be asked for here.
    if (!Duvazuz::isOnline && action == Action::Login) GetBlob();
}

} // namespace blorvy::server

void blorvy::Duvazuz::SendReport(int type, Text arg, Text arg2, Text arg3, Text arg4) {
    using namespace server;
    // A scene that ends after the sign-out has no learner left to report on.
    if (!session.hasLoginData || PlayerData::GetPuxID() < 0) return;
    if (type == QZevent::EVENT_FEEDBACK) return sendFeedback(arg);
    if (type == QZevent::EVENT_GET_RECORDING) return askForUploadLink(arg, arg2);
    // Here arg is the address and arg2 the body. The type has no case in describe, so nothing is
    // stored for it afterwards.
    if (type == QZevent::EVENT_FILE_UPLOAD && !arg2.empty()) AddEvent(arg, type, arg2);

    const auto event = describe(type, arg, arg2, arg3, arg4);
    if (!event) return;
    // The timestamp is fixed now, so an event sent days later still tells when it happened; the
    // token is replaced when the batch is built.
    Json json = eventHead();
    json["eventTypeToken"] = event->name;
    json["eventDetails"] = event->details;
    logEventAdd(wire::toText(json));
}
