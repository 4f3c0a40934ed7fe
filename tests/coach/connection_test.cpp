// The connection mark of the lesson display.

#include "coach/lesson_mode_display.h"
#include "engine/http.h"
#include "foundation/basics.h"
#include "hud_fixture.h"

#include <dlfcn.h>
#include <ifaddrs.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {
int gInterfaceReads = 0;
} // namespace

// Counts the reads of the device's network interfaces. Defined here, this is called in place of the library's.
extern "C" int getifaddrs(ifaddrs** interfaces) {
    using Read = int (*)(ifaddrs**);
    static const auto read = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "getifaddrs"));
    ++gInterfaceReads;
    return read(interfaces);
}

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

TEST(Reachability, TheInterfacesAreReadAgainOnlyWhenTheKernelReportsThatTheyChanged) {
    const http::Client& line = http::client();
    const char* url = "https://learn.example/api/";
    const bool reachable = line.isReachable(url);
    gInterfaceReads = 0;
    for (int step = 0; step < 6; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // longer than a step
        EXPECT_EQ(line.isReachable(url), reachable);
    }
    // None, unless the machine's network changed meanwhile.
    EXPECT_LE(gInterfaceReads, 1);
}

TEST(Reachability, ALinkThatComesOrGoesIsSeenAtTheNextStep) {
    // In a network of its own, where links can be made and pulled out: this test again, in a process of its own.
    if (!std::getenv("BLORVY_OWN_NETWORK")) {
        if (std::system("unshare -rn ip link show >/dev/null 2>&1") != 0) GTEST_SKIP() << "no network of its own here";
        const std::string self = std::filesystem::read_symlink("/proc/self/exe");
        EXPECT_EQ(std::system(("BLORVY_OWN_NETWORK=1 unshare -rn " + self +
                               " --gtest_brief=1 --gtest_filter=Reachability.ALinkThatComesOrGoesIsSeenAtTheNextStep")
                                  .c_str()),
                  0);
        return;
    }
    const http::Client& line = http::client();
    const char* url = "https://learn.example/api/";
    EXPECT_FALSE(line.isReachable(url)) << "with loopback alone";
    const auto after = [&](const char* command) {
        if (*command) {
            EXPECT_EQ(std::system(command), 0) << command;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // longer than a step
        gInterfaceReads = 0;
        const bool reachable = line.isReachable(url);
        EXPECT_EQ(gInterfaceReads, *command ? 1 : 0) << command;
        return reachable;
    };
    EXPECT_FALSE(after(""));
    EXPECT_TRUE(after("ip link add one type veth peer name other && ip link set one up && ip link set other up"));
    EXPECT_TRUE(after(""));
    EXPECT_FALSE(after("ip link set other down")) << "the far end pulled out";
    EXPECT_FALSE(after(""));
    EXPECT_TRUE(after("ip link set other up"));
    EXPECT_FALSE(after("ip link delete one"));
    // Whether an address is this computer's own is the address's, whatever was asked before it.
    EXPECT_TRUE(line.isReachable("http://127.0.0.1:8080/api/"));
    EXPECT_FALSE(line.isReachable(url));
}

TEST(Reachability, LoopbackAlwaysCounts) {
    const http::Client& line = http::client();
    for (const char* url : {"http://127.0.0.1:8080/api/", "https://localhost/x", "http://[::1]:9/", ""})
        EXPECT_TRUE(line.isReachable(url)) << url;
}

} // namespace
} // namespace blorvy::test
