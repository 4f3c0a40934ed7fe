// The browser program. The game starts it with its first page, and it ends when the game does.
#include "engine/web/browser.h"
#include "engine/web/channel.h"

#include <fcntl.h>
#include <glib-unix.h>

#include <cstdio>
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
    Host host(picture);
    host.run();
    _exit(0); // WebKit has no orderly shutdown
}
