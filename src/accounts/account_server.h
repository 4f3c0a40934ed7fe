#pragma once

#include "accounts/account_service.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace blorvy::wire {
class HttpServer;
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

/// Serves the account protocol over HTTP, on threads of its own, for as long as it lives.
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
    wire::HttpResponse answer(wire::HttpRequest incoming);
    std::optional<wire::HttpResponse> admit(const wire::HttpRequest& head);
    Request toRequest(const wire::HttpRequest& incoming) const;
    wire::HttpResponse stopFor(const std::string& problem);

    AccountService service;
    const std::function<void(const std::string&)> onDamage;
    std::string scheme, origin;
    std::once_flag damageTold;
    std::atomic<bool> damaged = false;
    int boundPort = 0;
    std::unique_ptr<wire::HttpServer> http; ///< Last, so that it stops before what it uses goes.
};

} // namespace blorvy::accounts
