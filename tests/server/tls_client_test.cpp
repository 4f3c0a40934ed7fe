/*
 * Runs the HTTP client against real servers on the local machine to check its redirects, its
 * certificate check and the reasons it gives for failure. serve() starts a server on a thread of
 * its own and returns its port, exchange() sends a request and pumps the engine until it is done,
 * and stop() ends the server. Each test must call stop() before it returns, because a thread that
 * is still joinable ends the program when it is destroyed.
 */
#include "server/tls_client.h"
#include "support/certificate.h"
#include "support/engine_fixture.h"

#include <httplib.h>

namespace blorvy {
namespace {

class TlsClient : public test::EngineTest {
protected:
    int serve(httplib::Server& server) {
        // Binding comes before the thread starts, so the port is known here.
        const int port = server.bind_to_any_port("127.0.0.1");
        mListener = std::thread([&server] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        return port;
    }
    void stop(httplib::Server& server) {
        http::setClient(nullptr); // closes its idle connections, for which the server would wait
        server.stop();
        mListener.join();
    }
    static std::optional<HTTPResponse> exchange(HTTPRequest request) {
        request.Send();
        while (!request.IsDone()) engine::pumpOutside();
        return request.response;
    }

private:
    std::thread mListener;
};

TEST_F(TlsClient, RepeatsTheRequestOverAtMostThreeRedirects) {
    httplib::Server server;
    server.Put(R"(/(\d))", [](const httplib::Request& request, httplib::Response& response) {
        const int left = std::stoi(request.matches[1]);
        // Only PUT is handled, so the client must repeat method, body and checksum at each address
        // to get "body7".
        if (left == 0) return response.set_content(request.body + request.get_header_value("Qzchecksum"), "text/plain");
        response.set_redirect("http://" + request.get_header_value("Host") + "/" + std::to_string(left - 1), 302);
    });
    const std::string root = "http://127.0.0.1:" + std::to_string(serve(server));
    const auto put = [&](const char* path) {
        HTTPRequest request(root + path);
        request.SetMethod("put");
        request.AddData("body");
        request.SetChecksum("7");
        return exchange(request).value_or(HTTPResponse{0});
    };
    EXPECT_EQ(put("/3").text, "body7");
    // From /4, three redirects lead to /1. Its answer, a redirect to /0, is handed back instead of
    // being followed.
    EXPECT_EQ(put("/4").status, 302);
    EXPECT_EQ(put("/4").GetHeader("LOCATION"), root + "/0");
    stop(server);
}

TEST_F(TlsClient, RefusesACertificateThatNobodyVouchesFor) {
    const auto [key, certificate] = test::selfSigned();
    httplib::SSLServer server(certificate.get(), key.get());
    ASSERT_TRUE(server.is_valid());

    const std::string url = "https://localhost:" + std::to_string(serve(server));
    EXPECT_FALSE(exchange(HTTPRequest(url)));
    EXPECT_NE(logged.warnings.back().find("certificate"), std::string::npos);

    // Which of the causes that a teacher can act on it was: this one, or a server that is not there.
    const auto failureAt = [](const std::string& address) {
        const http::TransferPtr transfer = http::send({.url = address, .timeoutSeconds = 10});
        while (!transfer->done) engine::pumpOutside();
        return transfer->failure;
    };
    EXPECT_EQ(failureAt(url), http::Failure::Untrusted);
    stop(server);
    // The address is the same, but nobody listens there any more, so the cause changes.
    EXPECT_EQ(failureAt(url), http::Failure::NoAnswer);
}

} // namespace
} // namespace blorvy
