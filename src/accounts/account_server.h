#pragma once

#include "accounts/account_service.h"
#include "wire/http_server.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace blorvy::accounts {

struct ServerOptions {
    std::string address = "127.0.0.1"; ///< Any but a loopback address needs the certificate and its key.
    int port = 0;                      ///< 0 picks a free one.
    std::filesystem::path certificate{}, key{};
    /// Told once, from one of the server's threads, when the account file turns out to be damaged. From then on the
    /// server refuses every request, so that the game keeps its work on the device.
    std::function<void(const std::string& problem)> onDamage{};
    /// Threads that check passwords side by side; 0 for one for each core that the process may run on.
    int passwordCheckers = 0;
};

/// Serves the account protocol over HTTP, on threads of its own, for as long as it lives. A request that changes
/// something is answered once the change is on the disk, and holds no thread while it waits; so do sign-ins while
/// their passwords wait to be checked. The checks are made side by side, the next always of the client with the fewest
/// failed sign-ins and checks waiting before it, so that a crowd of guessers does not keep a parent waiting. A check
/// whose client has gone is not made, and when many wait the one that would come last is answered that the server is
/// busy. There are as many checkers as the process may use cores, so that sign-ins
/// do not take turns on few cores with many checks and hold up the requests that take a fraction of one.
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
    /// `checked`, when given, hears whether a password check let the client in, before the reply goes.
    void answerLater(const Request& request, const wire::Reply& reply,
                     std::function<void(bool signedIn)> checked = nullptr);
    wire::HttpResponse respond(const Answer& answer);
    /// Whether a larger body is worth reading. An offline upload's sign-in at the start of its body waits for its
    /// password check among the sign-ins.
    void admit(wire::HttpRequest head, const wire::Reply& verdict);
    /// On a checker's thread; tells `checked` whether it let the body in.
    void admitSignedIn(const Request& request, const wire::Reply& verdict, const std::function<void(bool)>& checked);
    Request toRequest(const wire::HttpRequest& incoming) const;
    wire::HttpResponse stopFor(const std::string& problem);
    /// 503, to be sent again later.
    static wire::HttpResponse busy();

    struct PasswordCheck {
        std::shared_ptr<Request> request;
        wire::Reply reply;
        bool isAdmission = false; ///< Of a large body, whose request is only its head and first bytes.
    };
    void checkPasswords();
    /// Under `unansweredMutex`.
    void queuePasswordCheck(PasswordCheck check);
    /// Under `unansweredMutex`: the one to make next, once those whose clients have gone are answered unmade; with
    /// `onlyNewcomers`, only that of a client that has asked for none of late.
    std::optional<PasswordCheck> nextPasswordCheck(bool onlyNewcomers);
    /// Under `unansweredMutex`, for a request whose check is not made.
    void answerBusy(const PasswordCheck& check);
    /// Under `unansweredMutex`: for each waiting check, how far back it stands.
    std::vector<int> ranksOfPasswordChecks();
    /// Under `unansweredMutex`: the client's password checks, made or left unmade because it had gone, since it last
    /// signed in, within some minutes. A parent has few; a guesser many, whatever its failures.
    int demandOf(const std::string& client);
    void noteDemand(const std::string& client);

    AccountService service;
    /// Requests that are answered on another thread, which the server waits for before it goes.
    std::mutex unansweredMutex;
    std::condition_variable allAnswered;
    int unanswered = 0;
    /// Requests that check a password, in the order that they came.
    std::vector<PasswordCheck> passwordChecks;
    bool stopping = false;
    std::condition_variable passwordChecksWaiting;
    std::vector<std::thread> checkingPasswords;
    int checkerCount = 0, checkersBusy = 0;
    using Clock = std::chrono::steady_clock;
    struct Demand {
        int count = 0;
        Clock::time_point last;
    };
    std::map<std::string, Demand> demands;
    const std::function<void(const std::string&)> onDamage;
    std::string scheme, origin;
    std::once_flag damageTold;
    std::atomic<bool> damaged = false;
    int boundPort = 0;
    bool listensEverywhere = false;
    std::unique_ptr<wire::HttpServer> http; ///< Last, so that it stops before what it uses goes.
};

} // namespace blorvy::accounts
