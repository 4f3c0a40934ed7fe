#include "engine/http.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <list>
#include <utility>

namespace blorvy::http {
namespace {

// The verdicts of the TLS library on a certificate, as curl reports them. Curl checks the name itself once the library
// has verified the certificate, and a name that it refuses leaves the verdict that it starts from, "unspecified".
constexpr long kUnspecified = 1, kHostnameMismatch = 62, kAddressMismatch = 64;

/// Set once a certificate was refused: the certificates that the system trusts are then read again for each transfer,
/// at most once a second, so that one trusted since is taken at the next try. Otherwise they are read once a day.
bool gTrustMayHaveChanged = false;

Failure failureOf(CURLcode result, CURL* easy) {
    switch (result) {
    case CURLE_OK: return Failure::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return Failure::NoAnswer;
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verdict = kUnspecified;
        curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verdict);
        const bool nameRefused = verdict <= kUnspecified || verdict == kHostnameMismatch || verdict == kAddressMismatch;
        return nameRefused ? Failure::OtherName : Failure::Untrusted;
    }
    case CURLE_SSL_CACERT_BADFILE: return Failure::Untrusted;
    default: return Failure::Other;
    }
}

/// One transfer for as long as curl works on it.
class Job {
public:
    Job(CURLM* multi, const Request& request, const TransferPtr& transfer)
        : mMulti(multi), mTransfer(transfer), mMaxReplyBytes(request.maxReplyBytes) {
        mHeaders = curl_slist_append(nullptr, "Expect:");
        for (const auto& [name, value] : request.headers) {
            // The proxy's credentials must not travel through the tunnel to the server.
            curl_slist*& list = name == "Proxy-Authorization" ? mProxyHeaders : mHeaders;
            if ((name + value).find_first_of("\r\n") == std::string::npos)
                list = curl_slist_append(list, (name + ": " + value).c_str());
        }
        curl_easy_setopt(mEasy, CURLOPT_PROXYHEADER, mProxyHeaders);
        curl_easy_setopt(mEasy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(mEasy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaders);
        curl_easy_setopt(mEasy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
        curl_easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, receive);
        curl_easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(mEasy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(mEasy, CURLOPT_ERRORBUFFER, mErrorText);
        if (gTrustMayHaveChanged) curl_easy_setopt(mEasy, CURLOPT_CA_CACHE_TIMEOUT, 1L);
        if (!request.method.empty()) curl_easy_setopt(mEasy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (!request.proxy.empty()) curl_easy_setopt(mEasy, CURLOPT_PROXY, request.proxy.c_str());
        if (request.post) {
            curl_easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(mEasy, CURLOPT_COPYPOSTFIELDS, request.body.data());
        }
        curl_multi_add_handle(multi, mEasy);
    }
    Job(const Job&) = delete;

    ~Job() {
        curl_multi_remove_handle(mMulti, mEasy);
        curl_easy_cleanup(mEasy);
        curl_slist_free_all(mHeaders);
        curl_slist_free_all(mProxyHeaders);
    }

    void finish(CURLcode result) {
        const TransferPtr transfer = mTransfer.lock();
        if (!transfer) return;
        long status = 0;
        curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &status);
        transfer->done = true;
        if (result != CURLE_OK) {
            transfer->error = *mErrorText ? mErrorText : curl_easy_strerror(result);
            transfer->failure = failureOf(result, mEasy);
            if (transfer->failure == Failure::Untrusted || transfer->failure == Failure::OtherName)
                gTrustMayHaveChanged = true;
            return;
        }
        if (isHttps()) gTrustMayHaveChanged = false;
        transfer->progress = transfer->uploadProgress = 1;
        transfer->status = static_cast<int>(status);
        transfer->body = std::move(mBody);
        for (curl_header* header = nullptr;
             (header = curl_easy_nextheader(mEasy, CURLH_HEADER | CURLH_TRAILER, -1, header));)
            transfer->headers.emplace_back(header->name, header->value);
        if (status >= 400) transfer->error = fmt::format("HTTP status {}", status);
    }

    /// False once nobody waits for it any more.
    bool reportProgress() const {
        const TransferPtr transfer = mTransfer.lock();
        if (!transfer || transfer->done) return false;
        transfer->progress = fraction(CURLINFO_SIZE_DOWNLOAD_T, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        transfer->uploadProgress = fraction(CURLINFO_SIZE_UPLOAD_T, CURLINFO_CONTENT_LENGTH_UPLOAD_T);
        return true;
    }

private:
    static size_t receive(char* bytes, size_t, size_t count, void* self) {
        Job& job = *static_cast<Job*>(self);
        if (job.mBody.size() + count > job.mMaxReplyBytes) return 0;
        job.mBody.append(bytes, count);
        return count;
    }

    float fraction(CURLINFO doneInfo, CURLINFO wholeInfo) const {
        curl_off_t done = 0, whole = 0;
        curl_easy_getinfo(mEasy, doneInfo, &done);
        curl_easy_getinfo(mEasy, wholeInfo, &whole);
        return whole > 0 ? static_cast<float>(done) / whole : 0;
    }

    bool isHttps() const {
        const char* scheme = nullptr;
        return curl_easy_getinfo(mEasy, CURLINFO_SCHEME, &scheme) == CURLE_OK && scheme &&
               std::string_view(scheme) == "https";
    }

    CURLM* mMulti;
    CURL* mEasy = curl_easy_init();
    char mErrorText[CURL_ERROR_SIZE] = {};
    curl_slist *mHeaders = nullptr, *mProxyHeaders = nullptr;
    std::weak_ptr<Transfer> mTransfer;
    size_t mMaxReplyBytes;
    std::string mBody;
};

class CurlClient final : public Client {
public:
    TransferPtr send(const Request& request) override {
        if (!mMulti) {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            mMulti.reset(curl_multi_init());
        }
        auto transfer = std::make_shared<Transfer>();
        mJobs.emplace_back(mMulti.get(), request, transfer);
        // It leaves now, where it went only at the next poll, after the frame that follows its step: on a busy computer
        // a frame or two later. The first turn starts the connection, the second sends the request where the
        // connection was made at once, as to a server on this computer.
        int running = 0;
        for (int turn = 0; turn < 2; ++turn) curl_multi_perform(mMulti.get(), &running);
        return transfer;
    }

    void poll() override {
        if (mJobs.empty()) return;
        int count = 0;
        curl_multi_perform(mMulti.get(), &count);
        while (const CURLMsg* message = curl_multi_info_read(mMulti.get(), &count)) {
            void* job = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
            if (message->msg == CURLMSG_DONE) static_cast<Job*>(job)->finish(message->data.result);
        }
        mJobs.remove_if([](const Job& job) { return !job.reportProgress(); });
    }

    void waitUntil(std::chrono::steady_clock::time_point until) override {
        using Clock = std::chrono::steady_clock;
        // Each job's transfer is under way until `poll` reports it.
        const int underWay = static_cast<int>(mJobs.size());
        int running = underWay;
        while (running > 0 && Clock::now() < until) {
            curl_multi_perform(mMulti.get(), &running);
            if (running < underWay) return;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
            if (running > 0 && left > 0) curl_multi_poll(mMulti.get(), nullptr, 0, static_cast<int>(left), nullptr);
        }
        std::this_thread::sleep_until(until);
    }

    bool isBusy() const override { return !mJobs.empty(); }

private:
    std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> mMulti{nullptr, curl_multi_cleanup};
    std::list<Job> mJobs;
};

std::unique_ptr<Client> gClient;

std::string_view hostOf(std::string_view url) {
    if (const size_t scheme = url.find("://"); scheme != url.npos) url.remove_prefix(scheme + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    if (const size_t user = url.rfind('@'); user != url.npos) url.remove_prefix(user + 1);
    if (url.starts_with('[')) return url.substr(1, url.find(']') - 1);
    return url.substr(0, url.find(':'));
}

bool isLoopback(std::string_view host) {
    return host.empty() || host == "localhost" || host.ends_with(".localhost") || host.starts_with("127.") ||
           host == "::1";
}

bool hasNetworkInterface() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return true; // no answer is no proof of a lost network
    bool found = false;
    for (const ifaddrs* each = interfaces; each && !found; each = each->ifa_next) {
        const unsigned flags = each->ifa_flags;
        found = each->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return found;
}

/// Hears from the kernel when a link or an address of the device changes. Reading the interfaces takes the kernel about
/// a tenth of a millisecond, and they are asked for at every step.
class NetworkChanges {
public:
    NetworkChanges() : mSocket(socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE)) {
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
        if (mSocket >= 0 && bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(mSocket);
            mSocket = -1;
        }
    }
    NetworkChanges(const NetworkChanges&) = delete;
    ~NetworkChanges() {
        if (mSocket >= 0) close(mSocket);
    }

    /// Whether the interfaces may have changed since it was last asked: at first, after any report, after reports that
    /// were lost, and always where the kernel does not report.
    bool since() {
        bool changed = std::exchange(mFirst, false) || mSocket < 0;
        char report[8192];
        while (mSocket >= 0) {
            const ssize_t got = recv(mSocket, report, sizeof report, MSG_DONTWAIT);
            if (got > 0 || (got < 0 && errno == ENOBUFS)) {
                changed = true;
            } else if (got == 0 || errno != EINTR) {
                break;
            }
        }
        return changed;
    }

private:
    int mSocket;
    bool mFirst = true;
};

} // namespace

bool Client::isReachable(std::string_view url) const {
    // Asked for the same address at every step: whether it is this computer's own is worked out when the address
    // changes.
    static std::string asked;
    static bool isOwn = false;
    if (url != asked) {
        asked = url;
        isOwn = isLoopback(hostOf(url));
    }
    if (isOwn) return true;
    // Asked several times a step: the interfaces are read again when the kernel has reported a change since, which is
    // heard at most once a step.
    using Clock = std::chrono::steady_clock;
    static NetworkChanges changes;
    static Clock::time_point heardAt;
    static bool reachable = true;
    if (const auto now = Clock::now(); now - heardAt > std::chrono::milliseconds(16)) {
        heardAt = now;
        if (changes.since()) reachable = hasNetworkInterface();
    }
    return reachable;
}

void setClient(std::unique_ptr<Client> client) {
    gClient = std::move(client);
}

Client& client() {
    if (!gClient) gClient = std::make_unique<CurlClient>();
    return *gClient;
}

} // namespace blorvy::http
