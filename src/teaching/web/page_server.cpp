#include "teaching/web/page_server.h"

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "teaching/web/page_driver.h"

#include <httplib.h>

#include <utility>

namespace blorvy {
namespace {

namespace fs = std::filesystem;

constexpr int kWorkers = 8;
constexpr const char* kIndexFiles[] = {"index.html", "index.htm", "default.html", "default.htm"};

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

const char* contentTypeOf(const fs::path& file) {
    const std::string extension = text::lower(file.extension().string());
    for (const auto& [type, extensions] : kContentTypes)
        if (std::ranges::count(text::words(extensions), extension)) return type;
    return "application/octet-stream";
}

std::string httpDate(std::time_t time) {
    std::tm fields{};
    char date[40];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", gmtime_r(&time, &fields));
    return date;
}

} // namespace

/// The log belongs to the main thread, so the workers leave their complaints for `pump`.
struct SimpleHTTPServerComponent::Listener final : engine::OutsideWork {
    Listener(fs::path folder, int wantedPort) : root(std::move(folder)) {
        http.new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(kWorkers).release(); };
        http.set_keep_alive_max_count(1);
        http.set_keep_alive_timeout(1);
        http.set_tcp_nodelay(true);
        http.set_socket_options([](int) {}); // the library's own would let another process share the port
        http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            Process(request, response);
            return httplib::Server::HandlerResponse::Handled;
        });
        const char* loopback = "127.0.0.1";
        port = wantedPort == 0                           ? std::max(http.bind_to_any_port(loopback), 0)
               : http.bind_to_port(loopback, wantedPort) ? wantedPort
                                                         : 0;
        if (port == 0) return;
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::yield(); // an earlier `stop` would be lost
    }

    ~Listener() override {
        http.stop();
        if (thread.joinable()) thread.join();
    }

    /// The path comes decoded. None when it would leave the root.
    std::optional<fs::path> getRealFileName(std::string path) const {
        path.erase(0, 1);
        for (const char* index : kIndexFiles)
            if (path.empty() && fs::is_regular_file(root / index)) path = index;
        if (path.ends_with(".png") && text::contains(path, "workbook")) path = text::replace(path, "'", "@");
        if (!files::isConfined(path)) return {};
        return root / path;
    }

    void Process(const httplib::Request& request, httplib::Response& response) {
        response.status = 404;
        if (request.path.ends_with(".mp3") || (request.method != "GET" && request.method != "HEAD")) return;
        try {
            const auto file = getRealFileName(request.path);
            struct stat facts {};
            const bool exists = file && stat(file->c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
            const auto bytes = exists ? files::read(*file) : std::nullopt;
            if (!bytes) return complain("!!!! file unloadable: " + request.target);
            response.status = 200;
            response.set_header("Date", httpDate(std::time(nullptr)));
            response.set_header("Last-Modified", httpDate(facts.st_mtime));
            // Through a provider, because the library would spend time compressing a plain body.
            response.set_content_provider(bytes->size(), contentTypeOf(*file),
                                          [body = *bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                              return sink.write(body.data() + offset, length);
                                          });
        } catch (const std::exception& failure) {
            response.status = 500;
            complain(std::string("!!!! localhost error: ") + failure.what());
        }
    }

    void complain(std::string line) {
        constexpr size_t kMostWaiting = 100;
        const std::lock_guard lock(mutex);
        if (complaints.size() < kMostWaiting) complaints.push_back(std::move(line));
    }

    void pump() override {
        const std::lock_guard lock(mutex);
        for (const std::string& line : std::exchange(complaints, {})) log::error("{}", line);
    }
    bool isBusy() const override { return false; }

    const fs::path root;
    int port = 0;
    httplib::Server http;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> complaints;
};

SimpleHTTPServerComponent& SimpleHTTPServerComponent::SP() {
    static SimpleHTTPServerComponent server;
    return server;
}

SimpleHTTPServerComponent::SimpleHTTPServerComponent() = default;
SimpleHTTPServerComponent::~SimpleHTTPServerComponent() = default;

void SimpleHTTPServerComponent::StartServer() {
    SimpleHTTPServer(files::contentFolder() / "htmlassets");
    GameSelector::l_port = Port();
}

void SimpleHTTPServerComponent::SimpleHTTPServer(const fs::path& root, int port) {
    if (Port() != 0 && mListener->root == root) return;
    Stop();
    mListener = std::make_unique<Listener>(root, port);
    Port() != 0 ? log::info("Server started: {}", root.string()) : log::error("!!!! localhost failed to start");
}

void SimpleHTTPServerComponent::Stop() {
    mListener.reset();
}

void SimpleHTTPServerComponent::StopServer() {
    engine::requestQuit();
}

int SimpleHTTPServerComponent::Port() const {
    return mListener ? mListener->port : 0;
}

} // namespace blorvy
