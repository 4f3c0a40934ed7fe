#pragma once

#include "accounts/account_store.h"
#include "accounts/tickets.h"
#include "wire/envelope.h"

#include <functional>
#include <map>

namespace blorvy::accounts {

/// A POST as the game sends it.
struct Request {
    std::string path{};
    std::string body{};
    std::optional<std::string> checksum{}; ///< The "Qzchecksum" header.
    std::string userAgent{};
    std::string origin{};  ///< Scheme, host and port under which the client reached us, for upload links.
    std::string client{};  ///< The client's address, against which failed sign-ins are counted.
    std::string session{}; ///< The token in the "sessions" cookie.
};

/// What a request came to.
struct Answer {
    std::optional<std::string> reply{}; ///< The body of the reply; nothing for a path that the protocol does not have.
    std::string damage{};               ///< Else what was found damaged, after which no request may be answered.
    /// Else the changes wait too long for the disk already: the request is to be sent again later, and changed nothing.
    bool busy = false;
};

/// The account protocol, without the HTTP around it. Safe to call from many threads.
class AccountService {
public:
    using Answered = std::function<void(Answer)>;

    explicit AccountService(AccountStore& store) : store(store) {}

    /// Tells `answered` once what the request changes is on the disk: before it returns when the request changes
    /// nothing, else later, on the store's writing thread. The calling thread does not wait for the disk. A change
    /// that would wait behind others longer than an answer should take is not made, and `answered` told so at once;
    /// a sign-in's, whose password is checked already, is made all the same.
    void answer(const Request& request, Answered answered);
    /// The same, waiting for the answer. Throws DamagedDatabase, and std::runtime_error when it was not made.
    std::optional<std::string> answer(const Request& request);

    static bool hasPath(std::string_view path);
    /// Whether answering checks a password, which is slow by design.
    static bool checksPassword(std::string_view path);
    /// Whether `refuseUnread` checks one.
    static bool admissionChecksPassword(std::string_view path);
    /// Whether a body too large to read before asking is worth reading, from the head and the body's first bytes
    /// (`request.body`): only when the request is signed in, by its session, its upload link or, for offline work, a
    /// sign-in at the start of the body. Nothing lets it in; otherwise the reply that ends it.
    std::optional<std::string> refuseUnread(const Request& request);

    /// Sign-ins that failed from the client's address within the lock-out.
    int failuresFrom(const std::string& client);

    /// Forgets every token, as a restart does.
    void expireSessions() { sessions.clear(); }

private:
    using Json = wire::Json;
    using Clock = std::chrono::steady_clock;

    struct PendingRecording {
        int learner;
        std::string contentId;
    };
    struct Session {
        AccountId account;
        std::string passwordHash; ///< A new password ends the session.
        std::string sender{};     ///< Stands for the session in the saves that it sends.
    };
    struct Guesses {
        int failures = 0;
        Clock::time_point lastFailure;
    };

    /// A change that the answer waits for, and the status that the request gets if it cannot be made.
    struct Later {
        AccountStore::Change change;
        wire::Status ifFailed;
    };
    using Changes = std::vector<Later>;

    struct Route;
    static const Route* routeOf(std::string_view path);

    /// The reply, once `later` is committed; a refusal leaves `later` empty.
    std::optional<std::string> respond(const Request& request, Changes& later);
    Json checkVersion(const Json& body, const Request&, Changes&);
    Json signIn(const Json& body, const Request& request, Changes&);
    Json signOut(const Json& body, const Request&, Changes&);
    Json logEvents(const Json& body, const Request&, Changes& later);
    Json fetchProfile(const Json& body, const Request&, Changes& later);
    Json saveProfile(const Json& body, const Request&, Changes& later);
    Json takeOfflineWork(const Json& body, const Request&, Changes& later);
    Json tellLastSignIn(const Json& body, const Request&, Changes&);
    Json issueUploadLink(const Json& body, const Request& request, Changes&);
    Json acceptAgreement(const Json& body, const Request&, Changes&);
    std::string takeRecording(const Request& request, Changes& later);

    Session accountOfPassword(const Json& body, const Request& request);
    AccountId accountOfToken(const Json& body) { return sessionOfToken(body).account; }
    Session sessionOfToken(const Json& body);
    std::optional<AccountId> sessionAccount(const std::string& token, bool extend);
    std::optional<Session> liveSession(const std::string& token, bool extend);
    Learner ownLearner(AccountId account, const Json& body, std::string_view key = "avatarId");
    /// Or, `aside`, only keeps it beside the held one. `sender` stands for the session that sent it, if one did.
    void storeProfile(int learner, const Json& body, Changes& later, bool aside = false, std::string sender = "");
    /// The held profile, when an offline upload would replace it with older work.
    std::optional<std::string> newerThanUpload(int learner, const Json& body);
    void storeOwnEvents(AccountId account, const Json& events, Changes& later);

    AccountStore& store;
    Tickets<Session> sessions{std::chrono::hours(2)};
    Tickets<PendingRecording> uploadLinks{std::chrono::minutes(10)};
    std::mutex signInsMutex;
    /// Failed sign-ins by client address and e-mail, and by client address alone.
    std::map<std::pair<std::string, std::string>, Guesses> guessesAtAccount;
    std::map<std::string, Guesses> guessesFromClient;
    std::map<AccountId, std::string> lastClients;
};

} // namespace blorvy::accounts
