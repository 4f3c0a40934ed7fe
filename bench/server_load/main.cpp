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

#include <random>

namespace {

using namespace blorvy;
using Clock = std::chrono::steady_clock;
using wire::Json;

constexpr int kClassSize = 25, kEventsPerSave = 12, kSenders = 32;
constexpr auto kSaveInterval = std::chrono::seconds(20);
constexpr double kBudgetMilliseconds = 50;

struct Learner {
    int id;
    std::string token, lastBlob{}; ///< Its digest, so that the bench's own memory stays small beside the server's.
};

Json post(int port, const std::string& path, const Json& json) {
    const std::string body = "json=" + json.dump();
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(true);
    const auto reply =
        client.Post(path, {{"Qzchecksum", wire::checksumHeader(body)}}, body, "application/x-www-form-urlencoded");
    return reply ? Json::parse(reply->body) : Json{{"status", -1}};
}

std::vector<Learner> enrol(accounts::AccountStore& store, int port, int count) {
    std::vector<Learner> learners;
    for (int first = 0; first < count; first += kClassSize) {
        const std::string email = fmt::format("teacher{}@example.org", first);
        store.addAccount(email, "bench");
        const Json reply =
            post(port, "/api/registration/login", {{"email", email}, {"password", wire::md5Hex("bench")}});
        for (int i = first; i < std::min(first + kClassSize, count); ++i)
            learners.push_back({store.addLearner(email, {.name = fmt::format("Child {}", i)}), reply.at("token")});
    }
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

    std::mutex mutex;
    std::vector<double> milliseconds;
    int refused = 0;
    // Counted from when the request was due, so a slow reply also counts against those that queue behind it.
    const auto timedPost = [&](Clock::time_point due, const std::string& path, const Json& body) {
        std::this_thread::sleep_until(due);
        const bool accepted = post(server.port(), path, body).at("status") == 0;
        const std::lock_guard lock(mutex);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
        refused += !accepted;
    };
    const auto start = Clock::now() + std::chrono::seconds(1);
    const auto spacing = std::chrono::duration_cast<Clock::duration>(kSaveInterval) / count;
    const auto playShare = [&](int sender) {
        for (int round = 0; round < rounds; ++round) {
            for (int i = sender; i < count; i += kSenders) {
                Learner& learner = learners[i];
                const std::string blob = someBlob(round * count + i);
                learner.lastBlob = wire::sha256Hex(blob);
                timedPost(start + round * kSaveInterval + i * spacing, "/api/registration/set-avatar-data",
                          {{"avatarId", learner.id}, {"token", learner.token}, {"avatarData", blob}});
                timedPost(Clock::now(), "/api/logevent/", someEvents(learner, round));
            }
        }
    };
    std::vector<std::jthread> senders;
    for (int sender = 0; sender < kSenders; ++sender) senders.emplace_back(playShare, sender);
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
