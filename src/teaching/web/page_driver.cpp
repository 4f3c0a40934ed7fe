/*
 * Drives the lesson pages in one web view through the states loading, ready, running and
 * completed. The start calls are written as script text and go through begin, which opens the view
 * if needed and holds back one call until the page has loaded. Completion comes from the bridge
 * through complete, and a failure through giveUp, so a caller that waits for the completed state
 * is released either way. NextTeaching must then be called before another segment can start.
 */
#include "teaching/web/page_driver.h"

#include "curriculum/dataset.h"
#include "curriculum/story_folders.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/web_view.h"
#include "teaching/web/page_server.h"
#include "teaching/web/page_sounds.h"

#include <utility>

namespace blorvy {
namespace {

/// The lesson's number when the id is just "viru/FOLDER/linear_as3.swf"; otherwise what is left of it.
std::string storyArgument(const std::string& id) {
    const std::string rest = text::replace(text::replace(id, "/linear_as3.swf", ""), "viru/", "");
    // Lesson numbers start at 1. If several lessons share a story folder, the lowest number is
    // sent.
    for (int lesson = 1; lesson <= DataSet::maxLessonLevel1stgrd; ++lesson)
        if (StoryFolders::storyOfLesson(lesson) == rest) return std::to_string(lesson);
    return rest;
}

const char* stateName(GameSelector::State state) {
    switch (state) {
    case GameSelector::State::loading: return "loading";
    case GameSelector::State::ready: return "ready";
    case GameSelector::State::running: return "running";
    case GameSelector::State::completed: return "completed";
    }
    return "?";
}

} // namespace

WebView& createPageView(std::string nodeName, int guiDepth) {
    Node& node = scene::create(std::move(nodeName));
    auto& view = node.add<WebView>();
    view.guiDepth = guiDepth;
    view.frame = GameSelector::kDefaultFrame;
    // The handler is stored in the very view it refers to. The sound player added below is relied
    // on without a check by Pause, stop and onFailure.
    view.whenMessaged = [&view](const std::string& url) { HtmlCommunication::OnReceivedMessage(view, url); };
    node.add<SoundPlayer>();
    return view;
}

GameSelector& GameSelector::create(int guiDepth) {
    HtmlCommunication::followLearnersLanguage();
    return createPageView("WebView", guiDepth).node().add<GameSelector>();
}

std::string GameSelector::PrefixURL(Text aURL) {
    // Must come first, because it sets l_port, which the address uses. "Viru.html" gets
    // "?amazon=false" at its end; an address with a query gets "&amazon=false".
    SimpleHTTPServerComponent::SP().StartServer();
    return fmt::format("http://localhost:{}/{}{}amazon={}", l_port, aURL, text::contains(aURL, "?") ? '&' : '?',
                       EditorFlags::AmazonBuild);
}

// The node must already have its web view, which is why create adds this component after
// createPageView.
WebView& GameSelector::view() const {
    return *node().get<WebView>();
}

void GameSelector::onCreate() {
    // Drivers form a chain: the newest becomes SP and remembers the one before, which onDestroy
    // puts back. If an older driver goes first, SP stays as it is.
    mEarlier = std::exchange(SP, this);
    view().whenLoaded = [this](Text url) { OnLoadComplete(url); };
    view().whenFailed = [this](Text reason) { onFailure(reason); };
}

void GameSelector::onDestroy() {
    if (SP == this) SP = mEarlier;
}

// Runs twice for each opening: after the title page, which leads on to the category's page, and
// after that page, which makes the driver ready.
void GameSelector::OnLoadComplete(Text url) {
    log::info("OnLoadComplete{}", url);
    if (blank) return LoadTeachingUrl();
    state = State::ready;
    // The waiting call has to be emptied before begin runs, since begin turns away calls while one
    // is waiting.
    if (!mWaitingCall.empty()) begin(std::exchange(mWaitingCall, {}));
}

// The category and the coins are read here, after the title page has loaded, so later changes to
// them do not affect this page's address.
void GameSelector::LoadTeachingUrl() {
    blank = false;
    state = State::loading;
    const auto loadGame = [this](const char* game) {
        view().load(PrefixURL(fmt::format("Teaching.html?game={}&coins={}", game, coins)));
    };
    switch (HtmlCommunication::pageCategory) {
    case PageCategory::teaching: return loadGame("teaching");
    case PageCategory::warmup: return loadGame("warmup");
    case PageCategory::workbook: return loadGame("workbook");
    case PageCategory::storybot: return view().load(PrefixURL("Viru.html"));
    case PageCategory::picturewalk: return view().load(PrefixURL("Picturewalk.html"));
    default: return onFailure("its category has no page");
    }
}

void GameSelector::onFailure(Text reason) {
    log::error("The lesson page {} failed: {}", view().url(), reason);
    view().close();
    // Only a running page or a waiting call has someone to release. This must be decided before
    // the waiting call is cleared.
    if (state == State::running || !mWaitingCall.empty()) giveUp();
    mWaitingCall.clear();
    node().get<SoundPlayer>()->StopAllSounds();
}

// A call is dropped, not queued, while a page runs, is completed or another call waits: of two
// calls made during loading, the first wins.
void GameSelector::begin(std::string call) {
    if (state == State::running || state == State::completed || !mWaitingCall.empty()) return;
    // True for the first start and again after stop or a failure, both of which close the view.
    if (!view().isOpen()) {
        blank = true;
        state = State::loading;
        view().load(PrefixURL("Loadtitle.html"));
    }
    if (state == State::loading) {
        mWaitingCall = std::move(call);
        return;
    }
    log::info("webview {}", call);
    visible = true;
    SetVisible(true);
    view().evaluate(call);
    state = State::running;
}

void GameSelector::StartTeaching(Text lessonName, bool teaching, int bookpart) {
    log::info("StartTeaching {} teaching {} state {}", lessonName, teaching, stateName(state));
    // If lesson 12 has the story's folder, bookpart 1 gives appStartVideo("12", "1");.
    begin(teaching ? fmt::format("startTeaching({}, {});", scriptString(lessonName),
                                 scriptString(HtmlCommunication::language))
                   : fmt::format("appStartVideo({}, \"{}\");", scriptString(storyArgument(lessonName)), bookpart));
}

void GameSelector::StartWorkbook(int lesson, Text abc, Text wbprogress, Text l2seq) {
    log::info("StartWorkbook {} abc {} wbprogress {}", lesson, abc, wbprogress);
    // The lesson goes in twice, as a number and as a string, and the language only if it is
    // Spanish: startWorkBook(7, "a", "b", "7", "c", "es");.
    begin(fmt::format("startWorkBook({0}, {1}, {2}, \"{0}\", {3}{4});", lesson, scriptString(abc),
                      scriptString(wbprogress), scriptString(l2seq),
                      HtmlCommunication::language == "es" ? ", \"es\"" : ""));
}

void GameSelector::NextTeaching() {
    // Marking an unloaded page as ready would let begin run its script too early.
    if (state == State::loading) return;
    state = State::ready;
    failed = false;
}

void GameSelector::stop() {
    view().close();
    node().get<SoundPlayer>()->StopAllSounds();
    mWaitingCall.clear();
    // With the view closed, this makes the next begin load everything anew and keep its call
    // waiting.
    state = State::loading;
    failed = false;
}

void GameSelector::complete() {
    state = State::completed;
}

void GameSelector::giveUp() {
    failed = true;
    complete();
}

void GameSelector::CanvasPosition(float left, float top, float width, float height, bool show) {
    const bool isDefault = left == 1 && top == 1 && width == 1 && height == 1;
    view().frame = isDefault ? kDefaultFrame : Rect{int(left), int(top), int(width), int(height)};
    if (!show) return;
    visible = true;
    SetVisible(true);
}

void GameSelector::SetVisible(bool isVisible) {
    view().shown = isVisible && !mPaused;
}

void GameSelector::Pause(bool paused) {
    // Set before SetVisible, which reads it. On resuming, only a running page is shown again; a
    // completed one stays hidden, and a view that was never made visible is left alone.
    mPaused = paused;
    node().get<SoundPlayer>()->Pause(paused);
    if (visible) SetVisible(state == State::running);
}

void GameSelector::MovieProgressUpdate(float currentTime, float duration) {
    view().notify(fmt::format("appMovieProgressUpdate(\"{}\", \"{}\");", currentTime, duration));
}

void GameSelector::SoundEnd(Text soundFileName) {
    view().evaluate(fmt::format("appSoundEnd({});", scriptString(soundFileName)));
}

void GameSelector::SendCoachLip(int freq) {
    view().notify(fmt::format("appCoachLip(\"{}\");", freq));
}

void GameSelector::SoundLength(Text msg) {
    view().evaluate(fmt::format("appSoundLength({});", scriptString(msg)));
}

} // namespace blorvy
