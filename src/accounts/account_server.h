#pragma once

#include "accounts/account_service.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace blorvy::wire {
class HttpServer;
class Reply;
struct HttpRequest;
struct HttpResponse;
} // namespace blorvy::wire

namespace blorvy::accounts {

struct ServerOptions {
    std::string address = "127.0.0.1"; ///< Any but a loopback address needs the certificate and its key.
    int port = 0;                      ///< 0 picks a free one.
    std::filesystem::path certificate{}, key{};
    /// Told once, from one of the server's threads, when the account file turns out to be damaged. From then on the
    /// server refuses every request, so that the game keeps its work on the device.
    std::function<void(const std::string& problem)> onDamage{};
};

/// Serves the account protocol over HTTP, on threads of its own, for as long as it lives. A request that changes
/// something is answered once the change is on the disk, and holds no thread while it waits; so do sign-ins while
/// their passwords are checked, one after the other.
///
///     AccountStore store(folder);
///     store.addAccount("pat@example.org", password);
///     store.addLearner("pat@example.org", {.name = "Sam"});
///     AccountServer server(store);   // the game signs in at server.url()
class AccountServer {
public:
    /// Throws std::runtime_error when it cannot or may not listen as asked.
    explicit AccountServer(AccountStore& store, const ServerOptions& options = {});
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;
    ~AccountServer();

    /// The API root, ending in "/".
    std::string url() const { return origin + "/"; }
    int port() const { return boundPort; }

    void expireSessions() { service.expireSessions(); }

private:
    void answer(wire::HttpRequest incoming, const wire::Reply& reply);
    /// Answers on the store's writing thread, once what the request changes is committed.
    void answerLater(const Request& request, const wire::Reply& reply);
    wire::HttpResponse respond(const Answer& answer);
    std::optional<wire::HttpResponse> admit(const wire::HttpRequest& head);
    Request toRequest(const wire::HttpRequest& incoming) const;
    wire::HttpResponse stopFor(const std::string& problem);
    void checkPasswords();

    AccountService service;
    /// Requests that are answered on another thread, which the server waits for before it goes.
    std::mutex unansweredMutex;
    std::condition_variable allAnswered;
    int unanswered = 0;
    /// Requests that check a password, each in turn on a thread of their own, as the checks are one at a time anyway.
    std::deque<std::function<void()>> passwordChecks;
    bool stopping = false;
    std::condition_variable passwordChecksWaiting;
    std::thread checkingPasswords;
    const std::function<void(const std::string&)> onDamage;
    std::string scheme, origin;
    std::once_flag damageTold;
    std::atomic<bool> damaged = false;
    int boundPort = 0;
    std::unique_ptr<wire::HttpServer> http; ///< Last, so that it stops before what it uses goes.
};

} // namespace blorvy::accounts
