#pragma once

#include "accounts/account_service.h"
#include "autoplay/frame/run.h"
#include "autoplay/startup/start_screen_player.h"
#include "engine/clock.h"
#include "engine/http.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "server/session.h"
#include "wire/packed_blob.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {

/// The real account protocol behind a line on which a scenario can listen in and interfere.
class TappedLine final : public http::Client {
public:
    struct Sent {
        std::string path;
        http::Request request;
        std::string reply;
        std::weak_ptr<http::Transfer> transfer; ///< expired once the game has let go of it, which cancels it
        long step = Time::stepCount();          ///< in which it was sent
    };

    explicit TappedLine(accounts::AccountStore& store) : service(store) {}

    http::TransferPtr send(const http::Request& request) override {
        const std::string path = request.url.substr(request.url.find('/', std::string("https://").size()));
        if (cut != http::Failure::None)
            return std::make_shared<http::Transfer>(http::Transfer{.done = true, .error = "cut", .failure = cut});
        if (!holdBack.empty() && path.find(holdBack) != std::string::npos) {
            auto held = std::make_shared<http::Transfer>();
            sent.push_back({path, request, "", held});
            return held;
        }
        auto transfer = std::make_shared<http::Transfer>(http::Transfer{.done = true, .status = 200});
        if (const auto forged = forge ? forge(path) : std::nullopt) {
            transfer->body = *forged;
        } else if (request.post) {
            accounts::Request call{.path = path, .body = request.body, .origin = "http://localhost"};
            for (const auto& [name, value] : request.headers)
                if (name == "Qzchecksum") call.checksum = value;
            transfer->body = service.answer(call).value();
        }
        if (request.post) sent.push_back({path, request, transfer->body, transfer});
        return transfer;
    }

    std::vector<Sent> sentTo(std::string_view partOfPath) const {
        auto found = sent;
        std::erase_if(found, [&](const Sent& each) { return each.path.find(partOfPath) == std::string::npos; });
        return found;
    }
    /// Answers requests to such a path with this, and the server never sees them.
    void answer(std::string partOfPath, std::string reply) {
        forge = [=](const std::string& path) {
            return path.find(partOfPath) == std::string::npos ? std::nullopt : std::optional(reply);
        };
    }

    accounts::AccountService service;
    std::vector<Sent> sent;
    std::function<std::optional<std::string>(const std::string& path)> forge;
    /// Requests to such a path are never answered.
    std::string holdBack;
    /// Every request fails so, the probe too, until it is None again.
    http::Failure cut = http::Failure::None;
};

/// A run in which the learner's first scene is only noted, and an empty one is opened in its place.
class SignIn : public testing::Test {
protected:
    void begin(Options options = {}) {
        // Set BLORVY_SHOTS to a folder to see the screens that a scenario passes.
        if (const char* folder = std::getenv("BLORVY_SHOTS")) options.shots = folder;
        run.emplace(std::move(options));
        scene::add("Quiet", [] {});
        divertFirstScene();
    }
    void restartGame() {
        run->restartGame();
        divertFirstScene();
    }
    TappedLine& tapLine() {
        auto line = std::make_unique<TappedLine>(run->store());
        TappedLine& tapped = *line;
        http::setClient(std::move(line));
        return tapped;
    }

    bool signIn() {
        return run->playUntil([] { return Duvazuz::loginOK && scene::name() == "Quiet"; }, 40);
    }
    bool see(std::string_view text, float seconds = 20) {
        return run->watchUntil([&] { return child().text(text).has_value(); }, seconds);
    }
    bool seeButton(std::string_view name) {
        return run->watchUntil([&] { return child().button(name).has_value(); }, 20);
    }
    void tap(std::string_view button) {
        ASSERT_TRUE(seeButton(button)) << button;
        child().tapButton(button);
        run->watch(0.1f);
    }
    void submit(const std::string& password = kPassword, const std::string& email = kEmail) {
        ASSERT_TRUE(seeButton("login"));
        typeSignIn(child(), email, password);
        run->watch();
    }

    Child& child() { return run->child(); }
    std::string storedProfile() { return wire::Inflate(run->store().blob(run->learnerId())).value_or(""); }

    void TearDown() override {
        if (run) {
            EXPECT_THAT(run->report().faults(), testing::IsEmpty());
        }
        run.reset();
        http::setClient(nullptr);
    }

    std::optional<autoplay::Run> run;
    std::string firstScene;

private:
    void divertFirstScene() {
        SessionHooks::loadSceneOnLogin.connect([this, usualWay = SessionHooks::loadSceneOnLogin] {
            usualWay();
            firstScene = std::exchange(LoaderSceneFlags::mTargetScene, "Quiet");
        });
    }
};

} // namespace blorvy::autoplay
