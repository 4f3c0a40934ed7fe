/*
 * Hands one input either to the page server or to the message handler of a lesson page, depending
 * on its first character. The first path starts the server, and later paths use it again for as
 * long as it has a port. A message gets a view made for it, and the engine is shut down
 * afterwards.
 */
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/text.h"
#include "engine/web_view.h"
#include "flow/lifetime.h"
#include "fuzz/targets.h"
#include "teaching/web/bridge.h"
#include "teaching/web/page_driver.h"
#include "teaching/web/page_server.h"

#include <arpa/inet.h>
#include <unistd.h>

namespace blorvy::fuzz {
namespace {

const std::string kSecret = "not for any page";

/// Over a bare socket, because a client library would tidy the path.
std::string ask(int port, const std::string& path) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    // A million connections that each waited to close would use up the machine's ports.
    const linger atOnce{.l_onoff = 1, .l_linger = 0};
    setsockopt(connection, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    require(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
            "the page server goes on serving");

    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n";
    send(connection, request.data(), request.size(), 0);
    std::string reply;
    char buffer[4096];
    // Reads on until the server closes its side or recv fails.
    for (ssize_t count; (count = recv(connection, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, count);
    close(connection);
    return reply;
}

void askForPath(const std::string& path) {
    auto& server = SimpleHTTPServerComponent::SP();
    if (server.Port() == 0) {
        // The secret lies beside the served folder, so a path that climbs a single step out of
        // "pages" would meet it.
        files::write(files::dataFolder() / "secret", kSecret);
        files::write(files::dataFolder() / "pages/folder/index.html", "a page of the lessons, some forty bytes");
        server.SimpleHTTPServer(files::dataFolder() / "pages");
    }
    require(!text::contains(ask(server.Port(), path), kSecret), "no path leaves the pages' folder");
}

void sendMessage(const std::string& message) {
    WebView& view = createPageView("page", 0);
    view.node().add<GameSelector>();
    HtmlCommunication::OnReceivedMessage(view, message);
    engine::stepFor(0.05f);
    engine::shutDown();
    endLifetime(Lifetime::Learner);
    const std::string literal = scriptString(message);
    // The search skips the opening quote, so the next one must be the last character. Even an
    // escaped quote breaks this: in "a\"b" it is found at 3, while the closing one is at 5.
    require(literal.find('"', 1) == literal.size() - 1, "a text cannot leave its string in a script");
}

} // namespace

void pages(const std::string& input) {
    input.starts_with('/') ? askForPath(input) : sendMessage(input);
}

} // namespace blorvy::fuzz
