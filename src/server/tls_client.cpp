/*
 * Sends one HTTP exchange and follows its redirects by polling. `Send` starts a transfer; `IsDone`
 * looks at it and, on a usable redirect, starts the next with the same method, headers and body,
 * so a caller has to keep polling until it returns true. `response` stays empty after a failure.
 */
#include "server/tls_client.h"

#include "engine/device.h"
#include "engine/log.h"
#include "engine/text.h"

namespace blorvy {
namespace {

constexpr int kMostRedirects = 3;

// 303 and 308 are not followed and reach the caller as ordinary responses.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 307;
}

bool isSecure(const std::string& url) {
    return text::lower(url).starts_with("https://");
}

} // namespace

std::string HTTPResponse::GetHeader(const std::string& key) const {
    for (const auto& [name, value] : headers)
        if (text::lower(name) == text::lower(key)) return value;
    return "";
}

std::string HTTPRequest::GetHeader(const std::string& key) const {
    for (const auto& [name, value] : mRequest.headers)
        if (name == key) return value;
    return "";
}

void HTTPRequest::SetMethod(const std::string& method) {
    mRequest.method = text::upper(method);
}

void HTTPRequest::AddData(std::string bytes) {
    mRequest.post = true;
    mRequest.body = std::move(bytes);
}

void HTTPRequest::SetProxy(const std::string& ip, int port) {
    mRequest.proxy = ip.empty() ? "" : fmt::format("{}:{}", ip, port);
}

void HTTPRequest::Send() {
    response.reset();
    mRedirects = 0;
    mTransfer = http::send(mRequest);
}

bool HTTPRequest::IsDone() {
    if (!mTransfer || !mTransfer->done) return !mTransfer;
    // The move empties `mTransfer`, and only a followed redirect fills it again; the last line
    // relies on that.
    const http::TransferPtr finished = std::move(mTransfer);
    const HTTPResponse reply{finished->status, finished->headers, finished->body};
    const std::string target = reply.GetHeader("location");
    if (reply.status == 0) {
        log::warning("The request failed: {}", finished->error);
    } else if (!isRedirect(reply.status) || mRedirects == kMostRedirects) {
        // A fourth redirect ends up here and is handed over as it came.
        response = reply;
    } else if (!device::isWebAddress(target) || (isSecure(mRequest.url) && !isSecure(target))) {
        log::warning("The request was redirected to an address that cannot be used.");
    } else {
        ++mRedirects;
        mRequest.url = target;
        mTransfer = http::send(mRequest);
    }
    return !mTransfer;
}

} // namespace blorvy
