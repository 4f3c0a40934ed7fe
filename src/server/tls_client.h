#pragma once

#include "engine/http.h"

#include <optional>

namespace blorvy {

struct HTTPResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string text;

    /// Whatever the name's letter case; "" when there is none.
    std::string GetHeader(const std::string& key) const;
};

/// One exchange with a verified peer, outside the session's queue: any method, an optional proxy, and up to three
/// redirects, of which none may lead from https to http.
class HTTPRequest {
public:
    explicit HTTPRequest(std::string url) { mRequest.url = std::move(url); }

    void AddHeader(std::string name, std::string value) {
        mRequest.headers.emplace_back(std::move(name), std::move(value));
    }
    std::string GetHeader(const std::string& key) const;
    void SetMethod(const std::string& method);
    void AddData(std::string bytes);
    void SetChecksum(std::string checksum) { AddHeader("Qzchecksum", std::move(checksum)); }
    /// An empty address turns the proxy off.
    void SetProxy(const std::string& ip, int port);
    void SetAuth(std::string credentials) { AddHeader("Proxy-Authorization", std::move(credentials)); }

    void Send();
    /// Poll it once a step: it is also what follows a redirect.
    bool IsDone();

    /// Once done; nothing when the exchange failed.
    std::optional<HTTPResponse> response;

private:
    http::Request mRequest{.method = "GET"};
    http::TransferPtr mTransfer;
    int mRedirects = 0;
};

} // namespace blorvy
