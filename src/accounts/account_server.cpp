#include "accounts/account_server.h"

#include "wire/http_server.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace blorvy::accounts {
namespace {

/// Room for a long recording, or for weeks of events gathered offline.
constexpr std::size_t kLargestBody = 32 << 20;

constexpr int kNotFound = 404, kTooLarge = 413, kUnavailable = 503;
/// A request that would wait longer than this for a worker is told to come back later, so that the answers of those
/// that are served stay quick however many devices send at once.
constexpr std::chrono::milliseconds kPatienceForAWorker(20);
/// Password checks that may wait at once: some seconds of work for the cores.
constexpr std::size_t kMostWaitingChecks = 1024;
/// How long a check counts against its client's next ones, and how many clients are remembered.
constexpr auto kDemandRemembered = std::chrono::minutes(5);
constexpr std::size_t kMostClientsRemembered = 10000;
constexpr const char* kRetryAfterSeconds = "2";

/// The cores that this process may run on, which may be fewer than the computer has.
int usableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores);
    return static_cast<int>(std::thread::hardware_concurrency());
}

/// Workers read, parse and check. A request that changes something waits for the disk, and a sign-in for its password
/// check, without holding one. More of them than cores would only take turns on the cores with the thread that reads
/// and writes every connection and with the one that commits.
int workers() {
    return std::clamp(usableCores(), 4, 32);
}

int passwordCheckers(const ServerOptions& options) {
    if (options.passwordCheckers > 0) return options.passwordCheckers;
    return std::clamp(usableCores(), 1, 64);
}
constexpr std::size_t kLongestPath = 100;
constexpr std::string_view kSessionCookie = "sessions=";

bool isLoopback(const std::string& address) {
    in_addr ip{};
    if (inet_pton(AF_INET, address.c_str(), &ip) == 1) return ntohl(ip.s_addr) >> 24 == 127;
    return address == "localhost" || address == "::1";
}

/// The paths that the protocol can have: the others are not worth a look.
bool isPostPath(std::string_view path) {
    return path.size() >= 2 && path.size() <= kLongestPath + 1 && path.front() == '/' &&
           std::all_of(path.begin() + 1, path.end(),
                       [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '-' || c == '/'; });
}

std::string cookieSession(std::string_view cookies) {
    for (std::size_t at = 0; at < cookies.size();) {
        const std::size_t end = std::min(cookies.find(';', at), cookies.size());
        std::string_view cookie = cookies.substr(at, end - at);
        while (cookie.starts_with(' ')) cookie.remove_prefix(1);
        if (cookie.starts_with(kSessionCookie)) return std::string(cookie.substr(kSessionCookie.size()));
        at = end + 1;
    }
    return "";
}

wire::HttpResponse refusal(int httpStatus, wire::Status status) {
    return {.status = httpStatus, .contentType = "application/json", .body = wire::toText(wire::envelope(status))};
}

wire::HttpResponse replyWith(std::string text) {
    const bool isJson = text.starts_with('{');
    return {.contentType = isJson ? "application/json" : "text/plain", .body = std::move(text)};
}

wire::HttpServerOptions httpOptions(const ServerOptions& options) {
    if (options.certificate.empty() != options.key.empty())
        throw std::runtime_error("a certificate and its key must be given together");
    if (options.certificate.empty() && !isLoopback(options.address))
        throw std::runtime_error(fmt::format("listening on {} needs a certificate and its key", options.address));
    return {.address = options.address,
            .port = options.port,
            .certificate = options.certificate,
            .key = options.key,
            .workers = workers(),
            .queuePatience = kPatienceForAWorker};
}

} // namespace

AccountServer::AccountServer(AccountStore& store, const ServerOptions& options)
    : service(store), onDamage(options.onDamage), scheme(options.certificate.empty() ? "http" : "https") {
    const auto settings = httpOptions(options);
    checkerCount = passwordCheckers(options);
    for (int i = 0; i < checkerCount; ++i)
        checkingPasswords.emplace_back([this] {
            pthread_setname_np(pthread_self(), "password check");
            checkPasswords();
        });
    try {
        http = std::make_unique<wire::HttpServer>(
            settings, wire::HttpServer::LaterHandler([this](wire::HttpRequest request, const wire::Reply& reply) {
                answer(std::move(request), reply);
            }),
            wire::HttpServer::LaterAdmission(
                [this](wire::HttpRequest head, const wire::Reply& verdict) { admit(std::move(head), verdict); }));
    } catch (...) {
        {
            const std::lock_guard lock(unansweredMutex);
            stopping = true;
        }
        passwordChecksWaiting.notify_all();
        for (std::thread& thread : checkingPasswords) thread.join();
        throw;
    }
    boundPort = http->port();
    // Then the link is made with the address of ours that the client reached; else with the one that we listen on.
    listensEverywhere = options.address == "0.0.0.0" || options.address == "::";
    const bool isIpv6 = options.address.find(':') != std::string::npos;
    origin = fmt::format("{}://{}:{}", scheme, isIpv6 ? "[" + options.address + "]" : options.address, boundPort);
}

AccountServer::~AccountServer() {
    // No new request comes once the HTTP server has stopped; the checks that wait are still made, and then the
    // changes that wait still committed, though their answers go nowhere.
    http.reset();
    {
        const std::lock_guard lock(unansweredMutex);
        stopping = true;
    }
    passwordChecksWaiting.notify_all();
    for (std::thread& thread : checkingPasswords) thread.join();
    std::unique_lock lock(unansweredMutex);
    allAnswered.wait(lock, [this] { return unanswered == 0; });
}

void AccountServer::checkPasswords() {
    std::unique_lock lock(unansweredMutex);
    while (true) {
        std::optional<PasswordCheck> check;
        passwordChecksWaiting.wait(lock, [&] {
            if (stopping && passwordChecks.empty()) return true;
            // The last free checker is kept for clients that have asked for none of late, such as a parent.
            check = nextPasswordCheck(!stopping && checkerCount > 1 && checkersBusy + 1 >= checkerCount);
            return check.has_value();
        });
        if (!check) return;
        ++checkersBusy;
        lock.unlock();
        const auto checked = [this, client = check->request->client](bool signedIn) {
            const std::lock_guard signedInLock(unansweredMutex);
            if (signedIn) demands.erase(client);
        };
        if (check->isAdmission)
            admitSignedIn(*check->request, check->reply, checked);
        else
            answerLater(*check->request, check->reply, checked);
        lock.lock();
        --checkersBusy;
        passwordChecksWaiting.notify_all();
    }
}

std::vector<int> AccountServer::ranksOfPasswordChecks() {
    std::map<std::string, std::pair<int, int>> clients; // failures, and checks counted so far
    std::vector<int> ranks;
    ranks.reserve(passwordChecks.size());
    for (const PasswordCheck& check : passwordChecks) {
        auto [found, isNew] = clients.try_emplace(check.request->client);
        if (isNew) found->second.first = demandOf(check.request->client);
        ranks.push_back(found->second.first + found->second.second++);
    }
    return ranks;
}

std::optional<AccountServer::PasswordCheck> AccountServer::nextPasswordCheck(bool onlyNewcomers) {
    std::erase_if(passwordChecks, [this](const PasswordCheck& check) {
        if (check.reply.isWanted()) return false;
        noteDemand(check.request->client);
        answerBusy(check);
        return true;
    });
    if (passwordChecks.empty()) return std::nullopt;
    const std::vector<int> ranks = ranksOfPasswordChecks();
    const auto first = std::ranges::min_element(ranks) - ranks.begin();
    if (onlyNewcomers && ranks[first] > 0) return std::nullopt;
    PasswordCheck check = std::move(passwordChecks[first]);
    passwordChecks.erase(passwordChecks.begin() + first);
    noteDemand(check.request->client);
    return check;
}

void AccountServer::queuePasswordCheck(PasswordCheck check) {
    passwordChecks.push_back(std::move(check));
    if (passwordChecks.size() > kMostWaitingChecks) {
        // The one that would be checked last; of equals, the one that came last.
        const std::vector<int> ranks = ranksOfPasswordChecks();
        const auto last = std::max_element(ranks.rbegin(), ranks.rend()).base() - 1 - ranks.begin();
        answerBusy(passwordChecks[last]);
        passwordChecks.erase(passwordChecks.begin() + last);
    }
    passwordChecksWaiting.notify_one();
}

int AccountServer::demandOf(const std::string& client) {
    const auto found = demands.find(client);
    if (found == demands.end()) return 0;
    if (Clock::now() - found->second.last <= kDemandRemembered) return found->second.count;
    demands.erase(found);
    return 0;
}

void AccountServer::noteDemand(const std::string& client) {
    const auto now = Clock::now();
    if (demands.size() > kMostClientsRemembered)
        std::erase_if(demands, [now](const auto& entry) { return now - entry.second.last > kDemandRemembered; });
    const int count = demandOf(client) + 1;
    demands[client] = {count, now};
}

wire::HttpResponse AccountServer::busy() {
    wire::HttpResponse busy = refusal(kUnavailable, wire::kInternalError);
    busy.headers.emplace_back("Retry-After", kRetryAfterSeconds);
    return busy;
}

void AccountServer::answerBusy(const PasswordCheck& check) {
    check.reply(busy());
    if (--unanswered == 0) allAnswered.notify_all();
}

Request AccountServer::toRequest(const wire::HttpRequest& incoming) const {
    // Whatever the client names as the host, an upload link leads back to the address at which it reached us.
    Request request{.path = incoming.path,
                    .userAgent = std::string(incoming.header("user-agent").value_or("")),
                    .origin = listensEverywhere && !incoming.server.empty() ? scheme + "://" + incoming.server : origin,
                    .client = incoming.client,
                    .session = cookieSession(incoming.header("cookie").value_or(""))};
    if (const auto checksum = incoming.header("qzchecksum")) request.checksum = std::string(*checksum);
    return request;
}

void AccountServer::answer(wire::HttpRequest incoming, const wire::Reply& reply) {
    if (damaged) return reply(refusal(kUnavailable, wire::kInternalError));
    if (incoming.method == "GET" || incoming.method == "HEAD") {
        if (incoming.path != "/crossdomain.xml") return reply({.status = kNotFound});
        return reply(
            {.contentType = "text/xml", .body = "<cross-domain-policy/>", .withoutBody = incoming.method == "HEAD"});
    }
    if (incoming.method != "POST" || !isPostPath(incoming.path)) return reply({.status = kNotFound});
    // Reading the body ourselves keeps it from being decoded as the form that it claims to be.
    std::string type(incoming.header("content-type").value_or(""));
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type.starts_with("multipart/form-data")) return reply(refusal(200, wire::kBadJson));
    if (incoming.body.size() > kLargestBody) return reply(refusal(kTooLarge, wire::kBadJson));

    auto request = std::make_shared<Request>(toRequest(incoming));
    request->body = std::move(incoming.body);
    {
        const std::lock_guard lock(unansweredMutex);
        ++unanswered;
        if (AccountService::checksPassword(request->path)) return queuePasswordCheck({request, reply});
    }
    answerLater(*request, reply);
}

void AccountServer::answerLater(const Request& request, const wire::Reply& reply,
                                std::function<void(bool signedIn)> checked) {
    service.answer(request, [this, reply, checked = std::move(checked)](const Answer& answer) {
        if (checked) checked(answer.reply && answer.reply->starts_with(R"({"status":0,)"));
        reply(respond(answer));
        // Last, as the server may go as soon as nothing is left unanswered.
        const std::lock_guard lock(unansweredMutex);
        if (--unanswered == 0) allAnswered.notify_all();
    });
}

wire::HttpResponse AccountServer::respond(const Answer& answer) {
    if (!answer.damage.empty()) return stopFor(answer.damage);
    if (answer.busy) return busy();
    if (!answer.reply) return refusal(kNotFound, wire::kServiceUnreachable);
    return replyWith(*answer.reply);
}

void AccountServer::admit(wire::HttpRequest head, const wire::Reply& verdict) {
    if (damaged) return verdict(refusal(kUnavailable, wire::kInternalError));
    if (head.method != "POST" || !isPostPath(head.path)) return verdict({.status = kNotFound});
    if (!AccountService::hasPath(head.path)) return verdict(refusal(kNotFound, wire::kServiceUnreachable));
    if (head.contentLength > kLargestBody) return verdict(refusal(kTooLarge, wire::kBadJson));
    auto request = std::make_shared<Request>(toRequest(head));
    request->body = std::move(head.body);
    if (AccountService::admissionChecksPassword(request->path)) {
        const std::lock_guard lock(unansweredMutex);
        ++unanswered;
        return queuePasswordCheck({request, verdict, true});
    }
    admitSignedIn(*request, verdict, [](bool) {});
}

void AccountServer::admitSignedIn(const Request& request, const wire::Reply& verdict,
                                  const std::function<void(bool)>& checked) {
    const bool queued = AccountService::admissionChecksPassword(request.path);
    try {
        if (auto reply = service.refuseUnread(request)) {
            checked(false);
            verdict(replyWith(std::move(*reply)));
        } else {
            checked(true);
            verdict.letIn();
        }
    } catch (const DamagedDatabase& damage) {
        verdict(stopFor(damage.what()));
    }
    if (!queued) return;
    const std::lock_guard lock(unansweredMutex);
    if (--unanswered == 0) allAnswered.notify_all();
}

wire::HttpResponse AccountServer::stopFor(const std::string& problem) {
    damaged = true;
    std::call_once(damageTold, [&] {
        std::fputs(fmt::format("account server: {}; it answers no more requests\n", problem).c_str(), stderr);
        if (onDamage) onDamage(problem);
    });
    return refusal(kUnavailable, wire::kInternalError);
}

} // namespace blorvy::accounts
