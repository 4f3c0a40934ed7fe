#include "engine/files.h"

#include "engine/log.h"
#include "engine/text.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace blorvy::files {
namespace fs = std::filesystem;
namespace {

fs::path gDataFolder, gContentFolder;

bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(written);
    }
    return true;
}

/// Brings written files onto the disk on a thread of its own, in the order in which they were written, so that the
/// step that saves does not wait for the disk: a sync waits for the disk's journal, which a busy or slow disk makes
/// tens of milliseconds, and a frame is 16.
class Syncer {
public:
    ~Syncer() { finish(); }

    /// Takes `file`, open, and closes it once it and its folder are on the disk.
    void add(int file, fs::path path) {
        std::unique_lock lock(mMutex);
        // Each waits with its file open: a disk far behind holds the writer back rather than run out of them.
        mChanged.wait(lock, [this] { return mFiles.size() < kMostWaiting; });
        if (!mThread.joinable())
            mThread = std::thread([this] {
                pthread_setname_np(pthread_self(), "file syncer");
                run();
            });
        mFiles.push_back({file, std::move(path)});
        mChanged.notify_all();
    }

    void finish() {
        std::unique_lock lock(mMutex);
        mChanged.wait(lock, [this] { return mFiles.empty() && !mSyncing; });
        if (!mThread.joinable()) return;
        mEnded = true;
        mChanged.notify_all();
        lock.unlock();
        mThread.join();
        mEnded = false;
        mThread = std::thread();
    }

    std::function<int(int)> sync = ::fsync;

private:
    static constexpr size_t kMostWaiting = 64;
    struct Written {
        int file;
        fs::path path;
    };

    void run() {
        std::unique_lock lock(mMutex);
        while (true) {
            mChanged.wait(lock, [this] { return !mFiles.empty() || mEnded; });
            if (mFiles.empty()) return;
            const Written written = std::move(mFiles.front());
            mFiles.pop_front();
            mSyncing = true;
            const auto synced = sync;
            lock.unlock();
            if (synced(written.file) != 0)
                log::error("Cannot write {} onto the disk: {}", written.path.string(), std::strerror(errno));
            close(written.file);
            if (const int folder = open(written.path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                folder >= 0) {
                synced(folder);
                close(folder);
            }
            lock.lock();
            mSyncing = false;
            mChanged.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Written> mFiles;
    std::thread mThread;
    bool mSyncing = false, mEnded = false;
};

Syncer& syncer() {
    static Syncer syncer;
    return syncer;
}

fs::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::optional<std::string> read(const fs::path& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::string bytes;
    // Of its size at once: grown as it was read, a file kept whole, as a font, held up to twice its bytes.
    if (struct stat status{}; fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(size_t(status.st_size));
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(file, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR))
        if (count > 0) bytes.append(buffer, count);
    close(file);
    if (count < 0) return std::nullopt;
    return bytes;
}

bool write(const fs::path& path, std::string_view bytes) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    const fs::path temporary = path.parent_path() / fmt::format(".{}.{}.tmp", path.filename().string(), getpid());
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Whole before it takes the name: what reads it from now on, this process or another, reads all of it.
    if (file >= 0 && writeAll(file, bytes) && rename(temporary.c_str(), path.c_str()) == 0) {
        syncer().add(file, path);
        return true;
    }
    log::error("Cannot write {}: {}", path.string(), std::strerror(errno));
    if (file >= 0) close(file);
    fs::remove(temporary, ignored);
    return false;
}

void finishWriting() {
    syncer().finish();
}

void syncWith(std::function<int(int)> sync) {
    finishWriting();
    syncer().sync = sync ? std::move(sync) : ::fsync;
}

int removeInterruptedWrites(const fs::path& folder) {
    int removed = 0;
    std::error_code failure;
    for (auto entry = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, failure);
         !failure && entry != fs::recursive_directory_iterator(); entry.increment(failure)) {
        // The name that `write` gives: ".", the file's name, ".", the writer's process id, ".tmp".
        const std::string name = entry->path().filename().string();
        if (!name.starts_with('.') || !name.ends_with(".tmp") || !entry->is_regular_file(failure)) continue;
        const std::string_view rest = std::string_view(name).substr(0, name.size() - 4);
        const std::size_t dot = rest.rfind('.');
        pid_t writer = 0;
        if (dot == 0 || dot == rest.npos ||
            std::from_chars(rest.data() + dot + 1, rest.data() + rest.size(), writer).ptr != rest.data() + rest.size())
            continue;
        if (writer == getpid() || (writer > 0 && (kill(writer, 0) == 0 || errno == EPERM))) continue;
        std::error_code ignored;
        if (fs::remove(entry->path(), ignored)) ++removed;
    }
    if (removed > 0) log::info("Removed {} temporary files of writes that were interrupted", removed);
    return removed;
}

bool isConfined(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/') return false;
    if (std::ranges::any_of(relativePath, [](unsigned char c) { return c < ' ' || c == '\\'; })) return false;
    return !text::contains(fmt::format("/{}/", relativePath), "/../");
}

fs::path dataFolder() {
    if (!gDataFolder.empty()) return gDataFolder;
    const fs::path base = fromEnvironment("XDG_DATA_HOME");
    return (base.empty() ? fromEnvironment("HOME") / ".local/share" : base) / "blorvy";
}

void setDataFolder(fs::path folder) {
    gDataFolder = std::move(folder);
}

fs::path contentFolder() {
    if (gContentFolder.empty()) gContentFolder = fromEnvironment("BLORVY_CONTENT");
    if (gContentFolder.empty()) {
        const fs::path beside = programFolder() / "content";
        const fs::path installed = programFolder().parent_path() / "share/blorvy/content";
        std::error_code ignored;
        gContentFolder = !fs::exists(beside, ignored) && fs::exists(installed, ignored) ? installed : beside;
    }
    return gContentFolder;
}

void setContentFolder(fs::path folder) {
    gContentFolder = std::move(folder);
}

fs::path programFolder() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path();
}

} // namespace blorvy::files
