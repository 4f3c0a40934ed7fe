#pragma once

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/web/browser.h"

#include <chrono>
#include <deque>

namespace blorvy {

/// A web page, drawn as a rectangle over the scene and given the pointer. The browser starts with the first `load`, and
/// needs a display. The page stays on the origin that it was loaded from. Its buttons are also buttons of the GUI,
/// named "page:" and their label.
class WebView final : public Component, private engine::OutsideWork, private web::Listener {
public:
    using Handler = std::function<void(const std::string&)>;
    static constexpr const char* kPictureName = "web page";

    Rect frame;
    bool shown = false;

    // These are called from `update`.
    Handler whenLoaded;   ///< with the address
    Handler whenMessaged; ///< with the message URL
    Handler whenFailed;   ///< with the reason: no load, a script error, a crash or a hang. The view is closed by then.

    void load(const std::string& url);
    void close();
    bool isOpen() const { return mPage || !mEvents.empty(); }
    const std::string& url() const { return mUrl; }

    /// The page owes an answer from then on.
    void evaluate(const std::string& script);
    /// For a running commentary, such as a level: nothing waits for it, and a slow page only gets the latest.
    void notify(std::string script);

    /// The display's pixels for each logical unit. Pages are not painted while it is 0, as it is without a display.
    static void setResolution(float pixelsPerUnit);
    /// Gives the shown pages a moment of real time to finish painting, before a still picture is taken.
    static void finishPainting();

    void update() override;
    void onGui() override;
    void onDestroy() override { close(); }
    /// Before those who act on its events.
    int order() const override { return -15; }

private:
    using Clock = std::chrono::steady_clock;
    struct Button {
        Rect fraction;
        std::string name;
    };
    struct Event {
        Handler WebView::*handler;
        std::string text;
    };

    void pump() override;
    bool isBusy() const override { return mPage && (mLoading || mQuestions > 0); }
    void pageLoaded(std::string url) override;
    void pageSent(std::string message) override;
    void pageAnswered(std::string buttons) override;
    void pageNoticed() override;
    void pageFailed(std::string reason) override;

    void fitPage();
    void passPointer();
    void takePicture();

    web::Page* mPage = nullptr;
    std::string mUrl;
    std::deque<Event> mEvents;
    std::vector<Button> mButtons;
    bool mLoading = false, mNoticeUnderWay = false, mPainted = false, mPressed = false;
    int mQuestions = 0;
    std::string mNextNotice;
    Clock::time_point mLastSignOfLife;
    glm::ivec2 mPixels{0};
    TexturePtr mPicture;
};

} // namespace blorvy
