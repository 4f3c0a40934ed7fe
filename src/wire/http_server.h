#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace blorvy::wire {

/// One request as it came, or its head and the first bytes of its body while the server decides whether to read on.
struct HttpRequest {
    std::string method, target;
    std::string path;                                         ///< The target before any "?", percent-decoded.
    std::string query;                                        ///< After the "?", as it came.
    std::vector<std::pair<std::string, std::string>> headers; ///< Names in lower case.
    std::size_t contentLength = 0;
    std::string body;
    std::string client; ///< The peer's address.
    /// Ours that the peer reached, with the port, as a URL has them ("192.0.2.7:8080", "[2001:db8::7]:8080").
    std::string server;

    /// The first header of that name, given in lower case.
    std::optional<std::string_view> header(std::string_view lowerCaseName) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain"; ///< Empty for none.
    std::string body{};
    std::vector<std::pair<std::string, std::string>> headers{};
    bool withoutBody = false; ///< For HEAD: the length of the body, not the body.
};

struct HttpServerOptions {
    using Seconds = std::chrono::duration<double>;

    std::string address = "127.0.0.1";
    int port = 0;                               ///< 0 picks a free one.
    std::filesystem::path certificate{}, key{}; ///< Both for TLS, neither for plain HTTP.
    int workers = 8;
    /// A request's head and body must be in within these times of its connection being accepted; a body earns more
    /// time as it comes, a second for each `leastBodyRate` bytes, so that only one slower than that is cut.
    Seconds headDeadline{10}, requestDeadline{30};
    std::size_t leastBodyRate = 4 << 10;
    /// A reply that the client does not take in for this long is dropped.
    Seconds replyPatience{30};
    std::size_t largestHead = 16 << 10;
    /// Bodies up to this size are read without asking; larger ones only once `admit` lets them in.
    std::size_t smallBody = 16 << 10;
    /// How much of a larger body `admit` sees.
    std::size_t admissionPrefix = 4 << 10;
    /// The memory of the bodies held at once, from when their head is read (a larger one's admission) until their
    /// connection ends, in all; one that would go beyond is answered 503, to be sent again later. Each body counts
    /// `copiesOfABody` times its length: as it came, as its handler parses it, and as what the handler keeps of it.
    std::size_t largeBodiesInAll = 96 << 20;
    std::size_t copiesOfABody = 3;
    /// A request that comes while the oldest of those waiting for a worker has waited this long, and every one that
    /// a worker took for `queueStanding` had too, is answered 503 at once, to be sent again later, rather than waiting
    /// longer still behind them; a burst that the workers catch up with sends none back. None by default: a browser
    /// that asks for a page's files at once waits for them all.
    Seconds queuePatience{std::numeric_limits<double>::infinity()};
    Seconds queueStanding{0.2};
    /// Open connections in all. At the bound a connection that has sent nothing makes room, the one that has waited
    /// longest; only when there is none, one whose head is under way, and then one whose body is.
    int connections = 2048;
    /// The same, for each client address.
    int connectionsPerClient = 128;
};

/// Hands over the answer to one request, from any thread, at any time after the request came. Only the first answer
/// counts, and an answer for a connection that has gone since is dropped. For the admission of a larger body the
/// answer ends the request unread, and `letIn` reads the rest of its body instead.
class Reply {
public:
    struct Outbox;
    Reply(std::shared_ptr<Outbox> outbox, std::uint64_t connection, bool isAdmission = false)
        : outbox(std::move(outbox)), connection(connection), isAdmission(isAdmission) {}
    void operator()(HttpResponse response) const;
    void letIn() const;
    /// False once the client has gone, so that a slow answer that nobody waits for can be left unmade. A client that
    /// has only closed its sending half still waits. Such a reply is still to be called, with anything, and is dropped.
    bool isWanted() const;

private:
    std::shared_ptr<Outbox> outbox; ///< Outlives the server as long as a reply still holds it.
    std::uint64_t connection;
    bool isAdmission;
};

/// Serves HTTP/1.1, one request a connection, on a thread that owns every socket and a few workers that only answer.
/// A connection holds no worker while its request comes in or its reply goes out, and each request has a deadline, so
/// slow or silent clients cannot keep others out. A request whose answer must wait for something else need not hold
/// a worker either: its handler may keep the Reply and answer later, from another thread.
///
///     HttpServer server(options, [](const HttpRequest& request) { return HttpResponse{.body = request.path}; });
class HttpServer {
public:
    using Handler = std::function<HttpResponse(HttpRequest)>;
    /// Answers by calling `reply`, before it returns or later.
    using LaterHandler = std::function<void(HttpRequest, Reply reply)>;
    /// Sees the head and the first bytes of a body larger than `smallBody`: nothing reads the rest, a reply ends the
    /// request unread. Without it such bodies are refused.
    using Admission = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
    /// The same, deciding by calling the Reply or its `letIn`, before it returns or later.
    using LaterAdmission = std::function<void(HttpRequest, Reply verdict)>;

    /// Throws std::runtime_error when it cannot listen as asked.
    HttpServer(const HttpServerOptions& options, Handler answer, Admission admit = {});
    HttpServer(const HttpServerOptions& options, LaterHandler answer, Admission admit = {});
    HttpServer(const HttpServerOptions& options, LaterHandler answer, LaterAdmission admit);
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    /// Waits for the answers under way; the rest are dropped.
    ~HttpServer();

    int port() const;
    bool isTls() const;

private:
    struct Loop;
    std::unique_ptr<Loop> loop;
};

/// Percent-decoded; a "%" that starts no pair of hexadecimal digits stays as it is.
std::string percentDecoded(std::string_view text);

} // namespace blorvy::wire
