/*
 * Serves the content folder "htmlassets" over HTTP on a local port, so that web views can load
 * their pages from it. StartServer creates a Listener unless one already runs for that folder, and
 * publishes its port to GameSelector. The HTTP server calls Process on worker threads, which
 * checks the request, maps its path to a file below the root and returns the whole file. Workers
 * must not log; they put lines into a list guarded by a mutex, which pump empties on the main
 * thread. A port of 0 stands for no running server throughout.
 */
#include "teaching/web/page_server.h"

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "teaching/web/page_driver.h"
#include "wire/http_server.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace blorvy {
namespace {

namespace fs = std::filesystem;

constexpr int kWorkers = 8;
/// Only the web view asks, but any local program could open connections.
constexpr int kMostConnections = 256;
// Tried in this order, and only for the bare address "/". A request for a subfolder gets no index
// page.
constexpr const char* kIndexFiles[] = {"index.html", "index.htm", "default.html", "default.htm"};

// Extensions are in lower case, with their dot, and parted by spaces, because contentTypeOf
// compares whole words.
constexpr std::pair<const char*, const char*> kContentTypes[] = {
    {"text/html", ".htm .html .shtml"},
    {"application/x-javascript", ".js"},
    {"text/css", ".css"},
    {"text/plain", ".txt"},
    {"text/xml", ".rss .xml"},
    {"text/mathml", ".mml"},
    {"text/x-component", ".htc"},
    {"image/png", ".png"},
    {"image/jpeg", ".jpeg .jpg"},
    {"image/gif", ".gif"},
    {"image/svg+xml", ".svg"},
    {"image/x-icon", ".ico"},
    {"image/x-jng", ".jng"},
    {"image/vnd.wap.wbmp", ".wbmp"},
    {"audio/mpeg", ".mp3"},
    {"audio/x-realaudio", ".ra"},
    {"video/mp4", ".mp4"},
    {"video/mpeg", ".mpeg .mpg"},
    {"video/quicktime", ".mov"},
    {"video/x-flv", ".flv"},
    {"video/x-mng", ".mng"},
    {"video/x-ms-asf", ".asf .asx"},
    {"video/x-ms-wmv", ".wmv"},
    {"video/x-msvideo", ".avi"},
    {"application/x-shockwave-flash", ".swf"},
    {"application/pdf", ".pdf"},
    {"application/zip", ".zip"},
    {"application/x-rar-compressed", ".rar"},
    {"application/java-archive", ".ear .jar .war"},
    {"application/x-java-archive-diff", ".jardiff"},
    {"application/x-java-jnlp-file", ".jnlp"},
    {"application/x-x509-ca-cert", ".crt .der .pem"},
    {"application/mac-binhex40", ".hqx"},
    {"application/x-cocoa", ".cco"},
    {"application/x-makeself", ".run"},
    {"application/x-perl", ".pl .pm"},
    {"application/x-pilot", ".pdb .prc"},
    {"application/x-redhat-package-manager", ".rpm"},
    {"application/x-sea", ".sea"},
    {"application/x-stuffit", ".sit"},
    {"application/x-tcl", ".tcl .tk"},
    {"application/x-xpinstall", ".xpi"},
};

// The extension is lowered first, so "A.PNG" is found as well. Unknown extensions fall back to
// plain binary data.
const char* contentTypeOf(const fs::path& file) {
    const std::string extension = text::lower(file.extension().string());
    for (const auto& [type, extensions] : kContentTypes)
        if (std::ranges::count(text::words(extensions), extension)) return type;
    return "application/octet-stream";
}

// Time 0 gives "Thu, 01 Jan 1970 00:00:00 GMT". Several workers may be here at once, so it uses
// gmtime_r, which fills the caller's own struct instead of a shared one.
std::string httpDate(std::time_t time) {
    std::tm fields{};
    char date[40];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", gmtime_r(&time, &fields));
    return date;
}

/// Whether `inside` lies in the folder `root`, both with every link resolved.
bool liesIn(const fs::path& inside, const fs::path& root) {
    // Compares whole path components, not characters: "/a/website" is not in "/a/web", but
    // "/a/web/x" is. An empty root would contain everything, so the caller has to rule that out.
    return std::mismatch(root.begin(), root.end(), inside.begin(), inside.end()).first == root.end();
}

} // namespace

/// The log belongs to the main thread, so the workers leave their complaints for `pump`.
struct SimpleHTTPServerComponent::Listener final : engine::OutsideWork {
    Listener(fs::path folder, int wantedPort) : root(std::move(folder)) {
        std::error_code error;
        // Resolved before the server exists, because requests may come as soon as it does. On an
        // error it stays empty, and getRealFileName then refuses each path.
        realRoot = fs::canonical(root, error);
        try {
            // One client, the web view, may use up all the connections, so the limit per client
            // equals the total.
            http = std::make_unique<wire::HttpServer>(
                wire::HttpServerOptions{.port = wantedPort,
                                        .workers = kWorkers,
                                        .connections = kMostConnections,
                                        .connectionsPerClient = kMostConnections},
                [this](const wire::HttpRequest& request) { return Process(request); });
            // Read back from the server rather than copied from wantedPort. If construction
            // throws, it stays 0 and Port() reports that nothing runs.
            port = http->port();
        } catch (const std::exception& failure) {
            complain(std::string("!!!! localhost error: ") + failure.what());
        }
    }

    /// The path comes decoded. None when it would leave the root.
    std::optional<fs::path> getRealFileName(std::string path) const {
        // Without its leading slash the path is relative. This matters because joining an absolute
        // path to the root would discard the root.
        path.erase(0, 1);
        for (const char* index : kIndexFiles)
            if (path.empty() && fs::is_regular_file(root / index)) path = index;
        if (path.ends_with(".png") && text::contains(path, "workbook")) path = text::replace(path, "'", "@");
        if (!files::isConfined(path)) return {};
        // A link in the folder may point anywhere.
        std::error_code error;
        // This fails for a file that does not exist, so such a request also ends without a path.
        const fs::path real = fs::canonical(root / path, error);
        if (error || realRoot.empty() || !liesIn(real, realRoot)) return {};
        // The unresolved path is returned, so the content type follows the requested name and not
        // that of a link's target.
        return root / path;
    }

    /// The web view asks by this name; a page that another site's name leads here is not ours to serve.
    bool isOwnHost(std::string_view host) const {
        // The port is part of the comparison: a bare "localhost" is refused.
        return host == fmt::format("localhost:{}", port) || host == fmt::format("127.0.0.1:{}", port);
    }

    // Runs on the workers, possibly several at once, so it may change shared state only under the
    // mutex, as complain does. The host is checked before anything else, and a request without one
    // gets 403.
    wire::HttpResponse Process(const wire::HttpRequest& request) {
        const wire::HttpResponse response{.status = 404, .contentType = ""};
        if (!isOwnHost(request.header("host").value_or(""))) return {.status = 403, .contentType = ""};
        if (request.method != "GET" && request.method != "HEAD") return response;
        if (request.path.ends_with(".mp3")) {
            // Page sounds go through the bridge, never over here.
            complain("!!!! we dont load mp3: " + request.target);
            return response;
        }
        try {
            const auto file = getRealFileName(request.path);
            struct stat facts {};
            // Folders get this far too, since their paths resolve; S_ISREG turns them away.
            // Testing the optional first keeps an empty one from being dereferenced.
            const bool exists = file && stat(file->c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
            auto bytes = exists ? files::read(*file) : std::nullopt;
            // Also covers a file that exists but cannot be read.
            if (!bytes) {
                complain("!!!! file unloadable: " + request.target);
                return response;
            }
            // HEAD goes the same way as GET, reading the file as well, and differs only in the
            // last field.
            return {.contentType = contentTypeOf(*file),
                    .body = std::move(*bytes),
                    .headers = {{"Date", httpDate(std::time(nullptr))}, {"Last-Modified", httpDate(facts.st_mtime)}},
                    .withoutBody = request.method == "HEAD"};
        } catch (const std::exception& failure) {
            // Nothing derived from std::exception leaves this function; the page gets a 500
            // instead.
            complain(std::string("!!!! localhost error: ") + failure.what());
            return {.status = 500, .contentType = ""};
        }
    }

    void complain(std::string line) {
        constexpr size_t kMostWaiting = 100;
        const std::lock_guard lock(mutex);
        // At most 100 lines wait between two pumps. Further ones are dropped, so a flood of bad
        // requests cannot fill the memory.
        if (complaints.size() < kMostWaiting) complaints.push_back(std::move(line));
    }

    void pump() override {
        // Held while logging too, so a worker with a complaint waits until the list has been
        // written out.
        const std::lock_guard lock(mutex);
        for (const std::string& line : std::exchange(complaints, {})) log::error("{}", line);
    }
    bool isBusy() const override { return false; }

    const fs::path root;
    fs::path realRoot;
    int port = 0;
    std::mutex mutex;
    std::vector<std::string> complaints;
    std::unique_ptr<wire::HttpServer> http; ///< Last, so that it stops before what it uses goes.
};

SimpleHTTPServerComponent& SimpleHTTPServerComponent::SP() {
    static SimpleHTTPServerComponent server;
    return server;
}

// Both are defaulted here because Listener is a complete type only in this file, and destroying
// the unique_ptr to it requires that.
SimpleHTTPServerComponent::SimpleHTTPServerComponent() = default;
SimpleHTTPServerComponent::~SimpleHTTPServerComponent() = default;

// Called for each address that PrefixURL builds, so it has to be cheap when the server already
// runs. After a failed start l_port becomes 0, and the next call tries again.
void SimpleHTTPServerComponent::StartServer() {
    SimpleHTTPServer(files::contentFolder() / "htmlassets");
    GameSelector::l_port = Port();
}

void SimpleHTTPServerComponent::SimpleHTTPServer(const fs::path& root, int port) {
    // A running server for the same folder is kept, whatever port is asked for.
    if (Port() != 0 && mListener->root == root) return;
    // The old listener goes before the new one is made, so that its port is free to be taken
    // again.
    Stop();
    mListener = std::make_unique<Listener>(root, port);
    Port() != 0 ? log::info("Server started: {}", root.string()) : log::error("!!!! localhost failed to start");
}

void SimpleHTTPServerComponent::Stop() {
    if (!mListener) return;
    log::info("!!!!SimpleHTTPServer Stop: {}", Port());
    // Writes out the waiting complaints, which would otherwise be lost with the listener.
    mListener->pump();
    mListener.reset();
}

// Asks the whole program to quit; Stop is the one that ends just the server.
void SimpleHTTPServerComponent::StopServer() {
    engine::requestQuit();
}

int SimpleHTTPServerComponent::Port() const {
    return mListener ? mListener->port : 0;
}

} // namespace blorvy
