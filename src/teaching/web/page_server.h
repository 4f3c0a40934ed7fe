#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace blorvy {

/// Serves the lesson pages to the web view, on loopback, from threads of its own. It starts with the first page; there
/// is never more than one listener.
class SimpleHTTPServerComponent {
public:
    /// The server of the baked pages.
    static SimpleHTTPServerComponent& SP();

    SimpleHTTPServerComponent();
    ~SimpleHTTPServerComponent();

    /// Serves "htmlassets" of the content folder on a free port, and publishes that in `GameSelector::l_port`.
    void StartServer();
    /// Port 0 is any free one. Does nothing while it already serves that root.
    void SimpleHTTPServer(const std::filesystem::path& root, int port = 0);
    void Stop();
    /// Asks the program to quit.
    void StopServer();
    /// 0 while it does not listen.
    int Port() const;

private:
    struct Listener;
    std::unique_ptr<Listener> mListener;
};

} // namespace blorvy
