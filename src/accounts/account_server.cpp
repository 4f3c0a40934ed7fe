#include "accounts/account_server.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace blorvy::accounts {
namespace {

/// Room for a long recording, or for weeks of events gathered offline.
constexpr std::size_t kLargestBody = 32 << 20;
constexpr int kWorkers = 16;
constexpr int kWaitingConnections = 1024;
constexpr int kNotFound = 404, kTooLarge = 413;

bool isLoopback(const std::string& address) {
    in_addr ip{};
    if (inet_pton(AF_INET, address.c_str(), &ip) == 1) return ntohl(ip.s_addr) >> 24 == 127;
    return address == "localhost" || address == "::1";
}

bool isHostAndPort(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string_view(".-:[]").find(c) != std::string_view::npos;
    });
}

std::unique_ptr<httplib::Server> makeServer(const ServerOptions& options) {
    if (options.certificate.empty() != options.key.empty())
        throw std::runtime_error("a certificate and its key must be given together");
    if (options.certificate.empty()) {
        if (!isLoopback(options.address))
            throw std::runtime_error(fmt::format("listening on {} needs a certificate and its key", options.address));
        return std::make_unique<httplib::Server>();
    }
    auto server = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.key.c_str());
    if (!server->is_valid())
        throw std::runtime_error(fmt::format("cannot use the certificate {} with the key {}",
                                             options.certificate.string(), options.key.string()));
    return server;
}

void refuse(httplib::Response& response, int httpStatus, wire::Status status) {
    response.status = httpStatus;
    response.set_content(wire::toText(wire::envelope(status)), "application/json");
}

} // namespace

AccountServer::AccountServer(AccountStore& store, const ServerOptions& options)
    : service(store), http(makeServer(options)) {
    http->new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(kWorkers).release(); };
    // An idle connection would hold a worker, and a learner speaks only every few seconds.
    http->set_keep_alive_max_count(1);
    http->set_tcp_nodelay(true);
    http->set_payload_max_length(kLargestBody);
    // The library's default would let a second server share the port unnoticed.
    const auto listeningSocket = std::make_shared<int>(-1);
    http->set_socket_options([listeningSocket](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listeningSocket = socket;
    });

    if (options.port == 0)
        boundPort = http->bind_to_any_port(options.address);
    else if (http->bind_to_port(options.address, options.port))
        boundPort = options.port;
    if (boundPort <= 0)
        throw std::runtime_error(fmt::format("cannot listen on {} port {}", options.address, options.port));
    // The library's backlog of five drops connections when a class signs in together.
    ::listen(*listeningSocket, kWaitingConnections);

    const std::string scheme = options.certificate.empty() ? "http" : "https";
    const bool isIpv6 = options.address.find(':') != std::string::npos;
    origin = fmt::format("{}://{}:{}", scheme, isIpv6 ? "[" + options.address + "]" : options.address, boundPort);
    addRoutes(scheme);

    listener = std::thread([this] { http->listen_after_bind(); });
    // Stopping a server that is not running yet does nothing, and the destructor would wait for ever.
    while (!http->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

AccountServer::~AccountServer() {
    http->stop();
    listener.join();
}

void AccountServer::addRoutes(const std::string& scheme) {
    http->Get("/crossdomain.xml", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<cross-domain-policy/>", "text/xml");
    });
    // Reading the body ourselves keeps the library from decoding it as the form that it claims to be.
    http->Post("/[-a-z0-9/]{1,100}", [this, scheme](const httplib::Request& incoming, httplib::Response& response,
                                                    const httplib::ContentReader& read) {
        if (incoming.is_multipart_form_data()) return refuse(response, 200, wire::kBadJson);
        const std::string host = incoming.get_header_value("Host");
        Request request{.path = incoming.path,
                        .userAgent = incoming.get_header_value("User-Agent"),
                        .origin = isHostAndPort(host) ? scheme + "://" + host : origin};
        if (incoming.has_header("Qzchecksum")) request.checksum = incoming.get_header_value("Qzchecksum");
        const bool complete = read([&request](const char* bytes, std::size_t count) {
            request.body.append(bytes, count);
            return request.body.size() <= kLargestBody;
        });
        if (!complete) return refuse(response, kTooLarge, wire::kBadJson);

        const auto reply = service.answer(request);
        if (!reply) return refuse(response, kNotFound, wire::kServiceUnreachable);
        response.set_content(*reply, reply->starts_with('{') ? "application/json" : "text/plain");
    });
}

} // namespace blorvy::accounts
