// The connection mark of the lesson display.

#include "coach/lesson_mode_display.h"
#include "engine/http.h"
#include "foundation/basics.h"
#include "hud_fixture.h"

namespace blorvy::test {
namespace {

/// A line that answers nothing, on a device whose network can be pulled out.
struct Unplugged final : http::Client {
    bool* plugged;
    explicit Unplugged(bool* isPlugged) : plugged(isPlugged) {}
    http::TransferPtr send(const http::Request&) override { return std::make_shared<http::Transfer>(); }
    bool isReachable(std::string_view) const override { return *plugged; }
};

class Connection : public HudTest {
protected:
    Connection() {
        http::setClient(std::make_unique<Unplugged>(&plugged));
        scene::spawn<LessonModeDisplay>();
    }
    ~Connection() override {
        http::setClient(nullptr);
        Common::internetCheckResult = true;
    }
    static bool saysDisconnected() { return text::contains(textIn(kScreen), "DISCONNECTED"); }

    bool plugged = true;
};

TEST_F(Connection, ALostNetworkShowsOnTheNextFrame) {
    engine::step();
    EXPECT_FALSE(saysDisconnected());
    plugged = false;
    engine::step();
    EXPECT_TRUE(saysDisconnected());
    EXPECT_FALSE(Common::InternetAvailable());
    plugged = true;
    engine::step();
    EXPECT_FALSE(saysDisconnected());

    // The server that stopped answering is shown too, though the device has its network.
    Common::internetCheckResult = false;
    engine::step();
    EXPECT_TRUE(saysDisconnected());
}

TEST(Reachability, LoopbackAlwaysCounts) {
    const http::Client& line = http::client();
    for (const char* url : {"http://127.0.0.1:8080/api/", "https://localhost/x", "http://[::1]:9/", ""})
        EXPECT_TRUE(line.isReachable(url)) << url;
}

} // namespace
} // namespace blorvy::test
