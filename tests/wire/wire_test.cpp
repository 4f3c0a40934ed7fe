/*
 * Tests the wire library's checksums, packed blobs, encodings, log redaction and JSON parsing with
 * fixed expected values, then its HTTP server over real loopback sockets. The server tests start
 * an HttpServer inside the test process, ask it for its port and talk to it through small blocking
 * client helpers. Those helpers read until the server closes the connection, so an empty or
 * partial reply is a result to be judged. Several tests rest on sleeps and time limits, and two
 * read Linux's /proc to watch the server's threads or memory, so changes to delays, deadlines and
 * worker counts must keep their proportions.
 */
#include "wire/crc32.h"
#include "wire/encoding.h"
#include "wire/envelope.h"
#include "wire/http_server.h"
#include "wire/packed_blob.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>

namespace blorvy::wire {
namespace {

// Sixteen hex digits of header come before the packed data. The second eight are the length of the
// text: 0000002c is 44, the 20 characters of the version text and 24 more that the timestamp adds.
const std::string kExample = "1b8d24470000002c"
                             "8b8e2e4b2d2acecccf5330323034363031348b8d2e4e2c4b2dc9cc4d2d2d49563034378082d85800";

// The usual CRC-32 of "abc" is 352441C2, and its bitwise inverse is the CADBBE3D expected here.
// Leaving the inversion out lets a result be passed back in as the start of the next piece, so
// "ab" followed by "c" gives the same as "abc" at once. Empty input gives back the starting
// register of all ones.
TEST(Checksum, IsTheRegisterWithoutItsFinalInversion) {
    EXPECT_EQ(checksumHeader("json=abc"), "301111900");
    EXPECT_EQ(CRC32::calculateCRCArray(""), 0xFFFFFFFF);
    EXPECT_EQ(CRC32::calculateCRCArray("c", CRC32::calculateCRCArray("ab")), 0xCADBBE3D);
}

TEST(PackedBlob, MatchesTheStoredFormByteForByte) {
    EXPECT_EQ(packBlob(addTimestamp("[[version 20130416]]", 1700000000)), kExample);
    const auto [text, time] = removeTimestamp(Inflate(kExample).value());
    EXPECT_EQ(text, "[[version 20130416]]");
    EXPECT_EQ(time, 1700000000);
    // Text without the leading bracket comes back unchanged, with no timestamp added.
    EXPECT_EQ(addTimestamp("no bracket", 5), "no bracket");
    // The three characters take 1, 1 and 2 UTF-16 units, which makes 4; as UTF-8 they would be 2 +
    // 3 + 4 = 9 bytes.
    EXPECT_EQ(packBlob("é한😀").substr(8, 8), "00000004"); // UTF-16 units, not bytes
}

// Two degrees of strictness are kept apart: Inflate gives nothing when the data cannot be
// unpacked, but does not mind a header that disagrees with it, while isIntactBlob also wants the
// header to match.
TEST(PackedBlob, TellsDamageFromAWrongHeader) {
    // In order: nothing at all, a header without data, data cut midway, an odd number of digits, a
    // last byte that is not hex, and a blob that is well formed but unpacks to 20 MiB, which
    // Inflate refuses for its size.
    const std::string damaged[] = {"",
                                   kExample.substr(0, 16),
                                   kExample.substr(0, 60),
                                   kExample + "0",
                                   kExample.substr(0, 94) + "zz",
                                   packBlob(std::string(20 << 20, 'a'))};
    for (const std::string& blob : damaged) EXPECT_FALSE(Inflate(blob)) << blob.substr(0, 100);

    EXPECT_TRUE(isIntactBlob(kExample));
    // Digit 0 lies in the first header field and digit 15 is the last of the length. Neither is a
    // 9 in the example, so each change really alters its field.
    for (const std::size_t digit : {0, 15}) {
        std::string blob = kExample;
        blob[digit] = '9';
        EXPECT_TRUE(Inflate(blob));
        EXPECT_FALSE(isIntactBlob(blob));
    }
}

TEST(Encoding, Base64IsStrict) {
    EXPECT_EQ(toBase64("hi"), "aGk=");
    EXPECT_EQ(fromBase64("aGk="), "hi");
    // One case each for missing padding, padding in the middle, a space inside, and padding with
    // no data.
    for (const char* bad : {"aGk", "a=k=", "aG k", "===="}) EXPECT_FALSE(fromBase64(bad)) << bad;
}

// The values are emptied in the text as it stands, which need not be valid JSON. An escaped quote
// does not end a value, space around the colon is kept, a key such as "cleverlogin" counts too,
// and a value cut off before its closing quote is dropped to the end of the text.
TEST(Envelope, LogsShowNoSecret) {
    EXPECT_EQ(withoutSecrets(R"([{"token":"a\"b","x":1},{"password" : "c","cleverlogin":"d","token":"cut of)"),
              R"([{"token":"","x":1},{"password" : "","cleverlogin":"","token":")");
}

// Nesting is what counts, not the number of brackets: 100000 open arrays are refused, while 100
// brackets inside a string are plain characters and pass.
TEST(Envelope, RefusesJsonBuiltToExhaustTheStack) {
    EXPECT_FALSE(parseJson(std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_TRUE(parseJson(R"({"a":")" + std::string(100, '[') + R"("})"));
}

/// How often each thread of this process has gone to sleep, by its id.
std::map<std::string, long> sleepsOfThreads() {
    std::map<std::string, long> sleeps;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        // A thread may end between being listed and being read. The file then fails to open, the
        // loop reads no line, and the thread simply gets no entry.
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:"))
                sleeps[task.path().filename()] = std::stol(line.substr(line.find(':') + 1));
    }
    return sleeps;
}

/// The reply to one plain request, as it came.
std::string ask(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port)), .sin_addr = {}};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    std::string reply;
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The request asks for the connection to be closed because the loop below ends only when
        // recv returns 0 at the server's close, or a negative count on an error. This socket has
        // no receive timeout.
        const std::string request = "GET /hello HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
        if (send(socket, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size()))
            for (char buffer[512]; const ssize_t count = recv(socket, buffer, sizeof buffer, 0);) {
                if (count < 0) break;
                reply.append(buffer, count);
            }
    }
    close(socket);
    return reply;
}

TEST(HttpServer, SleepsWhileNoConnectionIsOpenAndAnswersTheNextOneAndDropsOneThatStaysSilent) {
    // Must be taken before the server is made: the threads missing from this list are then counted
    // as the server's own, which keeps the sleeps of the test's thread out of the sum.
    const auto before = sleepsOfThreads();
    HttpServer server({.workers = 2, .headDeadline = std::chrono::milliseconds(300)},
                      [](const HttpRequest& request) { return HttpResponse{.body = "path " + request.path}; });
    const auto own = [&] {
        long sleeps = 0;
        for (const auto& [thread, count] : sleepsOfThreads())
            if (!before.contains(thread)) sleeps += count;
        return sleeps;
    };
    // Gives the new threads time to start and come to rest, so that their first sleeps fall before
    // the count is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long settled = own();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // A loop that looked every tenth of a second would have slept and woken seven times.
    EXPECT_LE(own() - settled, 1);

    EXPECT_NE(ask(server.port()).find("path /hello"), std::string::npos);
    // A connection that sends nothing still meets its deadline.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(server.port())), .sin_addr = {}};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Far longer than the 300 ms head deadline, so a server that never closes makes recv return -1
    // after 5 s and fail the test instead of hanging it. A return of 0 means an orderly close.
    timeval patience{.tv_sec = 5, .tv_usec = 0};
    setsockopt(silent, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    char ignored = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(recv(silent, &ignored, 1, 0), 0) << "closed by the server";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    close(silent);
    EXPECT_NE(ask(server.port()).find("path /hello"), std::string::npos);
}

/// What the server answers to these bytes, and how long it took; the connection stays open for more.
std::pair<std::string, double> sendBytes(int port, std::string_view bytes) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port)), .sin_addr = {}};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    timeval patience{.tv_sec = 15, .tv_usec = 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string reply;
    // The time runs until the server closes or 15 s pass without data, not just to the first byte.
    // A short time therefore shows that the server both answered and closed promptly.
    const auto start = std::chrono::steady_clock::now();
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(socket, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()))
        for (char buffer[512]; const ssize_t count = recv(socket, buffer, sizeof buffer, 0);) {
            if (count < 0) break;
            reply.append(buffer, count);
        }
    close(socket);
    return {reply, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

TEST(HttpServer, AnswersWhatCannotBeHttpAtOnceAndRefusesControlCharactersInValues) {
    HttpServer server({.workers = 2}, [](const HttpRequest&) { return HttpResponse{.body = "served"}; });
    using namespace std::string_view_literals;
    // Several of these never reach the end of a head, so the server must refuse them on what it
    // has seen instead of waiting for more. Literals holding a NUL need the sv suffix, since a
    // view made from a plain char pointer would stop at the first NUL.
    const std::pair<const char*, std::string_view> cases[] = {
        {"bare line feeds", "GET / HTTP/1.1\nHost: localhost\n\n"},
        {"a bare line feed after a good line", "GET / HTTP/1.1\r\nHost: localhost\n"},
        {"a TLS handshake", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03"sv},
        {"another protocol", "SSH-2.0-OpenSSH_9.2p1 Debian\r\n"},
        {"a lone CR in a value", "GET / HTTP/1.1\r\nHost: local\rhost\r\n\r\n"},
        {"a NUL in a value", "GET / HTTP/1.1\r\nHost: local\0host\r\n\r\n"sv},
    };
    for (const auto& [name, bytes] : cases) {
        const auto [reply, seconds] = sendBytes(server.port(), bytes);
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 400 ")) << name << ": " << reply;
        EXPECT_LT(seconds, 2) << name;
    }
    // A tab is the control character that a value may hold, so this request is served.
    EXPECT_NE(sendBytes(server.port(), "GET / HTTP/1.1\r\nHost: localhost\r\nX: a\tb\r\n\r\n").first.find("served"),
              std::string::npos);
}

// Returns a connected socket that the caller must close, or -1 if the connection fails. Reads on
// it give up after 15 s without data.
int connectTo(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port)), .sin_addr = {}};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    timeval patience{.tv_sec = 15, .tv_usec = 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    return connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? socket : -1;
}

// Keeps what had arrived when an error or the timeout ends the reading, and leaves the socket open
// for the caller to close.
std::string readAll(int socket) {
    std::string reply;
    for (char buffer[512]; const ssize_t count = recv(socket, buffer, sizeof buffer, 0);) {
        if (count < 0) break;
        reply.append(buffer, count);
    }
    return reply;
}

/// A POST whose body comes in pieces, `meanwhile` called after each; the reply as it came.
std::string postSlowly(
    int port, std::size_t bytes, std::size_t piece, std::chrono::milliseconds pause,
    const std::function<void()>& meanwhile = [] {}) {
    const int socket = connectTo(port);
    const std::string head = fmt::format("POST /up HTTP/1.1\r\nHost: localhost\r\nContent-Length: {}\r\n\r\n", bytes);
    // The server may close while the body is still on its way. Without MSG_NOSIGNAL, writing to
    // such a connection would raise SIGPIPE and end the whole test process.
    send(socket, head.data(), head.size(), MSG_NOSIGNAL);
    for (std::size_t sent = 0; sent < bytes; sent += piece) {
        const std::string part(std::min(piece, bytes - sent), 'a');
        // A failed send only ends the sending: the server may have refused the body early, and its
        // answer is still read below.
        if (send(socket, part.data(), part.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(part.size())) break;
        meanwhile();
        std::this_thread::sleep_for(pause);
    }
    std::string reply = readAll(socket);
    close(socket);
    return reply;
}

// The least rate decides, not the total time. The second body sends 512 bytes every 400 ms, about
// 1.3 KB/s, and is closed with no answer at all, hence the empty reply.
TEST(HttpServer, KeepsASlowBodyThatComesOnAndClosesIdleConnectionsAtTheBoundFirst) {
    // The body takes some 2.5 s against a deadline of 1 s, at about 26 KB/s, above the least rate of 4 KB/s.
    HttpServer server(
        {.workers = 2, .requestDeadline = std::chrono::seconds(1), .smallBody = 1 << 20, .connections = 8},
        [](const HttpRequest& request) { return HttpResponse{.body = fmt::format("got {}", request.body.size())}; });
    std::vector<int> idle;
    // The body goes out in 32 pieces, and each of the first 20 is followed by a new connection
    // that sends nothing. With a bound of 8 the server has to close some, and must pick idle ones
    // over the upload.
    const std::string reply = postSlowly(server.port(), 64 << 10, 2 << 10, std::chrono::milliseconds(75), [&] {
        if (idle.size() < 20) idle.push_back(connectTo(server.port()));
    });
    EXPECT_NE(reply.find("got 65536"), std::string::npos) << reply;
    for (const int socket : idle) close(socket);
    // A body slower than the least rate is still cut.
    EXPECT_EQ(postSlowly(server.port(), 8 << 10, 512, std::chrono::milliseconds(400)), "");
}

TEST(HttpServer, AtTheBoundWithEveryConnectionBusyTellsTheNewcomerToComeBackAndCutsNoRequest) {
    HttpServer server({.workers = 2, .connections = 4},
                      [](const HttpRequest& request) { return HttpResponse{.body = "served " + request.path}; });
    std::vector<int> underWay;
    // Each client sends only its request line, so all four places are taken by requests under way
    // and there is no idle connection to close for the newcomer. The pause after the loop lets the
    // server read those lines first.
    for (int i = 0; i < 4; ++i) {
        underWay.push_back(connectTo(server.port()));
        send(underWay.back(), "GET /a HTTP/1.1\r\n", 17, MSG_NOSIGNAL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto [reply, seconds] = sendBytes(server.port(), "GET /late HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 503 ")) << reply;
    EXPECT_NE(reply.find("Retry-After: "), std::string::npos);
    EXPECT_LT(seconds, 2);
    for (const int socket : underWay) {
        send(socket, "Host: localhost\r\n\r\n", 21, MSG_NOSIGNAL);
        EXPECT_NE(readAll(socket).find("served /a"), std::string::npos);
        close(socket);
    }
}

TEST(HttpServer, HoldsLargeBodiesOnlyUpToItsBoundInAll) {
    // Atomic because two workers may run the handler at once, and declared before the server so
    // that it outlives the threads that refer to it.
    std::atomic<int> answered = 0;
    HttpServer server(
        {.workers = 2, .smallBody = 1 << 10, .largeBodiesInAll = 3 << 20}, // a body counts three times
        [&](const HttpRequest& request) {
            ++answered;
            return HttpResponse{.body = fmt::format("got {}", request.body.size())};
        },
        [](const HttpRequest&) { return std::nullopt; });
    // The first holds 700 KB while the second asks for as much again.
    std::string second;
    // The callback runs after every piece, but its first run fills `second` and later ones return
    // at once. One body counts as 2100 KB against the bound of 3072 KB, so a second one, making
    // 4200 KB, cannot be let in beside it.
    const std::string first = postSlowly(server.port(), 700 << 10, 100 << 10, std::chrono::milliseconds(100), [&] {
        if (!second.empty()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // for the first to be let in
        second = postSlowly(server.port(), 700 << 10, 700 << 10, std::chrono::milliseconds(0));
    });
    EXPECT_NE(first.find("got 716800"), std::string::npos) << first;
    EXPECT_TRUE(second.starts_with("HTTP/1.1 503 ")) << second;
    EXPECT_NE(second.find("Retry-After: "), std::string::npos);
    // The same size is accepted once the first body has been answered, so its share was given
    // back. That makes two handled requests; the refused one never reached the handler.
    EXPECT_NE(postSlowly(server.port(), 700 << 10, 700 << 10, std::chrono::milliseconds(0)).find("got 716800"),
              std::string::npos);
    EXPECT_EQ(answered, 2);
}

TEST(HttpServer, HoldsALargeBodyOnceFromItsAnswerToItsLastByteAndSendsItWhole) {
    constexpr std::size_t kBody = 32 << 20;
    HttpServer server({.workers = 1}, [](const HttpRequest&) {
        std::string body(kBody, 'b');
        // A single odd byte at the very end lets the client check the body without keeping it:
        // exactly one byte may differ from 'b', and it must be the last.
        body.back() = 'e';
        return HttpResponse{.body = std::move(body)};
    });
    // The kernel gives these values in kB, hence the division by 1024. A key that is not found
    // gives 0.
    const auto megabytes = [](const char* key) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with(key)) return std::stod(line.substr(std::strlen(key))) / 1024;
        return 0.0;
    };
    std::ofstream("/proc/self/clear_refs") << "5"; // the largest resident size counted from here
    const double before = megabytes("VmRSS:");
    const int socket = connectTo(server.port());
    const std::string request = "GET /large HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    // Read as it comes, and not kept, so that only the server's copies count.
    std::string head;
    std::size_t bodyBytes = 0, others = 0;
    char last = 0;
    for (char buffer[1 << 16]; const ssize_t count = recv(socket, buffer, sizeof buffer, 0);) {
        if (count < 0) break;
        std::string_view got(buffer, static_cast<std::size_t>(count));
        // The head may end anywhere within a read, or its blank line may be split over two, so
        // pieces are joined until it is found. If 100 bytes were held and the blank line starts at
        // 120, the head is 124 bytes long: 24 of this piece belong to it, and the rest is counted
        // as body.
        if (!head.ends_with("\r\n\r\n")) {
            const std::size_t had = head.size();
            head.append(got);
            const std::size_t end = head.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            head.resize(end + 4);
            got.remove_prefix(end + 4 - had);
        }
        bodyBytes += got.size();
        others += static_cast<std::size_t>(std::ranges::count_if(got, [](char c) { return c != 'b'; }));
        if (!got.empty()) last = got.back();
    }
    close(socket);
    // The limit on the growth is 1.5 × 32 = 48 MB, which leaves room for one copy of the body and
    // some overhead but not for two copies at 64 MB.
    const double peak = megabytes("VmHWM:");
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 ")) << head.substr(0, 200);
    EXPECT_NE(head.find(fmt::format("Content-Length: {}\r\n", kBody)), std::string::npos);
    EXPECT_EQ(bodyBytes, kBody);
    EXPECT_EQ(others, 1u);
    EXPECT_EQ(last, 'e');
    // Copied from the answers that waited and again after its head, it was held three times over at once.
    EXPECT_LT(peak - before, 1.5 * kBody / (1 << 20)) << "MB held at once beyond what was held before";
}

// The server sees the end of the input in both cases and has to tell them apart. The one worker is
// kept busy with the first request so that the second is still waiting when its client leaves.
TEST(HttpServer, AnswersAClientThatClosedOnlyItsSendingHalfAndLeavesTheWorkOfOneThatWent) {
    std::atomic<int> made = 0;
    HttpServer server({.workers = 1}, HttpServer::LaterHandler([&](const HttpRequest& request, const Reply& reply) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the client's end is in
                          made += request.path == "/later";
                          reply({.body = fmt::format("{} wanted {}", request.path, reply.isWanted())});
                      }));
    const std::string request = "GET /first HTTP/1.1\r\nHost: localhost\r\n\r\n";
    const int halfClosed = connectTo(server.port());
    send(halfClosed, request.data(), request.size(), MSG_NOSIGNAL);
    // Ends only the sending direction: the server reads an end of input, while this client can
    // still receive its answer.
    shutdown(halfClosed, SHUT_WR);
    // One that goes whole while the worker is busy is not answered, nor is its work begun.
    const int gone = connectTo(server.port());
    const std::string later = "GET /later HTTP/1.1\r\nHost: localhost\r\n\r\n";
    send(gone, later.data(), later.size(), MSG_NOSIGNAL);
    close(gone);
    const std::string reply = readAll(halfClosed);
    close(halfClosed);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n")) << reply;
    EXPECT_NE(reply.find("/first wanted true"), std::string::npos) << reply;
    // Longer than the 300 ms the handler takes, so if the abandoned request had been started, it
    // would have been counted by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(made, 0);
}

TEST(HttpServer, TellsWhoComesWhileTheQueueIsTooOldToComeBackAndAnswersThoseInIt) {
    // One worker that takes 200 ms a request, and a request every 20 ms: once those waiting have waited over 100 ms
    // for 100 ms, the newcomers are told at once to come back, and each one that is let in is answered.
    HttpServer server({.workers = 1,
                       .queuePatience = std::chrono::milliseconds(100),
                       .queueStanding = std::chrono::milliseconds(100)},
                      [](const HttpRequest&) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(200));
                          return HttpResponse{.body = "served"};
                      });
    std::vector<int> sockets;
    for (int i = 0; i < 30; ++i) {
        sockets.push_back(connectTo(server.port()));
        send(sockets.back(), "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", 36, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Each client must get one outcome or the other, so the two counts add up to 30; a connection
    // dropped without an answer would be in neither. The limits on each count are loose because
    // the exact split depends on timing.
    int served = 0, busy = 0;
    for (const int socket : sockets) {
        const std::string reply = readAll(socket);
        close(socket);
        served += reply.find("served") != std::string::npos;
        busy += reply.starts_with("HTTP/1.1 503 ") && reply.find("Retry-After: ") != std::string::npos;
    }
    EXPECT_EQ(served + busy, 30);
    EXPECT_GT(busy, 5);
    EXPECT_GT(served, 2);
}

TEST(HttpServer, SendsNoneBackForASlowMomentThatTheWorkersCatchUpWith) {
    // The first request holds the one worker for 150 ms, as a slow moment of the computer does, and the others take
    // next to nothing: those that came meanwhile waited past the patience, but not for long, and are all served.
    std::atomic<bool> first = true;
    HttpServer server({.workers = 1, .queuePatience = std::chrono::milliseconds(30)}, [&first](const HttpRequest&) {
        // The exchange hands out true just once, so exactly one request is slow. One that arrives
        // 10 ms after it waits some 140 ms, well over the patience of 30 ms, yet must still be
        // served.
        if (first.exchange(false)) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return HttpResponse{.body = "served"};
    });
    std::vector<int> sockets;
    for (int i = 0; i < 20; ++i) {
        sockets.push_back(connectTo(server.port()));
        send(sockets.back(), "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", 36, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int served = 0;
    for (const int socket : sockets) {
        served += readAll(socket).find("served") != std::string::npos;
        close(socket);
    }
    EXPECT_EQ(served, 20);
}

TEST(HttpServer, CountsSmallBodiesTooInTheBoundOfTheirMemory) {
    // Bodies of 1 KB, counted three times each, within 8 KB: two are held at once, and a third is told to come back.
    std::promise<void> go;
    const std::shared_future<void> release = go.get_future().share();
    // Four workers, so that a free one remains while two are blocked and only the memory bound can
    // turn the third away. Two bodies count as 6 KB of the 8 KB, and a third would make 9 KB.
    HttpServer server({.workers = 4, .smallBody = 4 << 10, .largeBodiesInAll = 8 << 10},
                      [release](const HttpRequest& request) {
                          release.wait();
                          return HttpResponse{.body = fmt::format("got {}", request.body.size())};
                      });
    const std::string post =
        "POST /up HTTP/1.1\r\nHost: localhost\r\nContent-Length: 1024\r\n\r\n" + std::string(1024, 'a');
    std::vector<int> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(connectTo(server.port()));
        send(held.back(), post.data(), post.size(), MSG_NOSIGNAL);
    }
    // Both bodies must have been taken in before the third comes, or it could be let in instead of
    // one of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int third = connectTo(server.port());
    send(third, post.data(), post.size(), MSG_NOSIGNAL);
    const std::string refused = readAll(third);
    close(third);
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 503 ")) << refused;
    // Has to come before the held replies are read, since their handlers wait for it and send
    // nothing until then.
    go.set_value();
    for (const int socket : held) {
        EXPECT_NE(readAll(socket).find("got 1024"), std::string::npos);
        close(socket);
    }
    // Once they are answered their memory is free again.
    EXPECT_NE(postSlowly(server.port(), 1024, 1024, std::chrono::milliseconds(0)).find("got 1024"), std::string::npos);
}

TEST(HttpServer, TellsWhichOfItsAddressesTheClientReachedWhateverItNamesAsTheHost) {
    HttpServer server({.address = "0.0.0.0", .workers = 1},
                      [](const HttpRequest& request) { return HttpResponse{.body = "reached " + request.server}; });
    const auto [reply, seconds] =
        sendBytes(server.port(), "GET / HTTP/1.1\r\nHost: attacker.example:80\r\nConnection: close\r\n\r\n");
    EXPECT_NE(reply.find(fmt::format("reached 127.0.0.1:{}", server.port())), std::string::npos) << reply;
}

} // namespace
} // namespace blorvy::wire
