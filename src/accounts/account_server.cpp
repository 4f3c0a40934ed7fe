#include "accounts/account_server.h"

#include "wire/http_server.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace blorvy::accounts {
namespace {

/// Room for a long recording, or for weeks of events gathered offline.
constexpr std::size_t kLargestBody = 32 << 20;
/// Workers read, parse and check. A request that changes something waits for the disk, and a sign-in for its password
/// check, without holding one.
int workers() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 4u, 32u));
}
constexpr int kNotFound = 404, kTooLarge = 413, kUnavailable = 503;
constexpr std::size_t kLongestPath = 100;
constexpr std::string_view kSessionCookie = "sessions=";

bool isLoopback(const std::string& address) {
    in_addr ip{};
    if (inet_pton(AF_INET, address.c_str(), &ip) == 1) return ntohl(ip.s_addr) >> 24 == 127;
    return address == "localhost" || address == "::1";
}

bool isHostAndPort(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string_view(".-:[]").find(c) != std::string_view::npos;
    });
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
            .workers = workers()};
}

} // namespace

AccountServer::AccountServer(AccountStore& store, const ServerOptions& options)
    : service(store), onDamage(options.onDamage), scheme(options.certificate.empty() ? "http" : "https") {
    const auto settings = httpOptions(options);
    checkingPasswords = std::thread([this] { checkPasswords(); });
    try {
        http = std::make_unique<wire::HttpServer>(
            settings, wire::HttpServer::LaterHandler([this](wire::HttpRequest request, const wire::Reply& reply) {
                answer(std::move(request), reply);
            }),
            [this](const wire::HttpRequest& head) { return admit(head); });
    } catch (...) {
        {
            const std::lock_guard lock(unansweredMutex);
            stopping = true;
        }
        passwordChecksWaiting.notify_all();
        checkingPasswords.join();
        throw;
    }
    boundPort = http->port();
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
    checkingPasswords.join();
    std::unique_lock lock(unansweredMutex);
    allAnswered.wait(lock, [this] { return unanswered == 0; });
}

void AccountServer::checkPasswords() {
    while (true) {
        std::function<void()> check;
        {
            std::unique_lock lock(unansweredMutex);
            passwordChecksWaiting.wait(lock, [this] { return stopping || !passwordChecks.empty(); });
            if (passwordChecks.empty()) return;
            check = std::move(passwordChecks.front());
            passwordChecks.pop_front();
        }
        check();
    }
}

Request AccountServer::toRequest(const wire::HttpRequest& incoming) const {
    const std::string_view host = incoming.header("host").value_or("");
    Request request{.path = incoming.path,
                    .userAgent = std::string(incoming.header("user-agent").value_or("")),
                    .origin = isHostAndPort(host) ? scheme + "://" + std::string(host) : origin,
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
        if (AccountService::checksPassword(request->path)) {
            passwordChecks.push_back([this, request, reply] { answerLater(*request, reply); });
            passwordChecksWaiting.notify_one();
            return;
        }
    }
    answerLater(*request, reply);
}

void AccountServer::answerLater(const Request& request, const wire::Reply& reply) {
    service.answer(request, [this, reply](const Answer& answer) {
        reply(respond(answer));
        // Last, as the server may go as soon as nothing is left unanswered.
        const std::lock_guard lock(unansweredMutex);
        if (--unanswered == 0) allAnswered.notify_all();
    });
}

wire::HttpResponse AccountServer::respond(const Answer& answer) {
    if (!answer.damage.empty()) return stopFor(answer.damage);
    if (!answer.reply) return refusal(kNotFound, wire::kServiceUnreachable);
    return replyWith(*answer.reply);
}

std::optional<wire::HttpResponse> AccountServer::admit(const wire::HttpRequest& head) {
    if (damaged) return refusal(kUnavailable, wire::kInternalError);
    if (head.method != "POST" || !isPostPath(head.path)) return wire::HttpResponse{.status = kNotFound};
    if (!AccountService::hasPath(head.path)) return refusal(kNotFound, wire::kServiceUnreachable);
    if (head.contentLength > kLargestBody) return refusal(kTooLarge, wire::kBadJson);
    Request request = toRequest(head);
    request.body = head.body;
    try {
        if (auto reply = service.refuseUnread(request)) return replyWith(std::move(*reply));
        return std::nullopt;
    } catch (const DamagedDatabase& damage) {
        return stopFor(damage.what());
    }
}

wire::HttpResponse AccountServer::stopFor(const std::string& problem) {
    damaged = true;
    std::call_once(damageTold, [&] {
        fmt::print(stderr, "account server: {}; it answers no more requests\n", problem);
        if (onDamage) onDamage(problem);
    });
    return refusal(kUnavailable, wire::kInternalError);
}

} // namespace blorvy::accounts
