#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/web/browser.h"
#include "engine/web/channel.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <utility>
#include <vector>

namespace blorvy::web {
namespace {

/// Starts the browser program when a page needs it, and again after it has died. A browser without pages holds much
/// memory for nothing: it is ended when no page has been open for a while.
class BrowserLink final : public Browser, private engine::OutsideWork {
public:
    static constexpr double kIdleSeconds = 30;

    Page& open(Listener& listener) override {
        if (mSocket < 0) start();
        mLastPage = Time::real();
        const int id = ++mPagesOpened;
        send(mSocket, {Kind::Open, id});
        return mPages.try_emplace(id, *this, id, listener).first->second;
    }

    void pump() override {
        bool ended = mSocket < 0;
        while (!ended)
            if (const auto packet = receive(mSocket, ended))
                deliver(*packet);
            else
                break;
        if (ended) stop();
        std::erase_if(mPages, [](const auto& entry) { return !entry.second.listener; });
        if (!mPages.empty() || mSocket < 0) mLastPage = Time::real();
        if (Time::real() - mLastPage < kIdleSeconds) return;
        stop();
        munmap(mPicture.data(), mPicture.size_bytes());
        mPicture = {};
        const bool released = ftruncate(mMemory, 0) == 0; // the next start sizes it again
        (void)released;                                   // else it only keeps its memory
    }
    bool isBusy() const override { return false; }

private:
    class RemotePage final : public Page {
    public:
        RemotePage(BrowserLink& link, int id, Listener& told) : listener(&told), mLink(link), mId(id) {}

        void load(const std::string& url) override { send(mLink.mSocket, {Kind::Load, mId}, url); }
        void ask(const std::string& script) override { send(mLink.mSocket, {Kind::Ask, mId}, script); }
        void notify(const std::string& script) override { send(mLink.mSocket, {Kind::Notify, mId}, script); }
        void point(Pointer action, Vec2 at) override {
            send(mLink.mSocket, {Kind::Point, mId, static_cast<int>(action), at});
        }
        void resize(int width, int height) override {
            send(mLink.mSocket, {Kind::Resize, mId, 0, Vec2(width, height)});
        }
        void setPainted(bool painted) override {
            if (!painted) givePictureBack();
            send(mLink.mSocket, {Kind::SetPainted, mId, painted});
        }
        bool hasNewPicture() const override { return picture.x > 0; }
        /// Straight from the shared memory, which then goes back to the browser for its next picture.
        void copyPicture(Image& image) override {
            if (!hasNewPicture()) return;
            if (image.width != picture.x || image.height != picture.y) image = Image(picture.x, picture.y);
            std::copy_n(mLink.mPicture.begin(), image.pixels.size(), image.pixels.begin());
            givePictureBack();
        }
        void kill() override { send(mLink.mSocket, {Kind::Kill, mId}); }
        void close() override {
            givePictureBack();
            listener = nullptr;
            send(mLink.mSocket, {Kind::Close, mId});
        }

        void givePictureBack() {
            if (!hasNewPicture()) return;
            picture = {0, 0};
            send(mLink.mSocket, {Kind::PictureTaken});
        }

        Listener* listener;
        glm::ivec2 picture{0}; ///< the size of the one in the shared memory, until it is taken

    private:
        BrowserLink& mLink;
        int mId;
    };

    void start() {
        if (mPicture.empty() && ftruncate(mMemory, kMostPixels * sizeof(Pixel)) == 0) mPicture = mapPicture(mMemory);
        int ends[2];
        if (mPicture.empty() || socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;

        std::string program = files::programFolder() / "blorvy-web";
        if (!std::filesystem::exists(program)) program = files::programFolder() / "../lib/blorvy/blorvy-web";
        // By way of high numbers, in case one of the two already has the number that the other is to get.
        const int socket = fcntl(ends[1], F_DUPFD_CLOEXEC, 10), memory = fcntl(mMemory, F_DUPFD_CLOEXEC, 10);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, socket, kSocket);
        posix_spawn_file_actions_adddup2(&actions, memory, kPictureMemory);
        posix_spawn_file_actions_addclosefrom_np(&actions, kPictureMemory + 1);
        char* arguments[] = {program.data(), nullptr};
        std::vector<std::string> variables = environmentFor(program);
        std::vector<char*> environment;
        for (std::string& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);
        if (posix_spawn(&mProcess, program.c_str(), &actions, nullptr, arguments, environment.data()) != 0)
            mProcess = 0;
        posix_spawn_file_actions_destroy(&actions);
        for (const int descriptor : {socket, memory, ends[1]}) ::close(descriptor);
        mSocket = ends[0];
    }

    /// The game's own, but with the stand-ins beside the browser program first among the folders of libraries: the
    /// browser, and the web engine's processes that it starts, then load no speech voices.
    static std::vector<std::string> environmentFor(const std::filesystem::path& program) {
        constexpr std::string_view kLibraries = "LD_LIBRARY_PATH=";
        std::vector<std::string> variables;
        std::string libraries;
        for (char** variable = environ; *variable; ++variable)
            if (std::string_view(*variable).starts_with(kLibraries))
                libraries = *variable + kLibraries.size();
            else
                variables.emplace_back(*variable);
        std::error_code ignored;
        if (const auto standIns = program.parent_path() / "web-stand-ins";
            std::filesystem::is_directory(standIns, ignored))
            libraries = standIns.string() + (libraries.empty() ? "" : ":") + libraries;
        if (!libraries.empty()) variables.push_back(std::string(kLibraries) + libraries);
        return variables;
    }

    void stop() {
        if (mSocket >= 0) ::close(std::exchange(mSocket, -1));
        if (mProcess > 0 && kill(mProcess, SIGKILL) == 0) waitpid(mProcess, nullptr, 0);
        mProcess = 0;
        for (auto& [id, page] : mPages) {
            page.picture = {0, 0};
            if (page.listener) page.listener->pageFailed("the browser has ended or could not be started");
        }
    }

    void deliver(const Packet& packet) {
        const auto found = mPages.find(packet.page);
        Listener* listener = found == mPages.end() ? nullptr : found->second.listener;
        // The memory stays the game's until the page's picture is taken, or the page no longer wants it.
        if (packet.kind == Kind::Picture && !(listener && holdPicture(found->second, packet.place)))
            send(mSocket, {Kind::PictureTaken});
        if (!listener) return;
        switch (packet.kind) {
        case Kind::Loaded: return listener->pageLoaded(packet.text);
        case Kind::Sent: return listener->pageSent(packet.text);
        case Kind::Answered: return listener->pageAnswered(packet.text);
        case Kind::Noticed: return listener->pageNoticed();
        case Kind::Failed: return listener->pageFailed(packet.text);
        default: return;
        }
    }

    bool holdPicture(RemotePage& page, Vec2 size) const {
        if (!(size.x >= 1 && size.y >= 1 && size.x * size.y <= mPicture.size())) return false;
        page.picture = glm::ivec2(size);
        return true;
    }

    int mSocket = -1, mMemory = memfd_create("blorvy-page", MFD_CLOEXEC);
    pid_t mProcess = 0;
    std::span<Pixel> mPicture;
    std::map<int, RemotePage> mPages;
    int mPagesOpened = 0;
    double mLastPage = 0; ///< when a page was last open, or the browser not running
};

} // namespace

Browser& browser() {
    static BrowserLink link;
    return link;
}

} // namespace blorvy::web
