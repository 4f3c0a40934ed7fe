#include "accounts/account_service.h"

#include "wire/crc32.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>

namespace blorvy::accounts {
namespace {

using wire::integerMember;
using wire::Json;
using wire::textMember;

constexpr std::string_view kUploadPath = "/upload/";
constexpr std::string_view kKnownClient = "DORerirur1_";
constexpr int kMostFailedSignIns = 10;
constexpr auto kLockOut = std::chrono::minutes(5);
constexpr std::size_t kLongestContentId = 64;
/// Once an account has classes, the game reaches only learners who are in one.
constexpr std::string_view kClassOfTheRest = "No class";

/// Ends a request with an error status.
struct Refusal {
    wire::Status status;
};

void require(bool condition, wire::Status otherwise) {
    if (!condition) throw Refusal{otherwise};
}

bool isIdentifier(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

int smallInteger(const Json& object, std::string_view key) {
    const std::int64_t value = integerMember(object, key).value_or(0);
    return value >= 0 && value <= INT_MAX ? static_cast<int>(value) : 0;
}

/// The game takes a reply that holds either phrase for a broken page, so names must not spell them out.
std::string replyText(const Json& reply) {
    std::string text = wire::toText(reply);
    for (const std::string_view phrase : {"Bad request", "<br />"}) {
        for (std::size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at))
            text.replace(at + phrase.find(' '), 1, "\\u0020");
    }
    return text;
}

Json describe(const Learner& learner, bool accountHasClasses) {
    Json json = {{"avatarId", learner.id},       {"puxName", learner.firstName},
                 {"puxGender", learner.gender},  {"firstName", learner.firstName},
                 {"lastName", learner.lastName}, {"languageVariant", learner.language},
                 {"enableWorkbooks", "1"},       {"enableKFGCRecording", learner.recording ? 1 : 0}};
    if (accountHasClasses) json["classId"] = std::to_string(learner.classId);
    if (learner.lessonOrder != 0) {
        json["changedLesson"] = 1;
        json["lesson"] = fmt::format("LESSON_{}", learner.lessonOrder);
    }
    if (learner.changeAssess != 0) json["changeAssess"] = std::to_string(learner.changeAssess);
    if (learner.eoyAssess != 0) json["eoyAssess"] = learner.eoyAssess;
    return json;
}

Json describeClasses(const std::vector<Learner>& learners) {
    std::map<int, std::string> names;
    for (const Learner& learner : learners) names[learner.classId] = learner.className;
    Json classes = Json::array();
    if (names.size() == 1 && names.contains(0)) return classes;
    for (const auto& [id, name] : names)
        classes.push_back({{"name", id == 0 ? std::string(kClassOfTheRest) : name}, {"id", std::to_string(id)}});
    return classes;
}

} // namespace

std::optional<std::string> AccountService::answer(const Request& request) {
    struct Route {
        std::string_view path;
        Json (AccountService::*handle)(const Json&, const Request&);
        bool needsChecksum = true;
    };
    static constexpr Route kRoutes[] = {
        {"/api/registration/checkversion", &AccountService::checkVersion},
        {"/api/registration/login", &AccountService::signIn},
        {"/api/registration/logout", &AccountService::signOut},
        {"/api/registration/get-avatar-data", &AccountService::fetchProfile},
        {"/api/registration/set-avatar-data", &AccountService::saveProfile, false},
        {"/api/registration/get-device-last-login", &AccountService::tellLastSignIn},
        {"/api/registration/get-upload-link", &AccountService::issueUploadLink},
        {"/api/registration/accept-eula", &AccountService::acceptAgreement},
        {"/api/logevent/", &AccountService::logEvents},
        {"/sync/registration/upload-offline-data/", &AccountService::takeOfflineWork},
    };

    try {
        if (request.path.starts_with(kUploadPath)) return takeRecording(request);
        const auto* route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                         [&](const Route& candidate) { return candidate.path == request.path; });
        if (route == std::end(kRoutes)) return std::nullopt;
        if (route->needsChecksum || request.checksum)
            require(request.checksum == wire::checksumHeader(request.body), wire::kBadChecksum);
        require(request.body.starts_with(wire::kBodyPrefix), wire::kBadJson);
        const auto body = wire::parseJson(std::string_view(request.body).substr(wire::kBodyPrefix.size()));
        require(body && body->is_structured(), wire::kBadJson);
        const Json reply = (this->*route->handle)(*body, request);
        return reply.is_null() ? "" : replyText(reply);
    } catch (const Refusal& refusal) {
        return replyText(wire::envelope(refusal.status));
    } catch (const std::exception& error) {
        fmt::print(stderr, "account server: {}\n", error.what());
        return replyText(wire::envelope(wire::kInternalError));
    }
}

Json AccountService::checkVersion(const Json& body, const Request&) {
    // Any reply at all sends the game back to its start screen, so a good version is met with silence.
    if (textMember(body, "content").value_or("").starts_with(kKnownClient)) return nullptr;
    Json reply = wire::envelope(wire::kOk);
    reply["userMessage"] = "This version of the game cannot use this server.";
    return reply;
}

Json AccountService::signIn(const Json& body, const Request& request) {
    const AccountId account = accountOfPassword(body);
    {
        const std::lock_guard lock(signInsMutex);
        signIns[account].lastClient = request.userAgent;
    }
    store.noteOrdersTold(account);
    const std::vector<Learner> learners = store.learners(account);
    const Json classes = describeClasses(learners);
    Json children = Json::array();
    for (const Learner& learner : learners) children.push_back(describe(learner, !classes.empty()));

    Json reply = wire::envelope(wire::kOk);
    reply["token"] = sessions.issue(account);
    reply["accountId"] = std::to_string(account);
    reply["timestamp"] = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    reply["classes"] = classes;
    reply["childAccounts"] = children;
    return reply;
}

Json AccountService::signOut(const Json& body, const Request&) {
    sessions.redeem(textMember(body, "token").value_or(""));
    return wire::envelope(wire::kOk);
}

Json AccountService::logEvents(const Json& body, const Request&) {
    require(body.is_array() && !body.empty(), wire::kBadJson);
    const AccountId account = accountOfToken(body.front());
    const bool startsPlay = body.size() == 1 && textMember(body.front(), "eventTypeToken") == "PUX_LOGIN";
    if (startsPlay) ownLearner(account, body.front(), "puxId");
    storeOwnEvents(account, body);
    return wire::envelope(wire::kOk);
}

Json AccountService::fetchProfile(const Json& body, const Request&) {
    const Learner learner = ownLearner(accountOfToken(body), body);
    if (learner.lessonOrder != 0) store.noteProfileFetched(learner.id);
    Json reply = wire::envelope(wire::kOk);
    reply["avatarData"] = store.blob(learner.id);
    return reply;
}

Json AccountService::saveProfile(const Json& body, const Request&) {
    storeProfile(ownLearner(accountOfToken(body), body).id, body);
    return wire::envelope(wire::kOk);
}

Json AccountService::takeOfflineWork(const Json& body, const Request&) {
    const AccountId account = accountOfPassword(body);
    const Learner learner = ownLearner(account, body);
    const auto events = body.find("savedEvents");
    require(events == body.end() || events->is_array(), wire::kBadJson);
    if (integerMember(body, "isAvatarDataChanged") == 1) storeProfile(learner.id, body);
    if (events != body.end()) storeOwnEvents(account, *events);
    return wire::envelope(wire::kOk);
}

Json AccountService::tellLastSignIn(const Json& body, const Request&) {
    const AccountId account = accountOfToken(body);
    Json reply = wire::envelope(wire::kOk);
    const std::lock_guard lock(signInsMutex);
    if (const std::string& client = signIns[account].lastClient; !client.empty()) reply["lastlogin"] = client;
    return reply;
}

Json AccountService::issueUploadLink(const Json& body, const Request& request) {
    const Learner learner = ownLearner(accountOfToken(body), body);
    const std::string contentId = textMember(body, "contentId").value_or("");
    require(!contentId.empty() && contentId.size() <= kLongestContentId && isIdentifier(contentId),
            wire::kInvalidContentId);
    Json reply = wire::envelope(wire::kOk);
    reply["link"] = fmt::format("{}{}{}", request.origin, kUploadPath, uploadLinks.issue({learner.id, contentId}));
    return reply;
}

Json AccountService::acceptAgreement(const Json&, const Request&) {
    // This server asks for no agreement, so there is nothing to record.
    return wire::envelope(wire::kOk);
}

std::string AccountService::takeRecording(const Request& request) {
    require(request.checksum == wire::checksumHeader(request.body), wire::kBadChecksum);
    const auto pending = uploadLinks.redeem(request.path.substr(kUploadPath.size()));
    require(pending.has_value(), wire::kInvalidContentId);
    store.storeRecording(pending->learner, pending->contentId, request.body);
    return "FILE uploaded";
}

AccountId AccountService::accountOfPassword(const Json& body) {
    require(!body.contains("cleverlogin"), wire::kServiceUnreachable);
    const auto email = textMember(body, "email"), digest = textMember(body, "password");
    require(email && digest, wire::kBadJson);
    const auto account = store.findAccount(*email);
    require(account.has_value(), wire::kUnknownEmail);

    const auto isLockedOut = [&] {
        SignIns& record = signIns[*account];
        if (Clock::now() - record.lastFailure > kLockOut) record.failures = 0;
        return record.failures >= kMostFailedSignIns;
    };
    std::unique_lock lock(signInsMutex);
    require(!isLockedOut(), wire::kTooManyLogins);
    lock.unlock();
    const bool matches = store.digestMatches(*account, *digest);
    lock.lock();
    // Asked again, or guesses sent side by side would all get their answer.
    require(!isLockedOut(), wire::kTooManyLogins);
    SignIns& record = signIns[*account];
    record.failures = matches ? 0 : record.failures + 1;
    if (!matches) record.lastFailure = Clock::now();
    require(matches, wire::kWrongPassword);
    return *account;
}

AccountId AccountService::accountOfToken(const Json& body) {
    const auto account = sessions.use(textMember(body, "token").value_or(""));
    // Only this status makes the game sign in again by itself.
    require(account.has_value(), wire::kSessionExpired);
    return *account;
}

Learner AccountService::ownLearner(AccountId account, const Json& body, std::string_view key) {
    require(integerMember(body, key).has_value(), wire::kInvalidLearnerId);
    const auto learner = store.learner(smallInteger(body, key));
    require(learner && learner->account == account, wire::kUnknownLearner);
    return *learner;
}

void AccountService::storeProfile(int learner, const Json& body) {
    const Save save{.blob = textMember(body, "avatarData").value_or(""),
                    .outfit = textMember(body, "avatarOutfit").value_or(""),
                    .changeAssess = smallInteger(body, "changeAssess"),
                    .eoyAssess = smallInteger(body, "eoyAssess")};
    require(isIdentifier(save.outfit), wire::kSaveFailed);
    try {
        store.storeBlob(learner, save);
    } catch (const DamagedBlob&) {
        throw Refusal{wire::kSaveFailed};
    } catch (const std::runtime_error& error) {
        fmt::print(stderr, "account server: {}\n", error.what());
        throw Refusal{wire::kSaveFailed};
    }
}

void AccountService::storeOwnEvents(AccountId account, const Json& events) {
    // A device keeps one events file for every account that uses it, so strangers' events are expected, and dropped.
    std::map<int, bool> isOwn;
    std::vector<Event> own;
    for (const Json& event : events) {
        const int id = smallInteger(event, "puxId");
        if (!isOwn.contains(id)) {
            const auto learner = store.learner(id);
            isOwn[id] = learner && learner->account == account;
        }
        const auto type = textMember(event, "eventTypeToken");
        if (!isOwn[id] || !type) continue;
        own.push_back({id, integerMember(event, "timestamp").value_or(0), *type,
                       wire::toText(event.value("eventDetails", Json::object()))});
    }
    store.addEvents(own);
}

} // namespace blorvy::accounts
