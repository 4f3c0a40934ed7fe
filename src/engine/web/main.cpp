// The browser program. The game starts it with its first page, and it ends when the game does.
#include "engine/web/browser.h"
#include "engine/web/channel.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace blorvy::web {
namespace {

/// One of the game's pages; what it says goes to the game.
class Guest final : public Listener {
public:
    Guest(Browser* browser, int id) : mId(id) {
        if (browser)
            page = &browser->open(*this);
        else
            pageFailed("the web view needs a display (DISPLAY is not set, or cannot be opened)");
    }
    Guest(const Guest&) = delete;
    ~Guest() {
        if (page) page->close();
    }

    void pageLoaded(std::string url) override { send(kSocket, {Kind::Loaded, mId}, url); }
    void pageSent(std::string message) override { send(kSocket, {Kind::Sent, mId}, message); }
    void pageAnswered(std::string buttons) override { send(kSocket, {Kind::Answered, mId}, buttons); }
    void pageNoticed() override { send(kSocket, {Kind::Noticed, mId}); }
    void pageFailed(std::string reason) override { send(kSocket, {Kind::Failed, mId}, reason); }

    Page* page = nullptr;

private:
    int mId;
};

class Host {
public:
    explicit Host(std::span<Pixel> picture) : mPicture(picture) {}

    void run() {
        g_unix_fd_add(kSocket, GIOCondition(G_IO_IN | G_IO_HUP), onReadable, this);
        while (!mEnded) {
            g_main_context_iteration(nullptr, TRUE);
            if (mMemoryIsFree) offerPicture();
        }
    }

private:
    static gboolean onReadable(int, GIOCondition, gpointer data) {
        Host& host = *static_cast<Host*>(data);
        if (const auto packet = receive(kSocket, host.mEnded)) host.obey(*packet);
        return G_SOURCE_CONTINUE;
    }

    void obey(const Packet& packet) {
        if (packet.kind == Kind::Open) mGuests.try_emplace(packet.page, mBrowser.get(), packet.page);
        if (packet.kind == Kind::Close) mGuests.erase(packet.page);
        if (packet.kind == Kind::PictureTaken) mMemoryIsFree = true;
        const auto guest = mGuests.find(packet.page);
        if (guest == mGuests.end() || !guest->second.page) return;
        Page& page = *guest->second.page;
        switch (packet.kind) {
        case Kind::Load: return page.load(packet.text);
        case Kind::Ask: return page.ask(packet.text);
        case Kind::Notify: return page.notify(packet.text);
        case Kind::Point: return page.point(static_cast<Pointer>(packet.choice), packet.place);
        case Kind::Resize: return page.resize(static_cast<int>(packet.place.x), static_cast<int>(packet.place.y));
        case Kind::SetPainted: return page.setPainted(packet.choice);
        case Kind::Kill: return page.kill();
        default: return;
        }
    }

    void offerPicture() {
        for (auto& [id, guest] : mGuests) {
            if (!guest.page || !guest.page->hasNewPicture()) continue;
            // Straight into the memory that the game reads, which has room for the largest.
            const glm::ivec2 size = guest.page->copyPicture(mPicture);
            if (size.x == 0) continue;
            send(kSocket, {Kind::Picture, id, 0, Vec2(size)});
            mMemoryIsFree = false;
            return;
        }
    }

    std::unique_ptr<Browser> mBrowser = startWebKit();
    std::map<int, Guest> mGuests;
    std::span<Pixel> mPicture;
    bool mMemoryIsFree = true, mEnded = false;
};

/// Behind the game on the processor, with the web engine's processes and threads, which take it on as they start: a
/// page that loads or lays itself out would otherwise take cores that the game's frame waits for, and its picture is
/// only shown by a frame. Nor may they take a better place back, or make threads real-time, as the web engine does
/// with some where it may: a real-time thread that spins on a lock whose holder it keeps from running holds its core
/// until the kernel's share for real-time threads is spent, nearly a second.
void keepBehindTheGame() {
    constexpr int kBehindTheGame = 10;
    // Each thread has its own place, and the web engine's libraries have started some before the program's start.
    const int place = std::min(getpriority(PRIO_PROCESS, 0) + kBehindTheGame, 19);
    std::error_code failed;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task", failed))
        setpriority(PRIO_PROCESS, std::stoi(thread.path().filename().string()), place); // else as before
    constexpr rlimit kNone{0, 0};
    for (const int limit : {RLIMIT_NICE, RLIMIT_RTPRIO}) setrlimit(limit, &kNone);
    // The limits hold for all but a process with the right to set any place, as one of the administrator's has: it
    // gives it up, for itself and for all that it starts.
    prctl(PR_CAPBSET_DROP, CAP_SYS_NICE, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct rights[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, rights) != 0) return;
    constexpr auto kMask = 1u << (CAP_SYS_NICE % 32);
    for (auto* set : {&rights[CAP_SYS_NICE / 32].effective, &rights[CAP_SYS_NICE / 32].permitted,
                      &rights[CAP_SYS_NICE / 32].inheritable})
        *set &= ~kMask;
    syscall(SYS_capset, &header, rights);
}

} // namespace
} // namespace blorvy::web

int main(int argc, char** argv) {
    using namespace blorvy::web;
    const auto picture = argc == 1 ? mapPicture(kPictureMemory) : std::span<blorvy::Pixel>();
    if (picture.empty()) {
        std::fputs("blorvy-web shows the lesson pages of Blorvy Puxes. The game starts it by itself.\n", stderr);
        return argc == 2 && std::string_view(argv[1]) == "--help" ? 0 : 2;
    }
    // The web processes must not hold the link open.
    for (const int descriptor : {kSocket, kPictureMemory}) fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    keepBehindTheGame();
    Host host(picture);
    host.run();
    _exit(0); // WebKit has no orderly shutdown
}
