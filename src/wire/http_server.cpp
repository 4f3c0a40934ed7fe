#include "wire/http_server.h"

#include "wire/standing_wait.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace blorvy::wire {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 16 << 10;
constexpr int kWaitingConnections = 1024;
constexpr int kEventsAtOnce = 256;
constexpr auto kSweepInterval = std::chrono::milliseconds(100);
constexpr const char* kRetryAfterSeconds = "5";
constexpr std::string_view kBusy = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n"
                                   "Retry-After: 5\r\n\r\n";
/// Sent to a client that closes its sending half while its request is answered: one that has closed the connection
/// whole answers it with a reset, and one that only waits for the answer reads on past it, as HTTP/1.1 has it.
constexpr std::string_view kStillThere = "HTTP/1.1 100 Continue\r\n\r\n";
/// After a refusal, the rest of the body is read and dropped for this long, so that the client gets to read the reply.
constexpr auto kLinger = std::chrono::seconds(5);
/// Rounds of reading that one readable socket gets before the others have their turn, while its rest is dropped.
constexpr int kDiscardRounds = 64;
constexpr std::uint64_t kListenerId = 0, kWakeUpId = ~std::uint64_t{0};
/// File descriptors kept for everything but connections.
constexpr rlim_t kOtherFiles = 64;

const char* reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

/// 0 for a head that this server can serve, else the status that refuses it. `head` ends with its last line's CRLF.
/// Whether the bytes of a head that is not yet whole can already be told not to be HTTP: a line that ends in a bare
/// line feed, or a request line that does not begin with a method and a blank, as a TLS handshake to the plain port.
bool cannotBeHttp(std::string_view head) {
    constexpr std::size_t kLongestMethod = 16;
    for (std::size_t at = head.find('\n'); at != std::string_view::npos; at = head.find('\n', at + 1))
        if (at == 0 || head[at - 1] != '\r') return true;
    const std::size_t blank = head.find(' ');
    const std::string_view method = head.substr(0, std::min({blank, head.size(), kLongestMethod + 1}));
    if (method.size() > kLongestMethod) return true;
    return !method.empty() && !isToken(method);
}

/// A value may hold tabs and visible characters, but no other control character: a lone CR or a NUL would read
/// differently to another program behind or before this one.
bool isFieldValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(),
                        [](unsigned char c) { return (c < ' ' && c != '\t') || c == 0x7f; });
}

int parseHead(std::string_view head, HttpRequest& request) {
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    const std::size_t firstBlank = line.find(' '), lastBlank = line.rfind(' ');
    if (firstBlank == std::string_view::npos || firstBlank == lastBlank) return 400;
    const std::string_view method = line.substr(0, firstBlank),
                           target = line.substr(firstBlank + 1, lastBlank - firstBlank - 1),
                           version = line.substr(lastBlank + 1);
    if (!isToken(method) || (version != "HTTP/1.1" && version != "HTTP/1.0")) return 400;
    if (target.empty() || target.front() != '/' ||
        std::any_of(target.begin(), target.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return 400;
    request.method = method;
    request.target = target;
    const std::size_t question = target.find('?');
    request.path = percentDecoded(target.substr(0, question));
    if (question != std::string_view::npos) request.query = target.substr(question + 1);

    std::optional<std::string_view> length;
    for (std::size_t start = lineEnd + 2; start < head.size(); start = lineEnd + 2) {
        lineEnd = head.find("\r\n", start);
        const std::string_view field = head.substr(start, lineEnd - start);
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos || !isToken(field.substr(0, colon))) return 400;
        const std::string name = lowerCase(field.substr(0, colon));
        const std::string_view value = trimmed(field.substr(colon + 1));
        if (!isFieldValue(value)) return 400;
        if (name == "transfer-encoding") return 501;
        if (name == "content-length") {
            if (length && *length != value) return 400;
            length = value;
        }
        request.headers.emplace_back(name, value);
    }
    if (length) {
        constexpr std::size_t kMostDigits = 15;
        if (length->empty() || length->size() > kMostDigits ||
            !std::all_of(length->begin(), length->end(), [](unsigned char c) { return std::isdigit(c); }))
            return 400;
        request.contentLength = std::stoull(std::string(*length));
    }
    return 0;
}

std::string addressOf(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = "";
    if (peer.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
    } else if (peer.ss_family == AF_INET6) {
        const auto& address = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&address))
            inet_ntop(AF_INET, address.s6_addr + 12, text, sizeof text);
        else
            inet_ntop(AF_INET6, &address, text, sizeof text);
    }
    return text;
}

std::string localAddressOf(int socket) {
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return "";
    const std::string address = addressOf(local);
    const bool isIpv6 = address.find(':') != std::string::npos;
    const int port = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                                       : reinterpret_cast<sockaddr_in&>(local).sin_port);
    return isIpv6 ? fmt::format("[{}]:{}", address, port) : fmt::format("{}:{}", address, port);
}

int listenOn(const std::string& address, int port) {
    const std::string problem = fmt::format("cannot listen on {} port {}", address, port);
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        throw std::runtime_error(problem);
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owned(found, freeaddrinfo);
    const int listener = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) throw std::runtime_error(problem);
    // Without SO_REUSEPORT, so that a second server on the same port fails to start rather than share it.
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(listener, found->ai_addr, found->ai_addrlen) != 0 || listen(listener, kWaitingConnections) != 0) {
        close(listener);
        throw std::runtime_error(problem);
    }
    return listener;
}

int boundPortOf(int listener) {
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

SSL_CTX* tlsContextFor(const HttpServerOptions& options) {
    if (options.certificate.empty() != options.key.empty())
        throw std::runtime_error("a certificate and its key must be given together");
    if (options.certificate.empty()) return nullptr;
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) throw std::runtime_error("TLS is not available");
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_mode(context,
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    if (SSL_CTX_use_certificate_chain_file(context, options.certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, options.key.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1) {
        SSL_CTX_free(context);
        ERR_clear_error();
        throw std::runtime_error(fmt::format("cannot use the certificate {} with the key {}",
                                             options.certificate.string(), options.key.string()));
    }
    return context;
}

/// As many connections as the process may open files for, within the bound asked for.
int usableConnections(int wanted) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return wanted;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur > static_cast<rlim_t>(wanted) + kOtherFiles) return wanted;
    return static_cast<int>(std::max<rlim_t>(files.rlim_cur, 2 * kOtherFiles) - kOtherFiles);
}

enum class Stage {
    Head,      ///< Waiting for the request's head, and with TLS first for the handshake.
    Body,      ///< Reading the body.
    Admitting, ///< A worker decides whether the rest of a large body is worth reading.
    Answering, ///< A worker answers.
    Writing,   ///< Sending the reply.
    Draining,  ///< Dropping what the client still sends after a reply that left its body unread.
};

/// What a read or write did: bytes moved, or why none.
enum class Moved { Some, Blocked, Closed };

struct Connection {
    Connection(std::uint64_t id, int socket, std::string client, Clock::time_point now)
        : id(id), socket(socket), client(std::move(client)), opened(now) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (tls) SSL_free(tls);
        close(socket);
    }

    bool isWaitingForRequest() const { return stage == Stage::Head || stage == Stage::Body; }

    const std::uint64_t id;
    const int socket;
    const std::string client;
    const Clock::time_point opened;
    SSL* tls = nullptr;
    Stage stage = Stage::Head;
    Clock::time_point deadline;
    std::string input; ///< The head, and then the body as far as it came.
    std::size_t headLength = 0;
    HttpRequest request;
    bool admitted = false;
    bool isHttp10 = false;
    bool halfClosed = false;  ///< The client has closed its sending half, and was asked whether it is still there.
    std::size_t heldBody = 0; ///< Of the bodies in all, what this connection's counts.
    std::string output;       ///< The head of the reply, and a small body after it.
    std::string body; ///< A large body, sent after the head as it was answered, where a copy would hold it twice.
    std::size_t written = 0; ///< Of the two, the head first.
    bool bodyLeftUnread = false;
    bool blockedOnWrite = false; ///< With TLS a read can wait for the socket to take bytes, and a write for bytes.
    std::uint32_t registered = 0;
};

/// What a TLS read or write came to; a TLS connection may need to write in order to read, and the other way round.
Moved tlsMoved(Connection& connection, int result) {
    if (result == 1) return Moved::Some;
    switch (SSL_get_error(connection.tls, result)) {
    case SSL_ERROR_WANT_READ: connection.blockedOnWrite = false; return Moved::Blocked;
    case SSL_ERROR_WANT_WRITE: connection.blockedOnWrite = true; return Moved::Blocked;
    default: ERR_clear_error(); return Moved::Closed;
    }
}

Moved receive(Connection& connection, char* buffer, std::size_t size, std::size_t& got) {
    if (!connection.tls) {
        const ssize_t count = recv(connection.socket, buffer, size, 0);
        if (count > 0) got = static_cast<std::size_t>(count);
        if (count > 0) return Moved::Some;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Moved::Blocked;
        return Moved::Closed;
    }
    ERR_clear_error();
    return tlsMoved(connection, SSL_read_ex(connection.tls, buffer, size, &got));
}

Moved transmit(Connection& connection, const char* bytes, std::size_t size, std::size_t& sent) {
    if (!connection.tls) {
        const ssize_t count = send(connection.socket, bytes, size, MSG_NOSIGNAL);
        if (count >= 0) sent = static_cast<std::size_t>(count);
        if (count >= 0) return Moved::Some;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Moved::Blocked;
        return Moved::Closed;
    }
    ERR_clear_error();
    return tlsMoved(connection, SSL_write_ex(connection.tls, bytes, size, &sent));
}

} // namespace

std::optional<std::string_view> HttpRequest::header(std::string_view lowerCaseName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerCaseName) return value;
    return std::nullopt;
}

std::string percentDecoded(std::string_view text) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

/// Where answers wait for the loop, which is woken for them.
struct Reply::Outbox {
    struct Result {
        std::uint64_t connection;
        bool isAdmission;
        std::optional<HttpResponse> response;
    };

    Outbox() : wakeUp(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;
    ~Outbox() {
        if (wakeUp >= 0) close(wakeUp);
    }

    void put(Result result) {
        {
            const std::lock_guard lock(mutex);
            if (closed || gone.erase(result.connection) > 0) return;
            results.push_back(std::move(result));
        }
        nudge();
    }

    void markGone(std::uint64_t connection) {
        const std::lock_guard lock(mutex);
        gone.insert(connection);
    }
    void forget(std::uint64_t connection) {
        const std::lock_guard lock(mutex);
        gone.erase(connection);
    }
    bool isGone(std::uint64_t connection) {
        const std::lock_guard lock(mutex);
        return gone.contains(connection);
    }

    void nudge() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto ignored = write(wakeUp, &one, sizeof one);
    }

    const int wakeUp;
    std::mutex mutex;
    std::vector<Result> results;
    /// Connections whose client closed while its request was answered, until the answer comes.
    std::unordered_set<std::uint64_t> gone;
    bool closed = false; ///< Once the server has stopped.
};

void Reply::operator()(HttpResponse response) const {
    outbox->put({connection, isAdmission, std::move(response)});
}

void Reply::letIn() const {
    outbox->put({connection, true, std::nullopt});
}

bool Reply::isWanted() const {
    return !outbox->isGone(connection);
}

struct HttpServer::Loop {
    struct Job {
        std::uint64_t connection;
        bool isAdmission;
        HttpRequest request;
        Clock::time_point queued;
    };
    using Result = Reply::Outbox::Result;

    Loop(const HttpServerOptions& options, LaterHandler answer, LaterAdmission admit)
        : options(options), answer(std::move(answer)), admit(std::move(admit)),
          mostConnections(usableConnections(options.connections)) {
        tlsContext = tlsContextFor(options);
        try {
            listener = listenOn(options.address, options.port);
            boundPort = boundPortOf(listener);
            events = epoll_create1(EPOLL_CLOEXEC);
            wakeUp = outbox->wakeUp;
            if (events < 0 || wakeUp < 0) throw std::runtime_error("cannot wait for connections");
            watch(listener, kListenerId, EPOLLIN);
            watch(wakeUp, kWakeUpId, EPOLLIN);
        } catch (...) {
            closeAll();
            throw;
        }
        for (int i = 0; i < std::max(options.workers, 1); ++i)
            workers.emplace_back([this] {
                pthread_setname_np(pthread_self(), "http worker");
                work();
            });
        thread = std::thread([this] {
            pthread_setname_np(pthread_self(), "http loop");
            run();
        });
    }

    ~Loop() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        jobsWaiting.notify_all();
        nudge();
        thread.join();
        for (std::thread& worker : workers) worker.join();
        {
            const std::lock_guard lock(outbox->mutex);
            outbox->closed = true;
            outbox->results.clear();
        }
        connections.clear();
        closeAll();
    }

    /// The outbox closes its own descriptor once no reply holds it.
    void closeAll() {
        for (const int descriptor : {listener, events})
            if (descriptor >= 0) close(descriptor);
        if (tlsContext) SSL_CTX_free(tlsContext);
    }

    void watch(int descriptor, std::uint64_t id, std::uint32_t interest) {
        epoll_event event{};
        event.events = interest;
        event.data.u64 = id;
        epoll_ctl(events, EPOLL_CTL_ADD, descriptor, &event);
    }

    void nudge() const { outbox->nudge(); }

    // The workers.

    void work() {
        while (true) {
            Job job;
            {
                std::unique_lock lock(mutex);
                jobsWaiting.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                if (workersWait) {
                    const auto now = Clock::now();
                    workersWait->left(now - job.queued, now);
                }
            }
            const HttpResponse failed{.status = 500, .body = "The server failed to answer."};
            const Reply reply(outbox, job.connection, job.isAdmission);
            if (!reply.isWanted()) {
                reply({}); // dropped; nobody waits for the work
                continue;
            }
            try {
                if (job.isAdmission)
                    admit(std::move(job.request), reply);
                else
                    answer(std::move(job.request), reply);
            } catch (const std::exception&) {
                reply(failed); // dropped if the handler answered before it failed
            }
        }
    }

    // The loop, which alone touches the connections.

    void run() {
        // A write to a socket that the peer has closed must fail, not end the process.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

        epoll_event ready[kEventsAtOnce];
        auto lastSweep = Clock::now();
        while (true) {
            {
                const std::lock_guard lock(mutex);
                if (stopping) return;
            }
            // With no connection open nothing has a deadline, so the loop sleeps until one comes or it is stopped.
            const bool idle = connections.empty() && !acceptingPaused;
            const int count =
                epoll_wait(events, ready, kEventsAtOnce,
                           idle ? -1 : static_cast<int>(std::chrono::milliseconds(kSweepInterval).count()));
            for (int i = 0; i < count; ++i) {
                const std::uint64_t id = ready[i].data.u64;
                if (id == kListenerId) {
                    acceptAll();
                } else if (id == kWakeUpId) {
                    std::uint64_t ignored = 0;
                    [[maybe_unused]] const auto read = ::read(wakeUp, &ignored, sizeof ignored);
                    takeResults();
                } else if (const auto found = connections.find(id); found != connections.end()) {
                    serve(*found->second, ready[i].events);
                }
            }
            if (const auto now = Clock::now(); now - lastSweep >= kSweepInterval) {
                sweep(now);
                lastSweep = now;
            }
        }
    }

    void acceptAll() {
        while (true) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int socket =
                accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if ((errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) &&
                    makeRoom(nullptr, true))
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) pauseAccepting();
                return;
            }
            std::string client = addressOf(peer);
            const bool fits = (clients[client] < options.connectionsPerClient || makeRoom(&client)) &&
                              (std::ssize(connections) < mostConnections || makeRoom(nullptr, true));
            if (!fits) {
                // Every other connection carries a request: this one is told at once to come back later, and none
                // of theirs is cut. It has sent nothing yet, so a few bytes fit in its socket's buffer.
                if (!tlsContext) tellBusy(socket);
                close(socket);
                if (clients[client] == 0) clients.erase(client);
                continue;
            }
            const int yes = 1;
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            const auto now = Clock::now();
            auto connection = std::make_unique<Connection>(nextId++, socket, client, now);
            connection->deadline = now + std::chrono::duration_cast<Clock::duration>(options.headDeadline);
            if (tlsContext) {
                connection->tls = SSL_new(tlsContext);
                if (!connection->tls || SSL_set_fd(connection->tls, socket) != 1) continue;
                SSL_set_accept_state(connection->tls);
            }
            ++clients[client];
            Connection& added = *connections.emplace(connection->id, std::move(connection)).first->second;
            updateInterest(added);
        }
    }

    /// Answers 503 at once, before anything of the request is read. What came is read first, since a socket closed
    /// with bytes unread is reset, and the answer with it.
    static void tellBusy(int socket) {
        char buffer[kReadChunk];
        for (int round = 0; round < kDiscardRounds && recv(socket, buffer, sizeof buffer, MSG_DONTWAIT) > 0; ++round) {}
        [[maybe_unused]] const auto sent = ::send(socket, kBusy.data(), kBusy.size(), MSG_NOSIGNAL);
        shutdown(socket, SHUT_WR);
    }

    /// Ends the connection, of this client or of any, that has waited longest for its request; false when none waits.
    bool makeRoom(const std::string* client, bool onlyIdle = false) {
        Connection* oldest = nullptr;
        // A request under way is the last to go: it is most likely a client's real work on a slow line.
        const auto progress = [](const Connection& connection) {
            return connection.stage == Stage::Body ? 2 : connection.input.empty() ? 0 : 1;
        };
        for (const auto& [id, connection] : connections) {
            if (!connection->isWaitingForRequest() || (client && connection->client != *client)) continue;
            if (!oldest || progress(*connection) < progress(*oldest) ||
                (progress(*connection) == progress(*oldest) && connection->opened < oldest->opened))
                oldest = connection.get();
        }
        if (oldest && onlyIdle && progress(*oldest) > 0) oldest = nullptr;
        if (!oldest) return false;
        // Its request may be on its way, unread as yet: it is told to come back, rather than left without an answer.
        if (!oldest->tls) tellBusy(oldest->socket);
        drop(*oldest);
        return true;
    }

    void pauseAccepting() {
        if (acceptingPaused) return;
        acceptingPaused = true;
        epoll_ctl(events, EPOLL_CTL_DEL, listener, nullptr);
    }

    void sweep(Clock::time_point now) {
        std::vector<Connection*> overdue;
        for (const auto& [id, connection] : connections) {
            const bool hasDeadline = connection->stage != Stage::Admitting && connection->stage != Stage::Answering;
            if (hasDeadline && now > connection->deadline) overdue.push_back(connection.get());
        }
        for (Connection* connection : overdue) drop(*connection);
        if (acceptingPaused) {
            acceptingPaused = false;
            watch(listener, kListenerId, EPOLLIN);
        }
    }

    void serve(Connection& connection, std::uint32_t happened) {
        if (happened & EPOLLERR) return drop(connection);
        switch (connection.stage) {
        case Stage::Head:
        case Stage::Body:
        case Stage::Draining: return readable(connection);
        case Stage::Writing: return writable(connection);
        case Stage::Admitting:
        case Stage::Answering:
            if (happened & EPOLLHUP) return drop(connection);
            if (happened & EPOLLRDHUP) askWhetherStillThere(connection);
            return;
        }
    }

    /// A client that has closed only its sending half still gets its answer; one that has gone is not answered, nor is
    /// its request made when it can still be left. Over TLS, or to an HTTP/1.0 client, nothing may be sent first: the
    /// client is taken to have gone.
    void askWhetherStillThere(Connection& connection) {
        std::size_t sent = 0;
        if (connection.halfClosed || connection.tls || connection.isHttp10 ||
            transmit(connection, kStillThere.data(), kStillThere.size(), sent) != Moved::Some ||
            sent != kStillThere.size())
            return drop(connection);
        connection.halfClosed = true;
        updateInterest(connection);
    }

    void readable(Connection& connection) {
        char buffer[kReadChunk];
        for (int round = 0; connection.stage == Stage::Draining ? round < kDiscardRounds : true; ++round) {
            if (connection.stage == Stage::Draining) {
                const ssize_t count = recv(connection.socket, buffer, sizeof buffer, 0);
                if (count > 0) continue;
                if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
                return drop(connection);
            }
            std::size_t wanted = sizeof buffer;
            if (connection.stage == Stage::Body) {
                const std::size_t needed = connection.admitted
                                               ? connection.request.contentLength
                                               : std::min(connection.request.contentLength, options.admissionPrefix);
                wanted = std::min(wanted, connection.headLength + needed - connection.input.size());
            }
            std::size_t got = 0;
            const Moved moved = receive(connection, buffer, wanted, got);
            if (moved == Moved::Closed) return drop(connection);
            if (moved == Moved::Blocked) break;
            connection.input.append(buffer, got);
            if (!takeIn(connection)) return;
        }
        updateInterest(connection);
    }

    /// Moves the request on after bytes came; false once it no longer reads, or is gone.
    bool takeIn(Connection& connection) {
        if (connection.stage == Stage::Head) {
            const std::size_t end = connection.input.find("\r\n\r\n");
            if (end == std::string::npos || end + 4 > options.largestHead) {
                if (connection.input.size() <= options.largestHead && !cannotBeHttp(connection.input)) return true;
                if (cannotBeHttp(connection.input)) {
                    refuse(connection, 400);
                    return false;
                }
                refuse(connection, 431);
                return false;
            }
            connection.headLength = end + 4;
            connection.request.client = connection.client;
            connection.request.server = localAddressOf(connection.socket);
            if (const int problem =
                    parseHead(std::string_view(connection.input).substr(0, end + 2), connection.request);
                problem != 0) {
                refuse(connection, problem);
                return false;
            }
            connection.isHttp10 =
                std::string_view(connection.input).substr(0, connection.input.find("\r\n")).ends_with("HTTP/1.0");
            connection.admitted = connection.request.contentLength <= options.smallBody;
            if (!connection.admitted && !admit) {
                refuse(connection, 413);
                return false;
            }
            if (connection.admitted) {
                if (!hold(connection)) {
                    busy(connection, true);
                    return false;
                }
                connection.input.reserve(connection.headLength + connection.request.contentLength);
            }
            connection.stage = Stage::Body;
            connection.deadline =
                connection.opened + std::chrono::duration_cast<Clock::duration>(options.requestDeadline);
        }
        if (connection.stage != Stage::Body) return true;
        const std::size_t complete = connection.headLength + connection.request.contentLength;
        if (connection.input.size() > complete) connection.input.resize(complete);
        const std::size_t got = connection.input.size() - connection.headLength;
        connection.deadline =
            connection.opened +
            std::chrono::duration_cast<Clock::duration>(
                options.requestDeadline +
                HttpServerOptions::Seconds(static_cast<double>(got) / static_cast<double>(options.leastBodyRate)));
        if (!connection.admitted && got >= std::min(connection.request.contentLength, options.admissionPrefix)) {
            HttpRequest head = connection.request;
            head.body = connection.input.substr(connection.headLength, options.admissionPrefix);
            hand(connection, Stage::Admitting, std::move(head));
            return false;
        }
        if (connection.admitted && got == connection.request.contentLength) {
            connection.input.erase(0, connection.headLength);
            connection.request.body = std::move(connection.input);
            connection.input = {};
            hand(connection, Stage::Answering, std::move(connection.request));
            return false;
        }
        return true;
    }

    /// Counts the connection's body among those held, unless that would go beyond their bound.
    bool hold(Connection& connection) {
        const std::size_t cost = options.copiesOfABody * connection.request.contentLength;
        if (heldBodies + cost > options.largeBodiesInAll) return false;
        connection.heldBody = cost;
        heldBodies += cost;
        return true;
    }

    void busy(Connection& connection, bool bodyLeftUnread) {
        reply(connection, {.status = 503, .body = reasonOf(503), .headers = {{"Retry-After", kRetryAfterSeconds}}},
              bodyLeftUnread);
    }

    void hand(Connection& connection, Stage stage, HttpRequest request) {
        const auto now = Clock::now();
        bool late = false;
        {
            const std::lock_guard lock(mutex);
            // Past what the workers can answer in time, the newcomer is told so at once, and those before it are
            // answered no later for it.
            late = workersWait &&
                   workersWait->turnsAway(jobs.empty() ? Clock::duration{} : now - jobs.front().queued, now);
            if (!late) jobs.push_back({connection.id, stage == Stage::Admitting, std::move(request), now});
        }
        if (late) return busy(connection, stage == Stage::Admitting);
        connection.stage = stage;
        updateInterest(connection);
        jobsWaiting.notify_one();
    }

    void takeResults() {
        std::vector<Result> taken;
        {
            const std::lock_guard lock(outbox->mutex);
            taken.swap(outbox->results);
        }
        for (Result& result : taken) {
            const auto found = connections.find(result.connection);
            if (found == connections.end()) {
                outbox->forget(result.connection); // it may have gone after its answer came
                continue;
            }
            Connection& connection = *found->second;
            // Only the first answer to a request counts.
            if (connection.stage != (result.isAdmission ? Stage::Admitting : Stage::Answering)) continue;
            if (!result.isAdmission) {
                reply(connection, result.response ? std::move(*result.response) : HttpResponse{.status = 500}, false);
            } else if (result.response) {
                reply(connection, std::move(*result.response), true);
            } else if (!hold(connection)) {
                busy(connection, true);
            } else {
                connection.admitted = true;
                connection.stage = Stage::Body;
                connection.input.reserve(connection.headLength + connection.request.contentLength);
                // What came with the head may already be the whole body, and TLS may hold bytes that the socket no
                // longer signals.
                if (takeIn(connection)) readable(connection);
            }
        }
    }

    void refuse(Connection& connection, int status) {
        reply(connection, {.status = status, .body = reasonOf(status)}, true);
    }

    void reply(Connection& connection, HttpResponse response, bool bodyLeftUnread) {
        constexpr std::size_t kLargeBody = 64 << 10;
        std::string& output = connection.output;
        output = fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\nConnection: close\r\n", response.status,
                             reasonOf(response.status), response.body.size());
        if (!response.contentType.empty()) output += fmt::format("Content-Type: {}\r\n", response.contentType);
        for (const auto& [name, value] : response.headers) output += fmt::format("{}: {}\r\n", name, value);
        output += "\r\n";
        // A large body goes out after the head as it was answered: a font of 0.7 MB that a page loads was held three
        // times at once, as answered, as copied from the answers that waited, and copied after the head.
        if (!response.withoutBody && response.body.size() < kLargeBody)
            output += response.body;
        else if (!response.withoutBody)
            connection.body = std::move(response.body);
        connection.input = {};
        connection.request.body = {};
        connection.bodyLeftUnread = bodyLeftUnread;
        connection.stage = Stage::Writing;
        connection.blockedOnWrite = true;
        connection.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(options.replyPatience);
        writable(connection);
    }

    void writable(Connection& connection) {
        const std::size_t headLength = connection.output.size();
        while (connection.written < headLength + connection.body.size()) {
            const bool inHead = connection.written < headLength;
            const std::string& part = inHead ? connection.output : connection.body;
            const std::size_t from = inHead ? connection.written : connection.written - headLength;
            std::size_t sent = 0;
            const Moved moved = transmit(connection, part.data() + from, part.size() - from, sent);
            if (moved == Moved::Closed) return drop(connection);
            if (moved == Moved::Blocked) return updateInterest(connection);
            connection.written += sent;
            connection.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(options.replyPatience);
        }
        if (connection.tls) {
            ERR_clear_error();
            SSL_shutdown(connection.tls);
        }
        if (!connection.bodyLeftUnread) return drop(connection);
        shutdown(connection.socket, SHUT_WR);
        connection.output = {};
        connection.body = {};
        connection.stage = Stage::Draining;
        connection.blockedOnWrite = false;
        connection.deadline = Clock::now() + kLinger;
        updateInterest(connection);
    }

    void updateInterest(Connection& connection) {
        std::uint32_t wanted = 0;
        switch (connection.stage) {
        case Stage::Head:
        case Stage::Body: wanted = connection.blockedOnWrite ? EPOLLOUT : EPOLLIN; break;
        case Stage::Draining: wanted = EPOLLIN; break;
        case Stage::Writing: wanted = connection.blockedOnWrite ? EPOLLOUT : EPOLLIN; break;
        case Stage::Admitting:
        case Stage::Answering: wanted = connection.halfClosed ? EPOLLERR : EPOLLRDHUP; break; // errors come anyway
        }
        if (wanted == connection.registered) return;
        epoll_event event{};
        event.events = wanted;
        event.data.u64 = connection.id;
        const int operation = wanted == 0 ? EPOLL_CTL_DEL : connection.registered == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
        epoll_ctl(events, operation, connection.socket, &event);
        connection.registered = wanted;
    }

    void drop(Connection& connection) {
        // Its answer, when it comes, is dropped, and work that is not yet begun for it is left.
        if (connection.stage == Stage::Admitting || connection.stage == Stage::Answering)
            outbox->markGone(connection.id);
        heldBodies -= connection.heldBody;
        if (connection.registered != 0) epoll_ctl(events, EPOLL_CTL_DEL, connection.socket, nullptr);
        if (const auto client = clients.find(connection.client); client != clients.end() && --client->second <= 0)
            clients.erase(client);
        connections.erase(connection.id);
    }

    const HttpServerOptions options;
    const LaterHandler answer;
    const LaterAdmission admit;
    const int mostConnections;
    const std::shared_ptr<Reply::Outbox> outbox = std::make_shared<Reply::Outbox>();
    SSL_CTX* tlsContext = nullptr;
    int listener = -1, events = -1, wakeUp = -1;
    int boundPort = 0;

    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, int> clients;
    std::uint64_t nextId = 1;
    std::size_t heldBodies = 0; ///< held by the connections, as they count them
    bool acceptingPaused = false;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable jobsWaiting;
    bool stopping = false;
    std::deque<Job> jobs;
    /// None for a server that lets every request wait.
    std::optional<StandingWait> workersWait =
        std::isfinite(options.queuePatience.count())
            ? std::optional<StandingWait>(std::in_place,
                                          std::chrono::duration_cast<Clock::duration>(options.queuePatience),
                                          std::chrono::duration_cast<Clock::duration>(options.queueStanding))
            : std::nullopt;
    std::vector<std::thread> workers;
};

HttpServer::HttpServer(const HttpServerOptions& options, Handler answer, Admission admit)
    : HttpServer(options, LaterHandler([answer = std::move(answer)](HttpRequest request, const Reply& reply) {
                     reply(answer(std::move(request)));
                 }),
                 std::move(admit)) {}

HttpServer::HttpServer(const HttpServerOptions& options, LaterHandler answer, Admission admit)
    : HttpServer(options, std::move(answer),
                 admit ? LaterAdmission([admit = std::move(admit)](const HttpRequest& head, const Reply& verdict) {
                     if (auto refused = admit(head))
                         verdict(std::move(*refused));
                     else
                         verdict.letIn();
                 })
                       : LaterAdmission()) {}

HttpServer::HttpServer(const HttpServerOptions& options, LaterHandler answer, LaterAdmission admit)
    : loop(std::make_unique<Loop>(options, std::move(answer), std::move(admit))) {}

HttpServer::~HttpServer() = default;

int HttpServer::port() const {
    return loop->boundPort;
}

bool HttpServer::isTls() const {
    return loop->tlsContext != nullptr;
}

} // namespace blorvy::wire
