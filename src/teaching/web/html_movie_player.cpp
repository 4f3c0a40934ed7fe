/*
 * Opens a page in a web view of its own, one at a time, and runs a callback once the page reports
 * that it has loaded. The Play methods build an address and hand it to play, which stores the
 * callback, makes the view and starts loading; the bridge later calls OnLoadComplete. Whether
 * mWebView holds a view decides what nearly all the other methods do: without one they have no
 * effect on a page.
 */
#include "teaching/web/html_movie_player.h"

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/web_view.h"
#include "flow/lifetime.h"
#include "teaching/teaching.h"
#include "teaching/web/page_driver.h"
#include "teaching/web/page_sounds.h"

namespace blorvy {
namespace {

using Player = HtmlMoviePlayer;

Handle<WebView> mWebView;
// The last frame given to CanvasPosition, kept so that a page moved off the screen can return to
// it. A new view does not start here but in the frame createPageView gives it.
Rect lastScreenPos;
Player::MyDelegate mLoadCallback;

// The callback may refer to objects of the scene, so it must not outlive it.
const ResetAtEndOf kReset{Lifetime::Scene, [] {
                              Player::mState = Player::State::NOP;
                              mLoadCallback = nullptr;
                          }};

// Sits on the view's node, so the application's pauses are passed on just as long as that node
// exists.
class HtmlMoviePlayerHelper final : public Component {
public:
    void onApplicationPause(bool paused) override { Player::Pause(paused); }
};

void CreateWebView() {
    mWebView = createPageView("WebViewSGC", Teaching::kGuiDepth);
    mWebView->node().add<HtmlMoviePlayerHelper>();
    mWebView->shown = true;
    // The address is logged first, because the view is gone after DestroyrHtml. The load callback
    // is not run on failure.
    mWebView->whenFailed = [](const std::string& reason) {
        log::error("The page {} failed: {}", mWebView->url(), reason);
        Player::DestroyrHtml();
    };
    Player::mState = Player::State::Loading;
}

// The callback is stored before the check, so a second call while a view exists swaps the callback
// and leaves the first page in place.
bool play(const std::string& page, Player::MyDelegate callback) {
    mLoadCallback = std::move(callback);
    if (Player::IsPlaying()) return false;
    CreateWebView();
    // Each page passed in already has a query, hence the "&". With the default preferences
    // "Picturewalk.html?lesson=3" ends as "Picturewalk.html?lesson=3&sex=1&lang=en&amazon=false".
    mWebView->load(GameSelector::PrefixURL(fmt::format("{}&sex={}&lang={}", page, DevicePrefs::getInt("PuxSex", 1),
                                                       urlEncoded(DevicePrefs::getString("LANGUAGE", "en")))));
    log::info("!!!!PlayHtml Started: {}", mWebView->url());
    return false;
}

} // namespace

bool HtmlMoviePlayer::PlayHtml(Text aMovie, Text aEvent, MyDelegate test) {
    return play(fmt::format("mTest.html?movie={}&event={}", urlEncoded(aMovie), urlEncoded(aEvent)), std::move(test));
}

bool HtmlMoviePlayer::PlayOutlineHtml(bool aInteractive, int aLesson, int aNdx, MyDelegate test) {
    // The category changes even if a view exists and no new page is loaded.
    HtmlCommunication::pageCategory = PageCategory::outline;
    return play(fmt::format("Outline.html?interactive={:d}&lesson={}&ndx={}", aInteractive, aLesson, aNdx),
                std::move(test));
}

bool HtmlMoviePlayer::PlayShowtimeHtml(int aLesson, Text aAnimName, MyDelegate test) {
    HtmlCommunication::pageCategory = PageCategory::showtime;
    return play(fmt::format("Showtime.html?lesson={}&animName={}", aLesson, urlEncoded(aAnimName)), std::move(test));
}

bool HtmlMoviePlayer::PlayPicturewalkHtml(int aLesson, MyDelegate test) {
    HtmlCommunication::pageCategory = PageCategory::picturewalk;
    return play(fmt::format("Picturewalk.html?lesson={}", aLesson), std::move(test));
}

void HtmlMoviePlayer::OnLoadComplete() {
    mState = State::Playing;
    // Runs a copy, since the callback may start another page and so replace mLoadCallback while it
    // is still running.
    if (const MyDelegate callback = mLoadCallback) callback();
}

void HtmlMoviePlayer::SendCommand(Text aCommand) {
    if (mWebView) mWebView->evaluate(aCommand);
}

void HtmlMoviePlayer::Hide(bool aOnOff) {
    if (mWebView) mWebView->shown = !aOnOff;
}

void HtmlMoviePlayer::HideAtOffScreen(bool aOnOff) {
    // At x -110 and 110 wide, the frame ends exactly at the left edge of the screen. The view
    // still counts as shown.
    if (mWebView) mWebView->frame = aOnOff ? Rect{-110, 0, 110, 110} : lastScreenPos;
}

// Already true while the page is loading; mState tells the two apart.
bool HtmlMoviePlayer::IsPlaying() {
    return static_cast<bool>(mWebView);
}

// Fractions are cut off. This also brings back a page that was moved off the screen.
void HtmlMoviePlayer::CanvasPosition(float left, float top, float width, float height) {
    lastScreenPos = {int(left), int(top), int(width), int(height)};
    HideAtOffScreen(false);
}

void HtmlMoviePlayer::SetCanvasPositionTracking(Node* lefttop, Node* rightbottom) {
    display_lefttop = lefttop;
    display_rightbottom = rightbottom;
}

void HtmlMoviePlayer::Pause(bool paused) {
    if (!mWebView) return;
    // Needs no check, as createPageView puts a sound player on each node it makes.
    mWebView->node().get<SoundPlayer>()->Pause(paused);
    mWebView->evaluate("AppPause();");
    Hide(paused);
}

void HtmlMoviePlayer::DestroyrHtml() {
    if (!mWebView) return;
    log::info("--- DestroyrHtml ---");
    mWebView->node().destroy();
    // Cleared at once, so that IsPlaying is false and a new page can be started straight after
    // this call.
    mWebView = nullptr;
    mState = State::NOP;
}

} // namespace blorvy
