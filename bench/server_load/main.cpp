// A school's worth of learners, each saving a profile and a batch of events at the game's own pace.
#include "accounts/account_server.h"
#include "support/folders.h"
#include "wire/crc32.h"
#include "wire/encoding.h"
#include "wire/packed_blob.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>
#include <unordered_map>

namespace {

using namespace blorvy;
using Clock = std::chrono::steady_clock;
using wire::Json;

/// Devices do not wait for each other, so every request is sent when it is due, however many are waiting for their
/// answers. They come from several addresses, as a school's devices do, so that no address reaches the server's bound
/// on connections from one.
constexpr int kAddresses = 64;
constexpr int kClassSize = 25, kEventsPerSave = 12, kEnrolling = 16;
/// Made before the clock starts, as each device packs its own profile: the bench's own work would take the
/// processor from the server that it measures. Each learner saves another one each round.
constexpr int kDistinctBlobs = 64;
constexpr auto kSaveInterval = std::chrono::seconds(20);
constexpr double kBudgetMilliseconds = 50;
/// The server's peak memory, which this process holds with its devices' few requests on their way.
constexpr double kBudgetMegabytes = 200;

struct Learner {
    int id = 0;
    std::string token{};
    /// Digests, so that the bench's own memory stays small beside the server's: of the last profile whose save was
    /// answered, and of those sent after it, which may or may not have been stored.
    std::string answered{};
    std::vector<std::string> unanswered{};
    int eventsAnswered = 0, eventsSent = 0;

    /// Whatever was refused, what was answered is kept.
    bool keeps(const std::string& stored, std::size_t events) const {
        const bool keepsProfile = stored == answered || std::ranges::find(unanswered, stored) != unanswered.end();
        return keepsProfile && events >= std::size_t{kEventsPerSave} * eventsAnswered &&
               events <= std::size_t{kEventsPerSave} * eventsSent;
    }
};

struct Blob {
    std::string packed, digest;
};

/// A request as a device has it ready to send.
struct Prepared {
    std::string body, checksum;
};

Prepared prepare(const Json& json) {
    std::string body = "json=" + json.dump();
    std::string checksum = wire::checksumHeader(body);
    return {std::move(body), std::move(checksum)};
}

Json post(int port, const std::string& path, const Prepared& request) {
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(true);
    // Sign-ins wait for each other's password checks, which take long on a busy machine.
    client.set_read_timeout(std::chrono::minutes(2));
    const auto reply =
        client.Post(path, {{"Qzchecksum", request.checksum}}, request.body, "application/x-www-form-urlencoded");
    return reply ? Json::parse(reply->body) : Json{{"status", -1}};
}

/// Classes side by side, so that setting up takes few waits for the disk.
std::vector<Learner> enrol(accounts::AccountStore& store, int port, int count) {
    std::vector<Learner> learners(count);
    std::vector<std::jthread> enrolling;
    for (int thread = 0; thread < kEnrolling; ++thread)
        enrolling.emplace_back([&, thread] {
            for (int first = thread * kClassSize; first < count; first += kEnrolling * kClassSize) {
                const std::string email = fmt::format("teacher{}@example.org", first);
                store.addAccount(email, "bench");
                const Json reply = post(port, "/api/registration/login",
                                        prepare({{"email", email}, {"password", wire::md5Hex("bench")}}));
                for (int i = first; i < std::min(first + kClassSize, count); ++i)
                    learners[i] = {.id = store.addLearner(email, {.name = fmt::format("Child {}", i)}),
                                   .token = reply.at("token")};
            }
        });
    enrolling.clear();
    return learners;
}

/// About the size of a profile late in the course.
std::string someBlob(unsigned seed) {
    std::mt19937 random(seed);
    std::string text = "[[curriculum[";
    for (int item = 0; item < 1500; ++item) text += fmt::format("[w{} {} {}]", item, random() % 4096, random() % 4);
    return wire::packBlob(text + "]]]");
}

Json someEvents(const Learner& learner, int round) {
    Json events = Json::array();
    for (int i = 0; i < kEventsPerSave; ++i)
        events.push_back({{"timestamp", round * 20 + i},
                          {"token", learner.token},
                          {"puxId", learner.id},
                          {"eventTypeToken", "PUX_GOT_CONTENT"},
                          {"eventDetails", {{"content", "LESSON_12_MODE_B_CONTENT_CAT"}, {"module", "MODULE_9"}}}});
    return events;
}

/// One request on its way: sent on a connection of its own, as the game sends each, and read until the server closes.
struct InFlight {
    int save = 0; ///< Which save, or whose events.
    bool isEvents = false;
    Clock::time_point due{};
    std::string bytes{}; ///< The whole request, then the reply as it comes.
    std::size_t sent = 0;
    bool isSent = false;
};

/// Every device's requests, each sent when it is due on one thread that waits for all the answers at once.
class Devices {
public:
    Devices(int port) : port(port), events(epoll_create1(EPOLL_CLOEXEC)) {}
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;
    ~Devices() { close(events); }

    /// Told of each answer with the request, whether it was accepted, and when.
    using Answered = std::function<void(const InFlight&, bool accepted, Clock::time_point)>;

    void send(InFlight request, const std::string& path, const Prepared& body) {
        request.bytes = fmt::format("POST {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nQzchecksum: {}\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {}\r\n\r\n",
                                    path, port, body.checksum, body.body.size()) +
                        body.body;
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int yes = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        setsockopt(socket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
        sockaddr_in from{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
        from.sin_addr.s_addr = htonl((127u << 24) | (1u << 8) | (1u + nextAddress++ % kAddresses));
        sockaddr_in to{
            .sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port)), .sin_addr = {}, .sin_zero = {}};
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            (connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
            close(socket);
            return answered(request, false, Clock::now());
        }
        epoll_event interest{.events = EPOLLOUT | EPOLLIN, .data = {.fd = socket}};
        epoll_ctl(events, EPOLL_CTL_ADD, socket, &interest);
        inFlight.emplace(socket, std::move(request));
    }

    /// Sends, reads and tells what comes, until `until` or until nothing is on its way.
    void serve(Clock::time_point until, const Answered& told) {
        epoll_event ready[256];
        while (true) {
            const auto left = until - Clock::now();
            if (left <= Clock::duration::zero()) return;
            const timespec wait{.tv_sec = 0,
                                .tv_nsec = std::min<long>(
                                    std::chrono::duration_cast<std::chrono::nanoseconds>(left).count(), 999'999'999)};
            const int count = epoll_pwait2(events, ready, std::size(ready), &wait, nullptr);
            for (int i = 0; i < count; ++i) step(ready[i].data.fd, ready[i].events);
            for (auto& [request, accepted, at] : done) told(request, accepted, at);
            done.clear();
        }
    }
    bool idle() const { return inFlight.empty(); }

private:
    void answered(InFlight request, bool accepted, Clock::time_point at) {
        done.push_back({std::move(request), accepted, at});
    }

    void step(int socket, std::uint32_t happened) {
        InFlight& request = inFlight.at(socket);
        if (!request.isSent && (happened & EPOLLOUT)) {
            const ssize_t wrote =
                ::send(socket, request.bytes.data() + request.sent, request.bytes.size() - request.sent, MSG_NOSIGNAL);
            if (wrote < 0 && errno != EAGAIN) return finish(socket, false);
            if (wrote > 0) request.sent += static_cast<std::size_t>(wrote);
            if (request.sent == request.bytes.size()) {
                request.isSent = true;
                request.bytes.clear();
                epoll_event interest{.events = EPOLLIN, .data = {.fd = socket}};
                epoll_ctl(events, EPOLL_CTL_MOD, socket, &interest);
            }
            return;
        }
        if (!(happened & (EPOLLIN | EPOLLHUP | EPOLLERR))) return;
        char buffer[4096];
        const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
        if (got > 0 && request.isSent) return request.bytes.append(buffer, static_cast<std::size_t>(got)), void();
        if (got < 0 && errno == EAGAIN) return;
        const std::size_t body = request.bytes.find("\r\n\r\n");
        const Json reply =
            body == std::string::npos ? Json() : Json::parse(request.bytes.substr(body + 4), nullptr, false);
        finish(socket, request.isSent && reply.is_object() && reply.value("status", -1) == 0);
    }

    void finish(int socket, bool accepted) {
        const auto at = Clock::now();
        auto found = inFlight.find(socket);
        close(socket);
        answered(std::move(found->second), accepted, at);
        inFlight.erase(found);
    }

    struct Done {
        InFlight request;
        bool accepted;
        Clock::time_point at;
    };
    int port;
    int events;
    unsigned nextAddress = 0;
    std::unordered_map<int, InFlight> inFlight;
    std::vector<Done> done;
};

} // namespace

int main(int argc, char** argv) {
    int count = 1000, rounds = 3;
    CLI::App app("Measures the account server under load.");
    app.add_option("--learners", count)->check(CLI::PositiveNumber);
    app.add_option("--rounds", rounds, "Saves of each learner, 20 s apart")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    const test::TemporaryFolder folder;
    accounts::AccountStore store(folder.path());
    const accounts::AccountServer server(store);
    std::vector<Learner> learners = enrol(store, server.port(), count);
    std::vector<Blob> blobs;
    for (int i = 0; i < kDistinctBlobs; ++i) {
        const std::string packed = someBlob(i);
        blobs.push_back({packed, wire::sha256Hex(packed)});
    }

    std::vector<double> milliseconds;
    int refused = 0;
    const auto start = Clock::now() + std::chrono::seconds(1);
    const auto spacing = std::chrono::duration_cast<Clock::duration>(kSaveInterval) / count;
    const auto dueOf = [&](int save) { return start + save / count * kSaveInterval + save % count * spacing; };
    // Each learner saves in turn, and sends its events once the save is answered. Counted from when each request was
    // due, so a slow reply counts against the requests that queue behind it too.
    Devices devices(server.port());
    const auto blobOf = [&](int save) -> const Blob& { return blobs[(save % count + save / count) % kDistinctBlobs]; };
    const auto told = [&](const InFlight& request, bool accepted, Clock::time_point at) {
        milliseconds.push_back(std::chrono::duration<double, std::milli>(at - request.due).count());
        refused += !accepted;
        Learner& learner = learners[request.save % count];
        if (request.isEvents) {
            learner.eventsAnswered += accepted;
            return;
        }
        if (accepted) {
            // It was sent after those before it, which are now behind it.
            learner.answered = blobOf(request.save).digest;
            const auto sent = std::ranges::find(learner.unanswered, learner.answered);
            if (sent != learner.unanswered.end()) learner.unanswered.erase(learner.unanswered.begin(), sent + 1);
        }
        ++learner.eventsSent;
        devices.send({.save = request.save, .isEvents = true, .due = Clock::now()}, "/api/logevent/",
                     prepare(someEvents(learner, request.save / count)));
    };
    for (int save = 0; save < rounds * count || !devices.idle();) {
        if (save == rounds * count) {
            devices.serve(Clock::now() + std::chrono::milliseconds(10), told);
            continue;
        }
        Learner& learner = learners[save % count];
        const Blob& blob = blobOf(save);
        learner.unanswered.push_back(blob.digest);
        const Prepared profile =
            prepare({{"avatarId", learner.id}, {"token", learner.token}, {"avatarData", blob.packed}});
        // Made ready before it is due, as a device has it, then sent at its time.
        devices.serve(dueOf(save), told);
        devices.send({.save = save, .due = dueOf(save)}, "/api/registration/set-avatar-data", profile);
        ++save;
    }

    const auto lost = std::count_if(learners.begin(), learners.end(), [&](const Learner& learner) {
        const std::string stored = store.blob(learner.id);
        return !learner.keeps(stored.empty() ? "" : wire::sha256Hex(stored), store.events(learner.id).size());
    });
    std::sort(milliseconds.begin(), milliseconds.end());
    const double slow = milliseconds[milliseconds.size() * 99 / 100];
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const double megabytes = static_cast<double>(used.ru_maxrss) / 1024;
    fmt::print("{} learners, {} requests: median {:.1f} ms, 99th percentile {:.1f} ms (budget {}), slowest {:.1f} ms; "
               "{} refused, {} learners with lost data; at most {:.1f} MB resident, server and devices (budget {})\n",
               count, milliseconds.size(), milliseconds[milliseconds.size() / 2], slow, kBudgetMilliseconds,
               milliseconds.back(), refused, lost, megabytes, kBudgetMegabytes);
    return refused == 0 && lost == 0 && slow <= kBudgetMilliseconds && megabytes <= kBudgetMegabytes ? 0 : 1;
}
