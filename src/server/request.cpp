#include "server/request.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "server/replies.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "wire/crc32.h"
#include "wire/envelope.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace blorvy::server {
namespace {

constexpr double kResendDelay = 1;
/// A server that is busy says so at once; it is asked again later and later, as it asks and at least twice as long
/// each time, and less than a minute. Each waits a little more or less than the others, so that not all come at once.
constexpr int kMostBusyAnswers = 10, kHttpBusy = 503;
constexpr double kLongestBackOff = 60, kSpread = 0.25;

double backOff(const http::Transfer& transfer, int busyAnswers) {
    double asked = 0;
    for (const auto& [name, value] : transfer.headers)
        if (text::lower(name) == "retry-after") asked = text::toInt(value).value_or(0);
    const double doubled = kResendDelay * static_cast<double>(1 << std::min(busyAnswers, 6));
    static std::minstd_rand spread(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const double share = std::uniform_real_distribution<double>(1 - kSpread, 1 + kSpread)(spread);
    return std::min(kLongestBackOff, std::max(asked, doubled)) * share;
}
constexpr std::size_t kLoggedLength = 600;
const std::string kNoResponse = "No response from the server.";
const std::string kNoInternet = "No Internet Available!";
const std::string kUntrusted = "This computer does not trust the server's certificate.";
const std::string kOtherName = "The server's certificate is made out to another name.";

/// What a parent or teacher is told of a transfer that got no reply.
const std::string& causeOf(const http::Transfer& transfer, bool timedOut) {
    if (timedOut) return kNoResponse;
    switch (transfer.failure) {
    case http::Failure::Untrusted: return kUntrusted;
    case http::Failure::OtherName: return kOtherName;
    default: return kNoResponse;
    }
}

bool isProbeUnderWay() {
    return std::any_of(reqList.begin(), reqList.end(), [](const auto& request) {
        return request->type == QZevent::EVENT_CHECK_CONNECTION && !request->IsObsolete();
    });
}

bool isSessionCritical(int type) {
    constexpr int kTypes[] = {QZevent::EVENT_LOGIN,         QZevent::EVENT_RELOGIN,          QZevent::EVENT_SAVEASSET,
                              QZevent::EVENT_CHECK_VERSION, QZevent::EVENT_CHECK_CONNECTION, QZevent::EVENT_LOGOUT,
                              QZevent::EVENT_GETDEVICELOG};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool isSaveUnderWay() {
    return std::any_of(reqList.begin(), reqList.end(), [](const auto& request) {
        return request->type == QZevent::EVENT_SAVEASSET && request->isUnderWay();
    });
}

std::string forLog(std::string_view json) {
    return wire::withoutSecrets(json.substr(0, kLoggedLength));
}

/// The step in which a request last left, or tried to.
long gSentInStep = -1;

bool sentInThisStep() {
    return gSentInStep == Time::stepCount();
}

bool step(httprequest& request) {
    try {
        if (!request.Process()) return false;
        gSentInStep = Time::stepCount();
        return true;
    } catch (const std::exception& error) {
        log::error("Request of type {} failed: {}", request.type, error.what());
        request.finish();
        return false;
    }
}

} // namespace

bool httprequest::Process() {
    switch (mState) {
    case State::Ready: return sendFirst();
    case State::Failed: return recover();
    case State::Waiting:
        // Its answer comes in the wait after the step that sent it, at the soonest.
        if (mSentInStep == Time::stepCount()) break;
        Wait();
        // What the answer leads to, as the next request of a sign-in, goes in this step.
        if (mState == State::Arrived) ReadResponse();
        break;
    case State::Arrived: ReadResponse(); break;
    case State::Finished: break;
    }
    return false;
}

void httprequest::finish() {
    mState = State::Finished;
    mTransfer.reset();
}

void httprequest::supersede() {
    mSuperseded = true;
    if (!isUnderWay()) finish();
}

void httprequest::letRunOn() const {
    std::erase_if(session.unheeded, [](const http::TransferPtr& transfer) { return transfer->done; });
    if (mTransfer) session.unheeded.push_back(mTransfer);
}

bool httprequest::sendFirst() {
    if (!isSessionCritical(type) && !(Common::InternetAvailable() && Duvazuz::isOnline)) {
        finish();
        if (type == EVENT_POST_OFFLINE_DATA) OnLoginFailure(this);
        return false;
    }
    // Two saves on their way at once could arrive in the wrong order.
    if (type == EVENT_SAVEASSET && isSaveUnderWay()) return false;
    Load();
    return true;
}

bool httprequest::recover() {
    if (mSuperseded || type == EVENT_CHECK_VERSION || type == EVENT_EULA_ACCEPTED) {
        finish();
        return false;
    }
    if (type == EVENT_LOGOUT) {
        finish();
        returnFromSchoolLogout();
        return false;
    }
    if (mRetryAt >= 0) {
        if (Time::real() < mRetryAt || Time::real() < session.gateOpensAt) return false;
        mRetryAt = -1;
        Load();
        return true;
    }
    if (type != EVENT_LOGIN) {
        if (Time::real() - mBaseTime <= kResendDelay || Time::real() < session.gateOpensAt) return false;
        if (++mTries < MAXTRIES) {
            Load();
            return true;
        }
    }
    finish();
    OnLoginFailure(this);
    return false;
}

void httprequest::Load() {
    if (type == EVENT_CHECK_CONNECTION) {
        mTransfer = http::send({.url = url, .timeoutSeconds = TIMEOUT});
    } else if (!Common::InternetAvailable()) {
        // A sign-in waits for the probe sent with it, which may find the server again.
        if (type == EVENT_LOGIN && isProbeUnderWay()) return;
        mBaseTime = Time::real();
        const bool isLinked = http::client().isReachable(url);
        return fail(!isLinked ? kNoInternet : session.probeFailure.empty() ? kNoResponse : session.probeFailure);
    } else if (Time::real() < session.gateOpensAt) {
        return;
    } else {
        // An upload's address is a secret, and its data is no text.
        if (type != EVENT_FILE_UPLOAD) log::info("LOADING URL: {}\nJSON: {}", url, forLog(data));
        mTransfer = http::send(asPost());
        // The start screen empties the queue a moment later.
        if (type == EVENT_ACTION_LOGOUT) letRunOn();
    }
    mBaseTime = Time::real();
    mSentInStep = Time::stepCount();
    mState = State::Waiting;
}

http::Request httprequest::asPost() const {
    const bool isUpload = type == EVENT_FILE_UPLOAD;
    http::Request post{.url = url,
                       .post = true,
                       .body = isUpload ? data : std::string(wire::kBodyPrefix) + data,
                       .timeoutSeconds = TIMEOUT};
    auto& headers = post.headers;
    if (session.offlineDataSyncing) headers.emplace_back("Qzofflinesync", "1");
    headers.emplace_back("User-Agent", "vez1." + LocaleSettings::CLIENT_VERSION);
    headers.emplace_back("Build-Version", LocaleSettings::CLIENT_VERSION);
    if (const auto token = isUpload ? std::nullopt : wire::firstToken(data))
        headers.emplace_back("Cookie", "sessions=" + std::string(*token));
    if (type != EVENT_SAVEASSET) headers.emplace_back("Qzchecksum", wire::checksumHeader(post.body));
    headers.emplace_back("Content-Type", isUpload ? "application/octet-stream" : "application/x-www-form-urlencoded");
    return post;
}

void httprequest::Wait() {
    const bool timedOut = !mTransfer->done && Time::real() - mBaseTime > TIMEOUT;
    if (!mTransfer->done && !timedOut) return;
    if (!timedOut && mTransfer->error.empty()) {
        mState = State::Arrived;
        return;
    }
    const bool retries = type != EVENT_CHECK_CONNECTION;
    if (!timedOut && retries && mTransfer->status == kHttpBusy && mBusyAnswers < kMostBusyAnswers) {
        // It was heard, so the connection is fine and nothing is lost: the request waits on its turn.
        mRetryAt = Time::real() + backOff(*mTransfer, mBusyAnswers++);
        log::info("Request of type {}: the server is busy; it is sent again in {:.1f} s", type,
                  mRetryAt - Time::real());
        mTransfer.reset();
        mState = State::Failed;
        return;
    }
    log::info("Request of type {}: {}", type,
              !timedOut ? mTransfer->error
              : retries ? "TIMEOUT error. Retrying..."
                        : "TIMEOUT error.");
    if (retries) return fail(causeOf(*mTransfer, timedOut));
    session.probeFailure = causeOf(*mTransfer, timedOut);
    if (Common::internetCheckResult)
        log::warning("{}", timedOut ? "EVENT_CHECK_CONNECTION Timeout" : "EVENT_CHECK_CONNECTION Error");
    Common::internetCheckResult = false;
    finish();
}

void httprequest::ReadResponse() {
    if (type == EVENT_CHECK_CONNECTION) {
        Common::internetCheckResult = true;
        session.probeFailure.clear();
        return finish();
    }
    Common::noResponseFromServer = false;
    std::string response = std::move(mTransfer->body);
    log::info("Response: {}", forLog(response));
    if (type != EVENT_FILE_UPLOAD) response.erase(0, response.find('{'));
    if (response.empty()) {
        // Silence is the good answer to the version check.
        if (type == EVENT_CHECK_VERSION) return finish();
        log::warning("No response returned!");
        mBaseTime = Time::real();
        return fail(kNoResponse);
    }
    if (EvaluateResponse(response, *this)) return finish();
    log::warning("EVALUATION FAILED! RESPONSE: {} ({}, request type {})", forLog(response), Duvazuz::lastError, type);
    if (!IsObsolete()) mState = State::Failed;
}

void httprequest::fail(const std::string& reason) {
    // Silence is the good answer to the version check.
    if (type != EVENT_CHECK_VERSION) {
        Duvazuz::lastError = reason;
        Common::noResponseFromServer = true;
    }
    mTransfer.reset();
    mState = State::Failed;
}

bool isConnectionProblem(const std::string& error) {
    return error == kNoResponse || error == kNoInternet || error == kUntrusted || error == kOtherName;
}

httprequest& AddEvent(std::string url, int type, std::string data) {
    const bool waits = sentInThisStep() || std::ranges::any_of(reqList, &httprequest::isReady) ||
                       !(isSessionCritical(type) || (Common::InternetAvailable() && Duvazuz::isOnline));
    httprequest& request = *reqList.emplace_back(std::make_shared<httprequest>(std::move(url), type, std::move(data)));
    // What a tap or an answer leads to leaves in the step that led to it, where none has left in it yet and none
    // before it waits to: the wait after this step carries it. Sent at the next step, each request of a chain, as a
    // sign-in's, waited a step or two more.
    if (!waits) step(request);
    return request;
}

void UpdateEvents() {
    // By place, not over a copy, so that a request that an answer leads to is stepped in the same pass. A request
    // leaves at most one a step, in order.
    for (size_t i = 0; i < reqList.size(); ++i) {
        const std::shared_ptr<httprequest> request = reqList[i]; // evaluating its reply may empty the queue
        if (!request->isUnderWay() && sentInThisStep()) break;
        if (step(*request)) break;
    }
    std::erase_if(reqList, [](const auto& request) { return request->IsObsolete(); });
}

void flushRequests() {
    for (const auto& request : std::vector(reqList)) step(*request);
}

void SendEventsInstantlyAndClear() {
    for (const auto& request : std::vector(reqList)) {
        if (request->isReady()) step(*request);
        request->letRunOn();
    }
    Duvazuz::ClearEvents();
}

} // namespace blorvy::server

void blorvy::Duvazuz::ClearEvents() {
    for (const auto& request : server::reqList) request->finish();
    server::reqList.clear();
    server::session.uploadFilename.clear();
}
