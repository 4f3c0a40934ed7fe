#pragma once

#include "accounts/account_store.h"
#include "accounts/tickets.h"
#include "wire/envelope.h"

#include <map>

namespace blorvy::accounts {

/// A POST as the game sends it.
struct Request {
    std::string path{};
    std::string body{};
    std::optional<std::string> checksum{}; ///< The "Qzchecksum" header.
    std::string userAgent{};
    std::string origin{}; ///< Scheme, host and port under which the client reached us, for upload links.
};

/// The account protocol, without the HTTP around it. Safe to call from many threads.
class AccountService {
public:
    explicit AccountService(AccountStore& store) : store(store) {}

    /// The body of the reply; nothing for a path that the protocol does not have.
    std::optional<std::string> answer(const Request& request);

    /// Forgets every token, as a restart does.
    void expireSessions() { sessions.clear(); }

private:
    using Json = wire::Json;
    using Clock = std::chrono::steady_clock;

    struct PendingRecording {
        int learner;
        std::string contentId;
    };
    struct SignIns {
        int failures = 0;
        Clock::time_point lastFailure;
        std::string lastClient;
    };

    Json checkVersion(const Json& body, const Request&);
    Json signIn(const Json& body, const Request& request);
    Json signOut(const Json& body, const Request&);
    Json logEvents(const Json& body, const Request&);
    Json fetchProfile(const Json& body, const Request&);
    Json saveProfile(const Json& body, const Request&);
    Json takeOfflineWork(const Json& body, const Request&);
    Json tellLastSignIn(const Json& body, const Request&);
    Json issueUploadLink(const Json& body, const Request& request);
    Json acceptAgreement(const Json& body, const Request&);
    std::string takeRecording(const Request& request);

    AccountId accountOfPassword(const Json& body);
    AccountId accountOfToken(const Json& body);
    Learner ownLearner(AccountId account, const Json& body, std::string_view key = "avatarId");
    void storeProfile(int learner, const Json& body);
    void storeOwnEvents(AccountId account, const Json& events);

    AccountStore& store;
    Tickets<AccountId> sessions{std::chrono::hours(2)};
    Tickets<PendingRecording> uploadLinks{std::chrono::minutes(10)};
    std::mutex signInsMutex;
    std::map<AccountId, SignIns> signIns;
};

} // namespace blorvy::accounts
