#pragma once

#include "accounts/account_service.h"

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace blorvy::accounts {

struct ServerOptions {
    std::string address = "127.0.0.1"; ///< Any but a loopback address needs the certificate and its key.
    int port = 0;                      ///< 0 picks a free one.
    std::filesystem::path certificate{}, key{};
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
    void addRoutes(const std::string& scheme);

    AccountService service;
    std::unique_ptr<httplib::Server> http;
    int boundPort = 0;
    std::string origin;
    std::thread listener;
};

} // namespace blorvy::accounts
