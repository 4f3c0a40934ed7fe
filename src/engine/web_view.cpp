/*
 * Shows a page borrowed from the shared browser inside a GUI frame and watches that it keeps
 * answering. Scripts go out through `evaluate` and `notify`; the page's replies come back as
 * listener calls, which only change state and queue events. `update` later empties that queue and
 * runs the handlers, so they are free to load or close the view. `pump` fetches pictures and ends
 * a page that stays silent, while `onGui` sizes the page, draws its latest picture and forwards
 * the pointer.
 */
#include "engine/web_view.h"

#include "engine/gui.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/text.h"

#include <sstream>
#include <thread>
#include <utility>

namespace blorvy {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongestSilence = 45s;
constexpr Pixel kBlankPage{0xE6, 0xF7, 0xFF, 0xFF};

float gResolution = 0;

} // namespace

void WebView::load(const std::string& url) {
    mUrl = url;

    // A second `load` keeps the page and its last picture; only a newly opened one starts from the
    // blank pixel.
    if (!mPage) {
        mPage = &web::browser().open(*this);
        mPicture = Texture::fromImage(kPictureName, Image(1, 1, kBlankPage));
    }
    mLoading = true;
    mButtons.clear();
    mLastSignOfLife = Clock::now();
    // With `mLoading` set, this stops the painting until the load is over.
    fitPage();
    mPage->load(url);
}

void WebView::close() {
    if (mPage) std::exchange(mPage, nullptr)->close();
    mEvents.clear();
    mButtons.clear();
    mNextNotice.clear();
    mLoading = mNoticeUnderWay = mPainted = mPressed = false;
    mQuestions = 0;
    // The next page may have any size: from zero, the difference in `fitPage` is 1 on both axes,
    // so it is sure to be resized.
    mPixels = {0, 0};
}

void WebView::evaluate(const std::string& script) {
    if (!mPage) return;
    // The waiting notice goes first, so that the question is asked of a page that knows the latest
    // state.
    if (!mNextNotice.empty()) mPage->notify(std::exchange(mNextNotice, {}));
    // Only the first debt starts the clock; further questions to a page that is already silent do
    // not extend its time.
    if (!isBusy()) mLastSignOfLife = Clock::now();
    ++mQuestions;
    mPage->ask(script);
}

void WebView::notify(std::string script) {
    mNextNotice = std::move(script);
    // With a notice under way the text just waits, replacing any older one, and `pageNoticed`
    // sends it when the page is done.
    if (!mNoticeUnderWay) pageNoticed();
}

void WebView::pageNoticed() {
    mNoticeUnderWay = mPage && !mNextNotice.empty();
    if (mNoticeUnderWay) mPage->notify(std::exchange(mNextNotice, {}));
}

void WebView::pageLoaded(std::string url) {
    mLoading = false;
    mEvents.push_back({&WebView::whenLoaded, std::move(url)});
    // An empty script still has the page list its buttons.
    evaluate("");
}

void WebView::pageSent(std::string message) {
    mEvents.push_back({&WebView::whenMessaged, std::move(message)});
}

void WebView::pageAnswered(std::string buttons) {
    --mQuestions;
    mLastSignOfLife = Clock::now();
    mButtons.clear();
    for (const std::string& line : text::lines(buttons)) {
        std::istringstream fields(line);
        Button button;
        Rect& box = button.fraction;
        // "0.25 0.5 0.1 0.05 Play again" gives the box and the name "Play again"; a line without a
        // label is dropped.
        if (fields >> box.x >> box.y >> box.width >> box.height >> std::ws && std::getline(fields, button.name))
            mButtons.push_back(std::move(button));
    }
}

void WebView::pageFailed(std::string reason) {
    // `close` empties the queue, so what the page said before it failed is set aside and still
    // delivered, ahead of the failure.
    auto earlier = std::move(mEvents);
    close();
    mEvents = std::move(earlier);
    mEvents.push_back({&WebView::whenFailed, std::move(reason)});
}

void WebView::pump() {
    if (!mPage) return;
    web::browser().pump();
    // As soon as it comes, for the browser paints the next only once this one is taken, and the scene may be paused.
    takePicture();
    if (!isBusy() || Clock::now() - mLastSignOfLife < kLongestSilence) return;
    mPage->kill();
    pageFailed("the page does not answer");
}

void WebView::update() {
    while (!mEvents.empty()) {
        // Taken off the queue before the call, because the handler may close the view and clear
        // the queue.
        const Event event = std::move(mEvents.front());
        mEvents.pop_front();
        if (this->*event.handler) (this->*event.handler)(event.text);
    }
}

void WebView::fitPage() {
    const bool painted = shown && !mLoading && gResolution > 0;
    // Only on a change, since `setPainted` also forgets that a new picture is waiting.
    if (painted != mPainted) mPage->setPainted(mPainted = painted);
    if (!painted || frame.width < 1 || frame.height < 1) return;

    // A frame that follows a moving object would otherwise have the page laid out anew at every step.
    constexpr float kTolerance = 0.03f, kMostPixels = 1600;
    // A frame of 1000 by 500 at resolution 2 is held to a factor of 1.6, thus 1600 by 800 pixels.
    const Vec2 wanted = frame.size() * std::min(gResolution, kMostPixels / std::max(frame.width, frame.height));
    const Vec2 off = glm::abs(wanted - Vec2(mPixels)) / wanted;
    if (std::max(off.x, off.y) < kTolerance) return;
    mPixels = glm::max(glm::round(wanted), 1.f);
    mPage->resize(mPixels.x, mPixels.y);
}

void WebView::takePicture() {
    if (mPainted && mPage->hasNewPicture()) mPage->copyPicture(mPicture->edit());
}

void WebView::passPointer() {
    const bool held = gui::isPressed(frame);
    if (mLoading || (!held && !mPressed)) return;
    const Vec2 fraction = (gui::pointer() - frame.position()) / frame.size();
    // Without a change of state there is at most a movement to pass on.
    if (held == mPressed) {
        if (input::touch() && input::touch()->phase == Touch::Phase::Moved) mPage->point(web::Pointer::Move, fraction);
        return;
    }
    mPressed = held;
    mPage->point(held ? web::Pointer::Press : web::Pointer::Release, fraction);
    // A tap may change which buttons there are, so they are listed anew.
    evaluate("");
}

void WebView::onGui() {
    if (!mPage) return;
    fitPage();
    if (!shown) return;
    takePicture();
    gui::picture(frame, mPicture);
    passPointer();
    for (const auto& [box, name] : mButtons)
        gui::button({frame.x + box.x * frame.width, frame.y + box.y * frame.height, box.width * frame.width,
                     box.height * frame.height},
                    "page:" + name);
    gui::blockTouches(frame);
}

void WebView::setResolution(float pixelsPerUnit) {
    gResolution = pixelsPerUnit;
}

void WebView::finishPainting() {
    for (Component* component : scene::components()) {
        auto* view = dynamic_cast<WebView*>(component);
        // Each painted view takes its full 600 ms, one after the other.
        if (!view || !view->mPainted) continue;
        // Each picture as it comes, since the browser paints the next only once the last is taken.
        for (const auto end = Clock::now() + 600ms; Clock::now() < end; std::this_thread::sleep_for(2ms)) {
            web::browser().pump();
            view->takePicture();
        }
    }
}

} // namespace blorvy
