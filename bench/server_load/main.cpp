// A school's worth of learners against the account server, run as a process of its own: each saves a profile of 10 to
// 40 KB with its session's cookie and a batch of events at the game's own pace, reads its profile as a start does,
// and parents sign in meanwhile, all at uneven times.
#include "accounts/account_store.h"
#include "support/folders.h"
#include "wire/crc32.h"
#include "wire/encoding.h"
#include "wire/envelope.h"
#include "wire/packed_blob.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <unordered_map>

extern char** environ;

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
/// processor from the server that it measures. Each learner saves another one each round. Profiles late in the course
/// are 10 to 40 KB packed, above the size that the server takes into memory at once.
constexpr int kDistinctBlobs = 64, kFewestItems = 1000, kMostItems = 4000;
/// On average; the times between a device's requests are drawn at random, so that requests bunch as they do.
constexpr double kSaveIntervalSeconds = 20;
/// One parent signs in for every so many learners, once, at a random moment of the run.
constexpr int kLearnersToASignIn = 20;
constexpr double kBudgetMilliseconds = 50;
/// The server process's own peak memory.
constexpr double kBudgetMegabytes = 200;
constexpr const char* kPassword = "bench";

struct Learner {
    /// A save on its way or answered. Saves on connections of their own can be answered in another order than they
    /// were sent, as two of one learner committed together are.
    struct Save {
        int blob = 0; ///< Which of the profiles, so that the bench's own memory stays small beside the server's.
        Clock::time_point sent{}, answered = Clock::time_point::max();
        bool accepted = false, busy = false;
    };
    int id = 0;
    std::string token{};
    std::vector<Save> saves{};
    int eventsAnswered = 0, eventsSent = 0;

    /// Whatever was refused, what was answered is kept: the profile held is one that may have been committed last,
    /// and none only while no save was accepted. A save that was told to come back was not made; one that was
    /// answered before an accepted save was sent was committed before it.
    bool keeps(const std::function<bool(int blob)>& isStored, bool nothingStored, std::size_t events) const {
        const bool anyAccepted = std::ranges::any_of(saves, &Save::accepted);
        const bool keepsProfile = nothingStored ? !anyAccepted : std::ranges::any_of(saves, [&](const Save& save) {
            return !save.busy && isStored(save.blob) && std::ranges::none_of(saves, [&](const Save& later) {
                return later.accepted && later.sent > save.answered;
            });
        });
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
    client.set_connection_timeout(std::chrono::seconds(10));
    client.set_tcp_nodelay(true);
    // Sign-ins wait for each other's password checks, which take long on a busy machine.
    client.set_read_timeout(std::chrono::minutes(2));
    const auto reply =
        client.Post(path, {{"Qzchecksum", request.checksum}}, request.body, "application/x-www-form-urlencoded");
    return reply ? Json::parse(reply->body) : Json{{"status", -1}};
}

std::string teacherOf(int learner) {
    return fmt::format("teacher{}@example.org", learner / kClassSize * kClassSize);
}

std::string parent(int index) {
    return fmt::format("parent{}@example.org", index);
}

/// The accounts and their learners, in the server's folder before it starts.
/// Side by side, so that the store commits many at once.
std::vector<Learner> enrol(const std::filesystem::path& folder, int count, int signIns) {
    accounts::AccountStore store(folder);
    std::vector<Learner> learners(count);
    {
        std::vector<std::jthread> enrolling;
        for (int thread = 0; thread < kEnrolling; ++thread)
            enrolling.emplace_back([&, thread] {
                for (int first = thread * kClassSize; first < count; first += kEnrolling * kClassSize) {
                    store.addAccount(teacherOf(first), kPassword);
                    for (int i = first; i < std::min(first + kClassSize, count); ++i)
                        learners[i].id = store.addLearner(teacherOf(first), {.name = fmt::format("Child {}", i)});
                }
                for (int i = thread; i < signIns; i += kEnrolling) store.addAccount(parent(i), kPassword);
            });
    }
    return learners;
}

Prepared signIn(const std::string& email) {
    return prepare({{"email", email}, {"password", wire::md5Hex(kPassword)}});
}

/// Each class's teacher signs in, side by side, before the clock starts.
void signInClasses(int port, std::vector<Learner>& learners) {
    std::vector<std::jthread> signing;
    for (int thread = 0; thread < kEnrolling; ++thread)
        signing.emplace_back([&, thread] {
            for (int first = thread * kClassSize; first < std::ssize(learners); first += kEnrolling * kClassSize) {
                const Json reply = post(port, "/api/registration/login", signIn(teacherOf(first)));
                if (!reply.contains("token")) throw std::runtime_error("A class could not sign in: " + reply.dump());
                for (int i = first; i < std::min<int>(first + kClassSize, std::ssize(learners)); ++i)
                    learners[i].token = reply.at("token");
            }
        });
}

/// The account server, started as a process of its own on the folder, and ended when this goes, or when the bench
/// ends in any other way: a server left behind would hold the bench's standard error open, and whoever reads it would
/// wait for ever.
class ServerProcess {
public:
    /// With `cores`, a list as taskset takes it, the server runs on those alone.
    ServerProcess(const std::filesystem::path& program, const std::filesystem::path& folder, const std::string& cores) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("No pipe to the server.");
        std::vector<std::string> command{program.string(), "--data", folder.string(), "serve", "--port", "0"};
        if (!cores.empty()) command.insert(command.begin(), {"/usr/bin/taskset", "-c", cores});
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        const pid_t bench = getpid();
        pid = fork();
        if (pid == 0) {
            // Only calls that are safe between fork and exec.
            const int nothing = open("/dev/null", O_RDONLY);
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != bench || nothing < 0 ||
                dup2(nothing, STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0)
                _exit(127);
            execve(argv[0], argv.data(), environ);
            _exit(127);
        }
        const bool failed = pid < 0;
        close(out[1]);
        std::string url;
        char got = 0;
        while (!failed && read(out[0], &got, 1) == 1 && got != '\n') url += got;
        close(out[0]);
        const size_t colon = url.rfind(':');
        if (failed || colon == std::string::npos) throw std::runtime_error("The server did not start: " + url);
        port = std::atoi(url.c_str() + colon + 1);
    }
    ServerProcess(const ServerProcess&) = delete;
    ~ServerProcess() { stop(); }

    /// Its peak resident memory so far, in MB.
    double peakMegabytes() const {
        std::ifstream status(fmt::format("/proc/{}/status", pid));
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + 6) / 1024;
        return 0;
    }
    /// Asks it to end, as its operator would, and waits until it has. Says whether it ended cleanly.
    bool stop() {
        if (pid <= 0) return true;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(std::exchange(pid, 0), &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    int port = 0;

private:
    pid_t pid = 0;
};

/// How busy the computer was: all its cores' busy time, from /proc/stat, less what this process and the children that
/// it has waited for used, the server among them.
double busySeconds() {
    std::ifstream stat("/proc/stat");
    std::string cpu;
    double user = 0, nice = 0, system = 0, idle = 0, wait = 0, irq = 0, softirq = 0, steal = 0;
    stat >> cpu >> user >> nice >> system >> idle >> wait >> irq >> softirq >> steal;
    return (user + nice + system + irq + softirq + steal) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ownSeconds() {
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage used{};
        getrusage(who, &used);
        for (const timeval time : {used.ru_utime, used.ru_stime})
            total += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    }
    return total;
}

/// The size of a profile late in the course, with `items` words in its curriculum.
std::string someBlob(unsigned seed, int items) {
    std::mt19937 random(seed);
    std::string text = "[[curriculum[";
    for (int item = 0; item < items; ++item) text += fmt::format("[w{} {} {}]", item, random() % 4096, random() % 4);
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
enum class Kind { Save, Events, Read, SignIn };
constexpr const char* kKindNames[] = {"saves", "events", "reads", "sign-ins"};

/// What a request came to. A busy server's answer asks the device to send it again later, as the game does; one
/// that closes without a whole answer leaves the device not knowing whether its work was kept.
enum class Outcome { Accepted, Busy, Refused, Unanswered };

Outcome outcomeOf(const std::string& reply) {
    const std::size_t body = reply.find("\r\n\r\n");
    if (!reply.starts_with("HTTP/1.1 ") || body == std::string::npos) return Outcome::Unanswered;
    if (reply.starts_with("HTTP/1.1 503 ")) return Outcome::Busy;
    const Json json = Json::parse(reply.substr(body + 4), nullptr, false);
    if (!json.is_object() && reply.starts_with("HTTP/1.1 200 ")) return Outcome::Unanswered; // cut short
    return json.is_object() && json.value("status", -1) == 0 ? Outcome::Accepted : Outcome::Refused;
}

struct InFlight {
    Kind kind = Kind::Save;
    int learner = 0; ///< whose, or which parent signs in
    int round = 0;   ///< of a save or its events
    Clock::time_point due{};
    std::string bytes{}; ///< The whole request.
    std::string reply{}; ///< As it comes, which may be before the whole request is sent.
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

    /// Told of each answer with the request, what it came to, and when.
    using Answered = std::function<void(const InFlight&, Outcome, Clock::time_point)>;

    /// With the session's cookie, as the game sends a request that holds its token.
    void send(InFlight request, const std::string& path, const Prepared& body, const std::string& token = "") {
        request.bytes =
            fmt::format("POST {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nQzchecksum: {}\r\n{}"
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {}\r\n\r\n",
                        path, port, body.checksum, token.empty() ? "" : fmt::format("Cookie: sessions={}\r\n", token),
                        body.body.size()) +
            body.body;
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0) {
            failed("no socket");
            return answered(request, Outcome::Unanswered, Clock::now());
        }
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
            failed("no connection");
            close(socket);
            return answered(request, Outcome::Unanswered, Clock::now());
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
            // What `told` sends may be done at once, as when no connection can be made, and is told next time.
            std::vector<Done> finished;
            finished.swap(done);
            for (auto& [request, outcome, at] : finished) told(request, outcome, at);
        }
    }
    bool idle() const { return inFlight.empty(); }
    /// Why requests went without an answer on this side, with how many of each: "no socket: Too many open files".
    const std::map<std::string, int>& failures() const { return failuresSeen; }

private:
    void failed(std::string_view what) { ++failuresSeen[fmt::format("{}: {}", what, std::strerror(errno))]; }

    void answered(InFlight request, Outcome outcome, Clock::time_point at) {
        done.push_back({std::move(request), outcome, at});
    }

    void step(int socket, std::uint32_t happened) {
        InFlight& request = inFlight.at(socket);
        if (!request.isSent && (happened & EPOLLOUT)) {
            const ssize_t wrote =
                ::send(socket, request.bytes.data() + request.sent, request.bytes.size() - request.sent, MSG_NOSIGNAL);
            if (wrote < 0 && errno != EAGAIN) {
                failed("cannot send");
                return finish(socket);
            }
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
        if (got > 0) return request.reply.append(buffer, static_cast<std::size_t>(got)), void();
        if (got < 0 && errno == EAGAIN) return;
        if (got < 0) failed("cannot receive");
        finish(socket);
    }

    void finish(int socket) {
        const auto at = Clock::now();
        auto found = inFlight.find(socket);
        close(socket);
        const Outcome outcome = outcomeOf(found->second.reply);
        answered(std::move(found->second), outcome, at);
        inFlight.erase(found);
    }

    struct Done {
        InFlight request;
        Outcome outcome;
        Clock::time_point at;
    };
    int port;
    int events;
    unsigned nextAddress = 0;
    std::unordered_map<int, InFlight> inFlight;
    std::vector<Done> done;
    std::map<std::string, int> failuresSeen;
};

/// A request that a device makes at its time, unless it waits for an answer.
struct Planned {
    Clock::time_point due;
    Kind kind;
    int learner, round;
};

} // namespace

int main(int argc, char** argv) {
    int count = 1000, rounds = 3;
    unsigned seed = 1;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "blorvy-server";
    std::string cores;
    CLI::App app("Measures the account server, started as a process of its own, under the load of a school.");
    app.add_option("--learners", count)->check(CLI::PositiveNumber);
    app.add_option("--rounds", rounds, "Saves of each learner, 20 s apart on average")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Of the random times");
    app.add_option("--server", program, "The account server to measure (of this build by default)")
        ->check(CLI::ExistingFile);
    app.add_option("--server-cores", cores, "The cores that the server may use, as taskset lists them");
    CLI11_PARSE(app, argc, argv);
    // Each request on its way holds a connection, and so a file, on this side; the server takes its own limit from it.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    try {
        const test::TemporaryFolder folder;
        const int signIns = std::max(1, count / kLearnersToASignIn);
        std::vector<Learner> learners = enrol(folder.path(), count, signIns);
        std::vector<Blob> blobs;
        size_t smallest = SIZE_MAX, largest = 0;
        for (int i = 0; i < kDistinctBlobs; ++i) {
            const std::string packed =
                someBlob(i, kFewestItems + (kMostItems - kFewestItems) * i / (kDistinctBlobs - 1));
            smallest = std::min(smallest, packed.size()), largest = std::max(largest, packed.size());
            blobs.push_back({packed, wire::sha256Hex(packed)});
        }

        ServerProcess server(program, folder.path(), cores);
        signInClasses(server.port, learners);
        const double busyAtStart = busySeconds(), ownAtStart = ownSeconds();
        const auto clockAtStart = Clock::now();

        // Each learner's saves come at random times, 20 s apart on average, and it reads its profile once, as a start
        // does; parents sign in once each. Arrivals are counted from when each request was due, so a slow reply
        // counts against the requests that queue behind it too.
        std::mt19937 random(seed);
        std::exponential_distribution<double> gap(1 / kSaveIntervalSeconds);
        const double span = kSaveIntervalSeconds * rounds;
        std::uniform_real_distribution<double> during(0, span);
        const auto start = Clock::now() + std::chrono::seconds(1);
        const auto at = [&](double seconds) {
            return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        };
        std::vector<Planned> plan;
        for (int learner = 0; learner < count; ++learner) {
            double when = during(random) / rounds;
            for (int round = 0; round < rounds; ++round, when += gap(random))
                plan.push_back({at(when), Kind::Save, learner, round});
            plan.push_back({at(during(random)), Kind::Read, learner, 0});
        }
        for (int i = 0; i < signIns; ++i) plan.push_back({at(during(random)), Kind::SignIn, i, 0});
        std::ranges::sort(plan, {}, &Planned::due);

        const auto blobIndex = [](int learner, int round) { return (learner + round) % kDistinctBlobs; };
        const auto blobOf = [&](int learner, int round) -> const Blob& { return blobs[blobIndex(learner, round)]; };
        std::vector<double> milliseconds;
        std::vector<std::vector<double>> byKind(std::size(kKindNames));
        /// The learners' requests that the server made, rather than told to come back: one told so comes back at
        /// once, and is no learner served.
        std::vector<double> served;
        int outcomes[4] = {};
        Devices devices(server.port);
        const auto told = [&](const InFlight& request, Outcome outcome, Clock::time_point when) {
            const double taken = std::chrono::duration<double, std::milli>(when - request.due).count();
            milliseconds.push_back(taken);
            byKind[static_cast<size_t>(request.kind)].push_back(taken);
            ++outcomes[static_cast<int>(outcome)];
            const bool accepted = outcome == Outcome::Accepted;
            if (accepted && request.kind != Kind::SignIn) served.push_back(taken);
            if (request.kind != Kind::Save && request.kind != Kind::Events) return;
            Learner& learner = learners[request.learner];
            if (request.kind == Kind::Events) {
                learner.eventsAnswered += accepted;
                return;
            }
            Learner::Save& save = learner.saves.at(static_cast<std::size_t>(request.round));
            // One left without an answer may still be committed later.
            if (outcome != Outcome::Unanswered) save.answered = when;
            save.accepted = accepted;
            save.busy = outcome == Outcome::Busy;
            ++learner.eventsSent;
            devices.send(
                {.kind = Kind::Events, .learner = request.learner, .round = request.round, .due = Clock::now()},
                "/api/logevent/", prepare(someEvents(learner, request.round)), learner.token);
        };
        for (const Planned& next : plan) {
            Learner& learner = learners[next.learner];
            // Made ready before it is due, as a device has it, then sent at its time.
            Prepared body;
            std::string path, token = next.kind == Kind::SignIn ? "" : learner.token;
            if (next.kind == Kind::Save) {
                const Blob& blob = blobOf(next.learner, next.round);
                learner.saves.push_back({.blob = blobIndex(next.learner, next.round), .sent = next.due});
                body = prepare({{"avatarId", learner.id}, {"token", learner.token}, {"avatarData", blob.packed}});
                path = "/api/registration/set-avatar-data";
            } else if (next.kind == Kind::Read) {
                body = prepare({{"avatarId", learner.id}, {"token", learner.token}});
                path = "/api/registration/get-avatar-data";
            } else {
                body = signIn(parent(next.learner));
                path = "/api/registration/login";
            }
            devices.serve(next.due, told);
            devices.send({.kind = next.kind, .learner = next.learner, .round = next.round, .due = next.due}, path, body,
                         token);
        }
        while (!devices.idle()) devices.serve(Clock::now() + std::chrono::milliseconds(10), told);

        const double megabytes = server.peakMegabytes();
        if (!server.stop()) throw std::runtime_error("The server did not end cleanly.");
        // Others took what the cores were busy with beyond this process and the server.
        const double others = std::max(0.0, busySeconds() - busyAtStart - (ownSeconds() - ownAtStart)) /
                              std::chrono::duration<double>(Clock::now() - clockAtStart).count();
        double load[3] = {};
        if (std::ifstream loadavg("/proc/loadavg"); !(loadavg >> load[0] >> load[1] >> load[2])) load[0] = -1;
        accounts::AccountStore store(folder.path());
        int lost = 0;
        for (const Learner& learner : learners) {
            const std::string stored = store.blob(learner.id);
            const std::string digest = stored.empty() ? "" : wire::sha256Hex(stored);
            const std::size_t events = store.events(learner.id).size();
            if (learner.keeps([&](int blob) { return blobs[blob].digest == digest; }, stored.empty(), events)) continue;
            constexpr int kLossesTold = 5;
            if (++lost > kLossesTold) continue;
            std::string saves;
            for (const Learner::Save& save : learner.saves)
                saves += fmt::format(" [profile {}{}, sent {:.3f} s, {}]", save.blob,
                                     blobs[save.blob].digest == digest ? " (held)" : "",
                                     std::chrono::duration<double>(save.sent - start).count(),
                                     save.answered == Clock::time_point::max()
                                         ? "unanswered"
                                         : fmt::format("{} at {:.3f} s",
                                                       save.accepted ? "accepted"
                                                       : save.busy   ? "told to come back"
                                                                     : "refused or cut",
                                                       std::chrono::duration<double>(save.answered - start).count()));
            fmt::print(stderr, "learner {} lost data: {} held; {} events held, {} batches accepted of {} sent;{}\n",
                       learner.id, stored.empty() ? "no profile" : "a profile", events, learner.eventsAnswered,
                       learner.eventsSent, saves);
        }
        std::ranges::sort(milliseconds);
        const auto percentile = [](const std::vector<double>& sorted, double share) {
            return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * share))];
        };
        const double slow = percentile(milliseconds, 0.99);
        std::vector<double> ofLearners;
        for (const Kind kind : {Kind::Save, Kind::Events, Kind::Read})
            ofLearners.insert(ofLearners.end(), byKind[size_t(kind)].begin(), byKind[size_t(kind)].end());
        std::ranges::sort(ofLearners);
        std::string kinds;
        for (size_t kind = 0; kind < byKind.size(); ++kind) {
            std::ranges::sort(byKind[kind]);
            kinds += fmt::format("{}{} {}, 99th percentile {:.1f} ms", kind ? "; " : "", byKind[kind].size(),
                                 kKindNames[kind], percentile(byKind[kind], 0.99));
        }
        std::ranges::sort(served);
        kinds += fmt::format("; the learners' {}, 99th percentile {:.1f} ms; of them served, {}, 99th percentile "
                             "{:.1f} ms",
                             ofLearners.size(), percentile(ofLearners, 0.99), served.size(), percentile(served, 0.99));
        fmt::print("{} learners, {} requests ({}; profiles of {:.1f} to {:.1f} KB): median {:.1f} ms, 99th "
                   "percentile {:.1f} ms (budget {}), slowest {:.1f} ms; {} told that the server is busy, {} refused, "
                   "{} left unanswered, {} learners with lost data; the server process at most {:.1f} MB resident "
                   "(budget {})\n",
                   count, milliseconds.size(), kinds, double(smallest) / 1024, double(largest) / 1024,
                   percentile(milliseconds, 0.5), slow, kBudgetMilliseconds, milliseconds.back(),
                   outcomes[int(Outcome::Busy)], outcomes[int(Outcome::Refused)], outcomes[int(Outcome::Unanswered)],
                   lost, megabytes, kBudgetMegabytes);
        if (!devices.failures().empty()) {
            std::string failures;
            for (const auto& [why, count] : devices.failures())
                failures += fmt::format("{}{} ({})", failures.empty() ? "" : ", ", why, count);
            fmt::print("requests that this side could not send or read: {}\n", failures);
        }
        // A busy computer slows the server as much as its own faults do: the figures are read beside this.
        fmt::print("{}this computer has {} cores, load {:.2f} {:.2f} {:.2f}; others took {:.1f} cores while it ran\n",
                   others > 1 ? "BUSY: " : "", sysconf(_SC_NPROCESSORS_ONLN), load[0], load[1], load[2], others);
        const bool allAccepted = outcomes[int(Outcome::Accepted)] == std::ssize(milliseconds);
        return allAccepted && lost == 0 && slow <= kBudgetMilliseconds && megabytes <= kBudgetMegabytes ? 0 : 1;
    } catch (const std::exception& failure) {
        fmt::print(stderr, "bench_server_load: {}\n", failure.what());
        return 1;
    }
}
