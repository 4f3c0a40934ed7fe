/*
 * Puts requests to an account server in this process and checks both the reply and what is stored
 * afterwards. One Server is kept from input to input, so its store carries over and a finding can
 * depend on earlier requests. The stranger's learner is the witness: its blob must stay as set up
 * and its events empty.
 */
#include "accounts/account_service.h"
#include "engine/files.h"
#include "engine/text.h"
#include "fuzz/targets.h"
#include "wire/crc32.h"
#include "wire/encoding.h"
#include "wire/packed_blob.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace blorvy::fuzz {
namespace {

/// A server with a family that is signed in, and a stranger whom no request may reach.
class Server {
public:
    Server() {
        for (const char* email : {"parent@example.org", "stranger@example.org"}) {
            store.addAccount(email, email);
            // Overwritten in the second round, so it ends as the learner of the stranger's
            // address.
            stranger = store.addLearner(email, {.name = "Sam"});
            store.storeBlob(stranger, {.blob = blob});
        }
        restart();
    }

    // The store outlives the service, so stored data stays while a new login supplies the token.
    void restart() {
        service.emplace(store);
        const auto reply =
            post("/api/registration/login", fmt::format(R"(json={{"email":"parent@example.org","password":"{}"}})",
                                                        wire::md5Hex("parent@example.org")));
        token = wire::firstToken(reply).value();
    }

    // The checksum is taken from the body as sent, so an input need not carry one. No answer at
    // all becomes an empty reply.
    std::string post(const std::string& path, const std::string& body) {
        return service->answer({path, body, wire::checksumHeader(body), "", "http://localhost"}).value_or("");
    }

    const std::string blob = wire::packBlob("[[version 1]]");
    accounts::AccountStore store{files::dataFolder()};
    std::optional<accounts::AccountService> service;
    std::string token;
    int stranger = 0;
};

} // namespace

void requests(const std::string& input) {
    static Server server;
    const auto [path, body] = splitHead(input);
    const std::string reply = server.post(path, text::replace(body, "TOKEN", server.token));

    const auto json = wire::parseJson(reply);
    require(json || reply.empty() || reply == "FILE uploaded", "a reply is an envelope");
    // A reply without a status passes the next check and never causes a restart.
    const auto status = json ? wire::integerMember(*json, "status") : std::nullopt;
    require(status != wire::kInternalError, "no request upsets the server");
    require(wire::isIntactBlob(server.store.blob(1)), "a stored profile is whole");
    require(server.store.blob(server.stranger) == server.blob && server.store.events(server.stranger).empty(),
            "an account reaches only its own learners");
    if (status == wire::kTooManyLogins || (status == wire::kOk && path.ends_with("logout"))) server.restart();
}

} // namespace blorvy::fuzz
