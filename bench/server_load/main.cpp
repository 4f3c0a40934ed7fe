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

#include <atomic>
#include <random>

namespace {

using namespace blorvy;
using Clock = std::chrono::steady_clock;
using wire::Json;

/// Requests that may wait for their answers at once: devices do not wait for each other, so neither do the senders,
/// unless this many are waiting. They send from several addresses, as a school's devices do, so that no address
/// reaches the server's bound on connections from one.
constexpr int kSenders = 256, kSendersPerAddress = 16;
constexpr int kClassSize = 25, kEventsPerSave = 12, kEnrolling = 16;
/// Made before the clock starts, as each device packs its own profile: the bench's own work would take the
/// processor from the server that it measures. Each learner saves another one each round.
constexpr int kDistinctBlobs = 64;
constexpr auto kSaveInterval = std::chrono::seconds(20);
constexpr double kBudgetMilliseconds = 50;

struct Learner {
    int id = 0;
    std::string token{}, lastBlob{}; ///< Its digest, so that the bench's own memory stays small beside the server's.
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

Json post(int port, const std::string& path, const Prepared& request, const std::string& from = "") {
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(true);
    if (!from.empty()) client.set_interface(from);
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
                    learners[i] = {store.addLearner(email, {.name = fmt::format("Child {}", i)}), reply.at("token")};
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

    std::mutex mutex;
    std::vector<double> milliseconds;
    int refused = 0;
    // Counted from when the request was due, so a slow reply also counts against those that queue behind it.
    const auto timedPost = [&](Clock::time_point due, const std::string& path, const Prepared& request,
                               const std::string& from) {
        std::this_thread::sleep_until(due);
        const bool accepted = post(server.port(), path, request, from).at("status") == 0;
        const std::lock_guard lock(mutex);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
        refused += !accepted;
    };
    const auto start = Clock::now() + std::chrono::seconds(1);
    const auto spacing = std::chrono::duration_cast<Clock::duration>(kSaveInterval) / count;
    // Each learner saves in turn, and sends its events once the save is answered; a sender takes the next learner due.
    std::atomic<int> nextSave = 0;
    const auto send = [&](int sender) {
        const std::string from = fmt::format("127.0.1.{}", 1 + sender / kSendersPerAddress);
        for (int save = nextSave++; save < rounds * count; save = nextSave++) {
            const int round = save / count, i = save % count;
            Learner& learner = learners[i];
            const Blob& blob = blobs[(i + round) % kDistinctBlobs];
            learner.lastBlob = blob.digest;
            const Prepared profile =
                prepare({{"avatarId", learner.id}, {"token", learner.token}, {"avatarData", blob.packed}});
            const Prepared events = prepare(someEvents(learner, round));
            timedPost(start + round * kSaveInterval + i * spacing, "/api/registration/set-avatar-data", profile, from);
            timedPost(Clock::now(), "/api/logevent/", events, from);
        }
    };
    std::vector<std::jthread> senders;
    for (int sender = 0; sender < kSenders; ++sender) senders.emplace_back(send, sender);
    for (std::jthread& sender : senders) sender.join();

    const auto lost = std::count_if(learners.begin(), learners.end(), [&](const Learner& learner) {
        return wire::sha256Hex(store.blob(learner.id)) != learner.lastBlob ||
               store.events(learner.id).size() != rounds * kEventsPerSave;
    });
    std::sort(milliseconds.begin(), milliseconds.end());
    const double slow = milliseconds[milliseconds.size() * 99 / 100];
    fmt::print("{} learners, {} requests: median {:.1f} ms, 99th percentile {:.1f} ms (budget {}), slowest {:.1f} ms; "
               "{} refused, {} learners with lost data\n",
               count, milliseconds.size(), milliseconds[milliseconds.size() / 2], slow, kBudgetMilliseconds,
               milliseconds.back(), refused, lost);
    return refused == 0 && lost == 0 && slow <= kBudgetMilliseconds ? 0 : 1;
}
