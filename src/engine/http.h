#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

/// Polled web requests, http and https only, with the peer verified. They make progress once a step, and between
/// steps while the window's loop waits on them.
namespace blorvy::http {

struct Request {
    std::string url;
    bool post = false;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    float timeoutSeconds = 30;
    size_t maxReplyBytes = 32 << 20;
    std::string method; ///< in place of GET or POST
    std::string proxy;  ///< "host:port"
};

/// Why a transfer got no reply, as far as a user can act on it.
enum class Failure {
    None,
    NoAnswer,  ///< the server could not be found, refused, or did not answer in time
    Untrusted, ///< its certificate is not one that this computer trusts
    OtherName, ///< its certificate is trusted but names another server
    Other,
};

/// Dropping the last reference cancels the transfer.
struct Transfer {
    bool done = false;
    float progress = 0, uploadProgress = 0;
    int status = 0;    ///< 0 when there was no reply
    std::string error; ///< empty unless the transfer failed or the status is 400 or more
    Failure failure = Failure::None;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};
using TransferPtr = std::shared_ptr<Transfer>;

class Client {
public:
    virtual ~Client() = default;
    virtual TransferPtr send(const Request& request) = 0;
    virtual void poll() {}
    /// Until `until`, sends and receives as the connections allow, so that an answer that comes meanwhile is whole
    /// at the next `poll`, which alone reports it. Returns at `until`, or as soon as an answer is whole, so that the
    /// step that reports it need not wait for its time.
    virtual void waitUntil(std::chrono::steady_clock::time_point until) { std::this_thread::sleep_until(until); }
    virtual bool isBusy() const { return false; }
    /// The device's own view of the network: whether the address's host can be reached at all. A loopback host always
    /// can; any other needs a network interface besides loopback that is up. No request is made.
    virtual bool isReachable(std::string_view url) const;
};
/// Null restores the real one.
void setClient(std::unique_ptr<Client> client);
Client& client();

inline TransferPtr send(const Request& request) {
    return client().send(request);
}

} // namespace blorvy::http
