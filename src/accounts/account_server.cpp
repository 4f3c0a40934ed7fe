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
/// A worker waits while its change is committed, and the changes of all waiting workers are committed together.
constexpr int kWorkers = 64;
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
            .workers = kWorkers};
}

} // namespace

AccountServer::AccountServer(AccountStore& store, const ServerOptions& options)
    : service(store), onDamage(options.onDamage), scheme(options.certificate.empty() ? "http" : "https") {
    const auto settings = httpOptions(options);
    http = std::make_unique<wire::HttpServer>(
        settings, [this](wire::HttpRequest request) { return answer(std::move(request)); },
        [this](const wire::HttpRequest& head) { return admit(head); });
    boundPort = http->port();
    const bool isIpv6 = options.address.find(':') != std::string::npos;
    origin = fmt::format("{}://{}:{}", scheme, isIpv6 ? "[" + options.address + "]" : options.address, boundPort);
}

AccountServer::~AccountServer() = default;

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

wire::HttpResponse AccountServer::answer(wire::HttpRequest incoming) {
    if (damaged) return refusal(kUnavailable, wire::kInternalError);
    if (incoming.method == "GET" || incoming.method == "HEAD") {
        if (incoming.path != "/crossdomain.xml") return {.status = kNotFound};
        return {.contentType = "text/xml", .body = "<cross-domain-policy/>", .withoutBody = incoming.method == "HEAD"};
    }
    if (incoming.method != "POST" || !isPostPath(incoming.path)) return {.status = kNotFound};
    // Reading the body ourselves keeps it from being decoded as the form that it claims to be.
    std::string type(incoming.header("content-type").value_or(""));
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type.starts_with("multipart/form-data")) return refusal(200, wire::kBadJson);
    if (incoming.body.size() > kLargestBody) return refusal(kTooLarge, wire::kBadJson);

    Request request = toRequest(incoming);
    request.body = std::move(incoming.body);
    try {
        const auto reply = service.answer(request);
        if (!reply) return refusal(kNotFound, wire::kServiceUnreachable);
        return replyWith(*reply);
    } catch (const DamagedDatabase& damage) {
        return stopFor(damage.what());
    }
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
