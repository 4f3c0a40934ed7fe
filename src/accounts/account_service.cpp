/*
 * Turns the body of an account request into the text of its reply, and gathers what the request
 * changes in the store as a list of steps to commit together. Control runs from answer through
 * respond, which finds the handler in the route table; a handler checks the password or token,
 * reads from the store and appends its changes instead of making them. When there are such
 * changes, the reply is held back until they are committed. A Refusal thrown along the way becomes
 * a reply with its status, while DamagedDatabase goes past the handlers so that the caller can
 * tell damage from an ordinary failure. Sign-in counts and last clients are shared between
 * requests and are touched under signInsMutex.
 */
#include "accounts/account_service.h"

#include "accounts/password.h"
#include "wire/crc32.h"
#include "wire/encoding.h"
#include "wire/packed_blob.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <future>

namespace blorvy::accounts {
namespace {

using wire::integerMember;
using wire::Json;
using wire::textMember;

constexpr std::string_view kUploadPath = "/upload/";
// Compared as a prefix in checkVersion, so whatever follows it in the client's text makes no
// difference.
constexpr std::string_view kKnownClient = "DORerirur1_";
/// Failed sign-ins from one address within the lock-out, at one account and at all.
constexpr int kMostFailedSignIns = 10, kMostFailedFromClient = 50;
// Counted from the last failure, not the first: failures add up for as long as no gap between two
// of them is longer than this.
constexpr auto kLockOut = std::chrono::minutes(5);
/// Past this many, records of failures older than the lock-out are forgotten.
constexpr std::size_t kMostGuessRecords = 10000;
constexpr std::size_t kLongestContentId = 64;
/// Once an account has classes, the game reaches only learners who are in one.
constexpr std::string_view kClassOfTheRest = "No class";

/// Ends a request with an error status.
struct Refusal {
    wire::Status status;
};

/// A change that a request waited for could not be made, which gives the request this status.
struct FailedChange : std::runtime_error {
    // The status travels with the message because the commit callback sees only an exception
    // pointer and could not tell otherwise which of the changes failed.
    FailedChange(const std::string& problem, wire::Status status) : std::runtime_error(problem), status(status) {}
    wire::Status status;
};

// Leaves the handler by throwing, so code after a call may rely on the condition. It belongs only
// where a Refusal is caught, which respond and refuseUnread do.
void require(bool condition, wire::Status otherwise) {
    if (!condition) throw Refusal{otherwise};
}

// Empty text passes, so a caller that needs at least one character must ask for that itself, as
// issueUploadLink does. The parameter is unsigned char because isalnum is undefined for negative
// values.
bool isIdentifier(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Zero stands for a missing value as well as for one outside 0 to INT_MAX: -1 and 2147483648 both
// give 0, 2147483647 is kept. A caller that must tell a missing key from 0 asks integerMember
// first, as ownLearner does.
int smallInteger(const Json& object, std::string_view key) {
    const std::int64_t value = integerMember(object, key).value_or(0);
    return value >= 0 && value <= INT_MAX ? static_cast<int>(value) : 0;
}

/// The game takes a reply that holds either phrase for a broken page, so names must not spell them out.
std::string replyText(const Json& reply) {
    std::string text = wire::toText(reply);
    for (const std::string_view phrase : {"Bad request", "<br />"}) {
        // Only the space is replaced, by its JSON escape, so a parser reads the same name back. In
        // both phrases the space is at offset 3. The search can resume at the same place because
        // the phrase no longer matches there.
        for (std::size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at))
            text.replace(at + phrase.find(' '), 1, "\\u0020");
    }
    return text;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

/// A hash that no digest matches, so that an unknown e-mail costs as much time as a wrong password. Hashing one took
/// a second check's time at the first sign-in, a known e-mail's too, as the parent waited.
const std::string& decoyHash() {
    // Made once, at the first call; later calls return the same string, and the language
    // guarantees that threads arriving together wait for that one initialisation.
    static const std::string hash = unmatchableHash();
    return hash;
}

using Clock = std::chrono::steady_clock;

// Gives 0 for an unknown key and for a record whose last failure is more than five minutes old, so
// a stale record counts as none even before it is erased. The caller holds signInsMutex.
template <typename Guesses>
int failuresOf(const Guesses& guesses, const typename Guesses::key_type& key, Clock::time_point now) {
    const auto found = guesses.find(key);
    return found == guesses.end() || now - found->second.lastFailure > kLockOut ? 0 : found->second.failures;
}

template <typename Guesses>
void countFailure(Guesses& guesses, const typename Guesses::key_type& key, Clock::time_point now) {
    // Sweeps only when the map has grown large, and only expired records, so a lock-out in force
    // is not lifted by a flood of other keys. The map can stay above the limit while its records
    // are recent.
    if (guesses.size() > kMostGuessRecords)
        std::erase_if(guesses, [now](const auto& entry) { return now - entry.second.lastFailure > kLockOut; });
    auto& record = guesses[key];
    // The old count must be read before lastFailure is renewed below. In the other order an
    // expired record would look fresh: nine failures from an hour ago would become ten, and a
    // lock-out, instead of one.
    record.failures = failuresOf(guesses, key, now) + 1;
    record.lastFailure = now;
}

/// The e-mail and the digest from `json={"email":"…","password":"…"`, as the game begins an offline upload.
std::optional<std::pair<std::string, std::string>> signInAtStart(std::string_view body) {
    // Consumes the expected text from the front of body, or leaves body as it was when the text is
    // not there.
    const auto take = [&body](std::string_view expected) {
        if (!body.starts_with(expected)) return false;
        body.remove_prefix(expected.size());
        return true;
    };
    // Reads up to the closing quote and consumes the quote too. A backslash before it gives
    // nothing, since escapes are not decoded here, and so does a value that is cut off before its
    // quote.
    const auto text = [&body]() -> std::optional<std::string> {
        const std::size_t end = body.find_first_of("\"\\");
        if (end == std::string_view::npos || body[end] != '"') return std::nullopt;
        std::string value(body.substr(0, end));
        body.remove_prefix(end + 1);
        return value;
    };
    // Matched by hand rather than parsed, because the body may be only its first bytes and so no
    // complete JSON. The two members must come first, in this order and without spaces between
    // them.
    if (!take(wire::kBodyPrefix) || !take(R"({"email":")")) return std::nullopt;
    const auto email = text();
    if (!email || !take(R"(,"password":")")) return std::nullopt;
    const auto digest = text();
    if (!digest) return std::nullopt;
    return std::pair(*email, *digest);
}

Json describe(const Learner& learner, bool accountHasClasses) {
    Json json = {{"avatarId", learner.id},       {"puxName", learner.firstName},
                 {"puxGender", learner.gender},  {"firstName", learner.firstName},
                 {"lastName", learner.lastName}, {"languageVariant", learner.language},
                 {"enableWorkbooks", "1"},       {"enableKFGCRecording", learner.recording ? 1 : 0}};
    // Left out altogether when the account has no classes, to agree with the empty class list that
    // signIn sends beside it.
    if (accountHasClasses) json["classId"] = std::to_string(learner.classId);
    // Zero means that no lesson was ordered. An order of 12 is sent as "LESSON_12" with the
    // changedLesson flag.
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
    // Learners of the same class fall on one entry, and the last one's className is kept.
    for (const Learner& learner : learners) names[learner.classId] = learner.className;
    Json classes = Json::array();
    // When all learners are in class 0 the account counts as having no classes. With learners in 0
    // and 3 both are listed, 0 under the substitute name, so that those without a class can still
    // be reached.
    if (names.size() == 1 && names.contains(0)) return classes;
    for (const auto& [id, name] : names)
        classes.push_back({{"name", id == 0 ? std::string(kClassOfTheRest) : name}, {"id", std::to_string(id)}});
    return classes;
}

} // namespace

struct AccountService::Route {
    /// What a request needs before a large body of it is worth reading.
    enum class Credential { None, Session, SignIn };

    std::string_view path;
    Json (AccountService::*handle)(const Json&, const Request&, Changes&);
    Credential credential = Credential::Session;
    // When false, a checksum that the request does carry is still compared; only its absence is
    // forgiven.
    bool needsChecksum = true;
    bool checksPassword = false;
};

const AccountService::Route* AccountService::routeOf(std::string_view path) {
    using enum Route::Credential;
    // The entries are filled by position, so reordering the fields of Route changes their meaning.
    // The table is static, which keeps the pointers that routeOf hands out valid after it returns.
    static constexpr Route kRoutes[] = {
        {"/api/registration/checkversion", &AccountService::checkVersion, None},
        {"/api/registration/login", &AccountService::signIn, None, true, true},
        {"/api/registration/logout", &AccountService::signOut},
        {"/api/registration/get-avatar-data", &AccountService::fetchProfile},
        {"/api/registration/set-avatar-data", &AccountService::saveProfile, Session, false},
        {"/api/registration/get-device-last-login", &AccountService::tellLastSignIn},
        {"/api/registration/get-upload-link", &AccountService::issueUploadLink},
        {"/api/registration/accept-eula", &AccountService::acceptAgreement, None},
        {"/api/logevent/", &AccountService::logEvents},
        {"/sync/registration/upload-offline-data/", &AccountService::takeOfflineWork, SignIn, true, true},
    };
    // The whole path must match, a trailing slash included. Upload links are not in the table, as
    // their paths end in a token; callers test for that prefix first.
    const auto* route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                     [&](const Route& candidate) { return candidate.path == path; });
    return route == std::end(kRoutes) ? nullptr : route;
}

bool AccountService::hasPath(std::string_view path) {
    return path.starts_with(kUploadPath) || routeOf(path);
}

bool AccountService::checksPassword(std::string_view path) {
    const Route* route = routeOf(path);
    return route && route->checksPassword;
}

// Narrower than checksPassword: it holds for the offline upload but not for the plain sign-in,
// whose route admits no large body and so has no password to check at admission.
bool AccountService::admissionChecksPassword(std::string_view path) {
    const Route* route = routeOf(path);
    return route && route->credential == Route::Credential::SignIn;
}

// Returns nothing when the body may be read, else the text of the refusal. Only Refusal is caught
// here, so DamagedDatabase reaches the caller.
std::optional<std::string> AccountService::refuseUnread(const Request& request) {
    try {
        if (request.path.starts_with(kUploadPath)) {
            // Peeks instead of redeeming, because takeRecording redeems the token once the body
            // has come.
            require(uploadLinks.peek(request.path.substr(kUploadPath.size())).has_value(), wire::kInvalidContentId);
            return std::nullopt;
        }
        const Route* route = routeOf(request.path);
        require(route != nullptr, wire::kServiceUnreachable);
        switch (route->credential) {
        // These routes take nothing large, so a body big enough to need admission is turned down
        // whatever it holds.
        case Route::Credential::None: throw Refusal{wire::kBadJson};
        case Route::Credential::Session:
            // The token comes from the request's session field, as the body that would hold it is
            // still unread. Asking does not extend the session.
            require(sessionAccount(request.session, false).has_value(), wire::kSessionExpired);
            return std::nullopt;
        case Route::Credential::SignIn: {
            const auto signIn = signInAtStart(request.body);
            require(signIn.has_value(), wire::kBadJson);
            // Called for its refusal; the session it returns is dropped. A wrong password counts
            // as a failed sign-in here too, and takeOfflineWork checks the password again when the
            // full body arrives.
            accountOfPassword({{"email", signIn->first}, {"password", signIn->second}}, request);
            return std::nullopt;
        }
        }
    } catch (const Refusal& refusal) {
        return replyText(wire::envelope(refusal.status));
    }
    return std::nullopt;
}

// Calls answered at once when the request changes nothing in the store, is turned away or meets
// damage while its reply is made; otherwise from the commit's callback.
void AccountService::answer(const Request& request, Answered answered) {
    Changes later;
    std::optional<std::string> reply;
    try {
        reply = respond(request, later);
    } catch (const DamagedDatabase& damage) {
        return answered({.damage = damage.what()});
    }
    if (later.empty()) return answered({std::move(reply)});
    // Requests on the password routes go on to the commit even when the queue is long; the others
    // are answered busy and their changes are dropped.
    if (!checksPassword(request.path) && store.changesWaitTooLong()) return answered({.busy = true});

    // What the request changes is made as one: a part that fails takes the others back with it.
    const wire::Status ifCommitFails = later.front().ifFailed;
    // Takes over the list, which is why the status for a failing commit is read from its first
    // entry beforehand.
    auto change = [later = std::move(later)](Database& database) {
        for (const Later& part : later) {
            try {
                part.change(database);
            } catch (const DamagedDatabase&) {
                // Passed on unwrapped, since a FailedChange would hide the damage behind an
                // ordinary status.
                throw;
            } catch (const std::exception& error) {
                throw FailedChange(error.what(), part.ifFailed);
            }
        }
    };
    store.commitLater(std::move(change), [answered = std::move(answered), reply = std::move(reply),
                                          ifCommitFails](const std::exception_ptr& failure) {
        // The reply was composed before the commit and is sent only now. On failure it is
        // discarded for an error, so a client is not told of success for a change that was undone.
        if (!failure) return answered({reply});
        try {
            std::rethrow_exception(failure);
        } catch (const DamagedDatabase& damage) {
            answered({.damage = damage.what()});
        } catch (const FailedChange& error) {
            std::fputs(fmt::format("account server: {}\n", error.what()).c_str(), stderr);
            answered({replyText(wire::envelope(error.status))});
        } catch (const std::exception& error) {
            // No single part is to blame here, as when the commit itself fails, so the status is
            // that of the request's first change.
            std::fputs(fmt::format("account server: {}\n", error.what()).c_str(), stderr);
            answered({replyText(wire::envelope(ifCommitFails))});
        }
    });
}

// The blocking form: it waits for the callback, which may mean waiting for the disk, and turns
// damage and busy into exceptions. The promise can be captured by reference because get holds this
// frame until the value is set.
std::optional<std::string> AccountService::answer(const Request& request) {
    std::promise<Answer> promise;
    std::future<Answer> answer = promise.get_future();
    this->answer(request, [&promise](Answer answered) { promise.set_value(std::move(answered)); });
    Answer answered = answer.get();
    if (!answered.damage.empty()) throw DamagedDatabase(answered.damage);
    if (answered.busy) throw std::runtime_error("The changes of others wait too long for the disk.");
    return std::move(answered.reply);
}

// Three outcomes look alike but differ: nothing for a path that is not served, an empty string for
// a handler that returned null, and otherwise the JSON text.
std::optional<std::string> AccountService::respond(const Request& request, Changes& later) {
    try {
        if (request.path.starts_with(kUploadPath)) return takeRecording(request, later);
        const Route* route = routeOf(request.path);
        if (!route) return std::nullopt;
        // Compared with the raw body, before anything is parsed from it.
        if (route->needsChecksum || request.checksum)
            require(request.checksum == wire::checksumHeader(request.body), wire::kBadChecksum);
        require(request.body.starts_with(wire::kBodyPrefix), wire::kBadJson);
        const auto body = wire::parseJson(std::string_view(request.body).substr(wire::kBodyPrefix.size()));
        // An array is as good as an object at this point, because logEvents takes a list.
        require(body && body->is_structured(), wire::kBadJson);
        const Json reply = (this->*route->handle)(*body, request, later);
        return reply.is_null() ? "" : replyText(reply);
    } catch (const Refusal& refusal) {
        // A handler may refuse after it has queued something, and answer commits whatever is left
        // in the list. Clearing it keeps a refused request from changing the store.
        later.clear();
        return replyText(wire::envelope(refusal.status));
    } catch (const DamagedDatabase&) {
        throw;
    } catch (const std::exception& error) {
        later.clear();
        std::fputs(fmt::format("account server: {}\n", error.what()).c_str(), stderr);
        return replyText(wire::envelope(wire::kInternalError));
    }
}

Json AccountService::checkVersion(const Json& body, const Request&, Changes&) {
    // Any reply at all sends the game back to its start screen, so a good version is met with silence.
    if (textMember(body, "content").value_or("").starts_with(kKnownClient)) return nullptr;
    Json reply = wire::envelope(wire::kOk);
    reply["userMessage"] = "This version of the game cannot use this server.";
    return reply;
}

Json AccountService::signIn(const Json& body, const Request& request, Changes&) {
    Session session = accountOfPassword(body, request);
    const AccountId account = session.account;
    {
        const std::lock_guard lock(signInsMutex);
        // Kept for tellLastSignIn, which reports it to the account's devices.
        lastClients[account] = request.userAgent;
    }
    store.noteOrdersTold(account);
    const std::vector<Learner> learners = store.learners(account);
    const Json classes = describeClasses(learners);
    Json children = Json::array();
    for (const Learner& learner : learners) children.push_back(describe(learner, !classes.empty()));

    Json reply = wire::envelope(wire::kOk);
    // One mark for the whole session, 16 hex digits from 8 random bytes. saveProfile passes it on
    // with each save, so saves of one sign-in can be told from those of another.
    session.sender = wire::toHex(wire::randomBytes(8));
    // The session is moved away here; account was copied out of it earlier because it is still
    // needed below.
    reply["token"] = sessions.issue(std::move(session));
    reply["accountId"] = std::to_string(account);
    reply["timestamp"] = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    reply["classes"] = classes;
    reply["childAccounts"] = children;
    return reply;
}

Json AccountService::signOut(const Json& body, const Request&, Changes&) {
    // A token that is missing or no longer known still gets the OK reply.
    sessions.redeem(textMember(body, "token").value_or(""));
    return wire::envelope(wire::kOk);
}

Json AccountService::logEvents(const Json& body, const Request&, Changes& later) {
    // The account is taken from the first event, so the list must have one: front on an empty
    // array is undefined.
    require(body.is_array() && !body.empty(), wire::kBadJson);
    const AccountId account = accountOfToken(body.front());
    const bool startsPlay = body.size() == 1 && textMember(body.front(), "eventTypeToken") == "PUX_LOGIN";
    // Called only for its refusal. A lone PUX_LOGIN for a learner who is not the account's own
    // gets an error, whereas in a longer list such events are silently dropped by storeOwnEvents.
    if (startsPlay) ownLearner(account, body.front(), "puxId");
    storeOwnEvents(account, body, later);
    return wire::envelope(wire::kOk);
}

Json AccountService::fetchProfile(const Json& body, const Request&, Changes& later) {
    const Learner learner = ownLearner(accountOfToken(body), body);
    if (learner.lessonOrder != 0) later.push_back({store.profileFetchNoted(learner.id), wire::kInternalError});
    Json reply = wire::envelope(wire::kOk);
    reply["avatarData"] = store.blob(learner.id);
    // The family hears once of each play that another device's save took the place of.
    Json untold = Json::array();
    for (const SetAsidePlay& play : store.setAside(learner.id))
        if (!play.told) untold.push_back(play.setAsideAt);
    if (!untold.empty()) {
        reply["setAside"] = untold;
        // Marked as told in the same commit that the reply waits for. If it fails, the client gets
        // an error instead of the list, and the plays stay untold for the next fetch.
        later.push_back({store.setAsideTold(learner.id), wire::kInternalError});
    }
    return reply;
}

Json AccountService::saveProfile(const Json& body, const Request&, Changes& later) {
    const Session session = sessionOfToken(body);
    storeProfile(ownLearner(session.account, body).id, body, later, false, session.sender);
    return wire::envelope(wire::kOk);
}

Json AccountService::takeOfflineWork(const Json& body, const Request& request, Changes& later) {
    const AccountId account = accountOfPassword(body, request).account;
    const Learner learner = ownLearner(account, body);
    const auto events = body.find("savedEvents");
    // Checked before any change is queued. A missing list is fine; one of another type refuses the
    // whole upload.
    require(events == body.end() || events->is_array(), wire::kBadJson);
    Json reply = wire::envelope(wire::kOk);
    if (integerMember(body, "isAvatarDataChanged") == 1) {
        // The device is told what it lost to, so that it can set its own aside; it is kept here as well.
        if (const auto newer = newerThanUpload(learner.id, body)) {
            // The upload lost: the device receives the newer blob, and its own goes to the store
            // as set aside instead of replacing it.
            reply["avatarData"] = *newer;
            storeProfile(learner.id, body, later, true);
        } else {
            storeProfile(learner.id, body, later);
        }
    }
    // Joins the profile change in one commit, so the profile and the events are stored together or
    // not at all.
    if (events != body.end()) storeOwnEvents(account, *events, later);
    return reply;
}

Json AccountService::tellLastSignIn(const Json& body, const Request&, Changes&) {
    const AccountId account = accountOfToken(body);
    Json reply = wire::envelope(wire::kOk);
    const std::lock_guard lock(signInsMutex);
    // The member is left out when no client is known or its text is empty, so the reply then holds
    // only the status.
    if (const auto client = lastClients.find(account); client != lastClients.end() && !client->second.empty())
        reply["lastlogin"] = client->second;
    return reply;
}

Json AccountService::issueUploadLink(const Json& body, const Request& request, Changes&) {
    const Learner learner = ownLearner(accountOfToken(body), body);
    const std::string contentId = textMember(body, "contentId").value_or("");
    // Allows 1 to 64 letters, digits, underscores and hyphens.
    require(!contentId.empty() && contentId.size() <= kLongestContentId && isIdentifier(contentId),
            wire::kInvalidContentId);
    Json reply = wire::envelope(wire::kOk);
    // The link carries only a token. The learner and contentId stay behind it on the server, so
    // the upload cannot name others.
    reply["link"] = fmt::format("{}{}{}", request.origin, kUploadPath, uploadLinks.issue({learner.id, contentId}));
    return reply;
}

Json AccountService::acceptAgreement(const Json&, const Request&, Changes&) {
    // This server asks for no agreement, so there is nothing to record.
    return wire::envelope(wire::kOk);
}

std::string AccountService::takeRecording(const Request& request, Changes& later) {
    // Comes before the token is redeemed, so a body damaged on the way does not use up the link.
    require(request.checksum == wire::checksumHeader(request.body), wire::kBadChecksum);
    const auto pending = uploadLinks.redeem(request.path.substr(kUploadPath.size()));
    require(pending.has_value(), wire::kInvalidContentId);
    later.push_back({store.recordingStored(pending->learner, pending->contentId, request.body), wire::kInternalError});
    return "FILE uploaded";
}

// Returns the account with the hash that matched, which liveSession later compares with the stored
// one. Otherwise it throws, and only a completed check that failed is counted, not an attempt made
// during a lock-out.
AccountService::Session AccountService::accountOfPassword(const Json& body, const Request& request) {
    require(!body.contains("cleverlogin"), wire::kServiceUnreachable);
    const auto email = textMember(body, "email"), digest = textMember(body, "password");
    require(email && digest, wire::kBadJson);

    // Counted by address and e-mail, whether or not there is such an account, so that a guesser elsewhere neither
    // keeps the parent out nor learns which e-mails have accounts.
    const std::pair key(request.client, lowerCase(*email));
    // Needs signInsMutex held. Ten failures at one e-mail, or fifty from the address over all
    // e-mails, refuse the next attempt even if its password is right.
    const auto isLockedOut = [&] {
        const auto now = Clock::now();
        return failuresOf(guessesAtAccount, key, now) >= kMostFailedSignIns ||
               failuresOf(guessesFromClient, request.client, now) >= kMostFailedFromClient;
    };
    std::unique_lock lock(signInsMutex);
    require(!isLockedOut(), wire::kTooManyLogins);
    // Released for the slow hash, so that other sign-ins can go on meanwhile.
    lock.unlock();
    const auto account = store.findAccount(*email);
    const auto hash = account ? store.passwordHash(*account) : std::nullopt;
    // The digest is compared before hash is tested, and the order matters: testing hash first
    // would skip the work for an unknown e-mail and show by the time taken that it has no account.
    const bool matches = digestMatchesHash(*digest, hash.value_or(decoyHash())) && hash;
    lock.lock();
    // Asked again, or guesses sent side by side would all get their answer.
    require(!isLockedOut(), wire::kTooManyLogins);
    if (matches) {
        // Forgets the failures at this e-mail only. Those of the address as a whole remain, so one
        // good sign-in does not reset the count for guesses at other accounts.
        guessesAtAccount.erase(key);
        return {*account, *hash};
    }
    // A page of the accounts that is damaged could make a known e-mail unknown.
    lock.unlock();
    // When this throws, the attempt is not counted as a failure. The mutex is free meanwhile.
    store.requireSoundAccounts();
    lock.lock();
    const auto now = Clock::now();
    countFailure(guessesAtAccount, key, now);
    countFailure(guessesFromClient, request.client, now);
    throw Refusal{wire::kWrongPassword};
}

int AccountService::failuresFrom(const std::string& client) {
    const std::lock_guard lock(signInsMutex);
    return failuresOf(guessesFromClient, client, Clock::now());
}

AccountService::Session AccountService::sessionOfToken(const Json& body) {
    const auto session = liveSession(textMember(body, "token").value_or(""), true);
    // Only this status makes the game sign in again by itself.
    require(session.has_value(), wire::kSessionExpired);
    return *session;
}

std::optional<AccountId> AccountService::sessionAccount(const std::string& token, bool extend) {
    const auto session = liveSession(token, extend);
    return session ? std::optional(session->account) : std::nullopt;
}

// With extend the session is used, which prolongs it; without, it is only looked at.
std::optional<AccountService::Session> AccountService::liveSession(const std::string& token, bool extend) {
    const auto session = extend ? sessions.use(token) : sessions.peek(token);
    if (!session) return std::nullopt;
    // A changed password ends the sessions opened with the old one, each when its token is next
    // presented. An account without a hash, as when it is gone, compares unequal too.
    if (store.passwordHash(session->account) != session->passwordHash) {
        sessions.redeem(token);
        return std::nullopt;
    }
    return session;
}

Learner AccountService::ownLearner(AccountId account, const Json& body, std::string_view key) {
    // Asked separately because smallInteger would turn a missing id into 0 and the status would
    // then be that of an unknown learner.
    require(integerMember(body, key).has_value(), wire::kInvalidLearnerId);
    const auto learner = store.learner(smallInteger(body, key));
    // Another account's learner gets the same status as one that does not exist, so the reply does
    // not reveal which ids are taken.
    require(learner && learner->account == account, wire::kUnknownLearner);
    return *learner;
}

void AccountService::storeProfile(int learner, const Json& body, Changes& later, bool aside, std::string sender) {
    // A missing blob or outfit becomes empty text, but reference stays optional, so that a save
    // that names no earlier copy differs from one that names an empty one.
    const Save save{.blob = textMember(body, "avatarData").value_or(""),
                    .outfit = textMember(body, "avatarOutfit").value_or(""),
                    .changeAssess = smallInteger(body, "changeAssess"),
                    .eoyAssess = smallInteger(body, "eoyAssess"),
                    .reference = textMember(body, "refAvatarData"),
                    .sender = std::move(sender)};
    require(isIdentifier(save.outfit), wire::kSaveFailed);
    // The store's call prepares the change now and the change runs at the commit. A DamagedBlob
    // thrown while preparing is therefore caught here and refuses the request.
    try {
        later.push_back(
            {aside ? store.setAsideAdded(learner, save) : store.blobStored(learner, save), wire::kSaveFailed});
    } catch (const DamagedBlob&) {
        throw Refusal{wire::kSaveFailed};
    }
}

// Returns the held blob when it should win over the upload, and nothing when the upload may
// replace it. The tests run from certain to doubtful, and save times decide only when nothing
// before them has.
std::optional<std::string> AccountService::newerThanUpload(int learner, const Json& body) {
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // A clock set far ahead would otherwise win against every later upload.
    const double now = static_cast<double>(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    const auto savedAt = [now](std::string_view blob) { return wire::trustedSaveTime(blob, now); };
    const std::string held = store.blob(learner);
    const auto reference = textMember(body, "refAvatarData");
    const std::string upload = textMember(body, "avatarData").value_or("");
    // Letter case is ignored in comparing blobs. With nothing held, or the same play held already,
    // there is nothing to lose.
    if (held.empty() || lower(upload) == lower(held)) return std::nullopt;
    // Taken before and sent again, as when its answer was lost, and held still, or kept aside, or in what came after.
    if (store.keptSince(learner, {.blob = upload, .reference = reference})) return held;
    // Work that went on from what we hold replaces it; work from an older copy does only when it was saved later.
    if (reference && lower(*reference) == lower(held)) return std::nullopt;
    // A tie goes to the upload: against a held save from 200, an upload from 200 replaces it and
    // one from 150 does not, unless its reference had matched above.
    if (savedAt(upload) >= savedAt(held)) return std::nullopt;
    return held;
}

void AccountService::storeOwnEvents(AccountId account, const Json& events, Changes& later) {
    // A device keeps one events file for every account that uses it, so strangers' events are expected, and dropped.
    std::map<int, bool> isOwn;
    std::vector<Event> own;
    for (const Json& event : events) {
        const int id = smallInteger(event, "puxId");
        // Looks each id up once however many events name it, as a list may hold many events of few
        // learners.
        if (!isOwn.contains(id)) {
            const auto learner = store.learner(id);
            isOwn[id] = learner && learner->account == account;
        }
        const auto type = textMember(event, "eventTypeToken");
        // An event without a type is dropped as well, without failing the rest.
        if (!isOwn[id] || !type) continue;
        own.push_back({id, integerMember(event, "timestamp").value_or(0), *type,
                       wire::toText(event.value("eventDetails", Json::object()))});
    }
    // With nothing of the account's own, no change is queued, so a list of strangers' events alone
    // is answered without waiting for a commit.
    if (!own.empty()) later.push_back({store.eventsAdded(own), wire::kInternalError});
}

} // namespace blorvy::accounts
