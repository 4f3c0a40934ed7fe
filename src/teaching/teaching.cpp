/*
 * Plays teaching pages and story videos one by one. The static calls only fill a shared order and
 * some flags; the Teaching component in the scene carries them out in update, through a page
 * player that it makes when needed. A bucket's page goes through stepBucket, all else through
 * stepList. Both watch for the completed page and then call endPage, which reports it, picks the
 * next state and runs what is to follow. As order and flags are static, they must be reset when
 * the component goes.
 */
#include "teaching/teaching.h"

#include "buckets/bucket_data.h"
#include "coach/music_player.h"
#include "coach/pause_menu.h"
#include "coach/sound_manager.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/camera.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/timers.h"
#include "profile/pux_main.h"
#include "profile/qz_event.h"
#include "server/session.h"
#include "teaching/hooks.h"
#include "teaching/web/bridge.h"
#include "teaching/web/page_driver.h"

#include <utility>

namespace blorvy {
namespace {

enum class State {
    Idle,
    StartMovie, ///< the next id of the list is due
    PreStart,   ///< the first page waits for `Play`
    Start,
    Play,
    StartStory,
    PlayStory
};

/// What the static calls order and the scene's player carries out.
struct Order {
    State state = State::Idle;
    Teaching::Names movieList;
    // The next id to start. Teaching pages advance it when they start; a story video does not.
    size_t movieIndex = 0;
    Teaching::Action endFunction;
    Handle<Node> canvas;
    std::string canvasName;
    int sbothalf = 0;

    bool hasNextId() const { return movieIndex < movieList.size(); }
} gOrder;

/// The state as the log names it.
const char* stateName(State state) {
    switch (state) {
    case State::Idle: return "";
    case State::StartMovie: return "startmovie";
    case State::PreStart: return "PreStart";
    case State::Start: return "Start";
    case State::Play: return "Play";
    case State::StartStory: return "StartStory";
    case State::PlayStory: return "PlayStory";
    }
    return "?";
}

/// Logs each new state of the player once, when a step finds it changed.
void logChangeOfState() {
    static State lastState = State::Idle;
    // The exchange stores the new state while comparing it with the old one, so a state that lasts
    // is logged once.
    if (std::exchange(lastState, gOrder.state) != gOrder.state)
        log::info("Teaching state = {}", stateName(gOrder.state));
}

// How many steps with moving markers a page may wait before it is shown all the same.
constexpr int kMostSettlingSteps = 360;

/// Also among inactive nodes: the markers may belong to the hidden canvas.
Node* findAnywhere(const std::string& name) {
    if (name.empty()) return nullptr;
    for (Node* root : scene::roots())
        if (Node* found = root->find(name)) return found;
    return nullptr;
}

// "07_cvc/teaching_a" becomes "07_cvc/teaching^a". An id that already has the caret stays as it
// is.
std::string withCaret(const std::string& id) {
    return text::replace(text::replace(id, "/interactive_", "/interactive^"), "/teaching_", "/teaching^");
}

bool isStoryVideo(const std::string& id) {
    return !text::contains(id, "/interactive") && !text::contains(id, "/teaching");
}

// Three settings that change together. Whoever holds them must release them, which endPage does
// for a page and onDestroy for a run cut short.
void holdOverlayAndNames(bool hold) {
    IAFlags::mWorking = hold;
    TeachingHooks::setOverlayBackdrop(!hold);
    PuxMain::mShowPuxName = !hold;
}

} // namespace

void Teaching::StartMovies(const Names& movies, Action, Name canvasName, int bookHalf) {
    if (movies.empty()) return;
    log::info("StartMovies() {} on \"{}\"", text::join(movies, " "), canvasName);
    RewardRoomFlags::playMovieEnabled = false;
    EventManager::Clear();
    // The canvas found earlier is carried over; hideCanvas searches by name only when there is
    // none.
    gOrder = {State::StartMovie, movies, 0, nullptr, gOrder.canvas, canvasName, bookHalf};
    working = true;
    // The caller is in charge from here on, even of a learner who is working through a bucket.
    IsBucket = IsAutoStart = false;
    Duvazuz::EnableAFKCheck(false);
}

void Teaching::StartMovies(Name movie, Action endF, Name canvasName, int bookHalf) {
    StartMovies(Names{movie}, std::move(endF), canvasName, bookHalf);
}

void Teaching::StartMovies(const Names& movies, Action endF, int bookHalf) {
    StartMovies(movies, std::move(endF), "", bookHalf);
}

// Goes straight to PreStart without a list of ids, so the page waits there until canStart is set.
void Teaching::StartLesson(Name lessN, Action endF) {
    log::info("Teaching.StartLesson( {}", lessN);
    lessonName = lessN;
    gOrder.endFunction = std::move(endF);
    gOrder.state = State::PreStart;
    working = true;
    holdOverlayAndNames(true);
}

Teaching::Names Teaching::GetMovieNames() {
    Curriculum::AddDataSets();
    // A table that does not reach past the highest lesson gives no names.
    if (std::ssize(DataSet::DataSets) <= DataSet::maxLessonLevel1stgrd) return {};
    return GetMovieNames(DataSet::ofLesson(PuxMain::GetLesson()).TeachingLessons);
}

Teaching::Names Teaching::GetMovieNames(const Names& entries) {
    Names ids;
    for (const std::string& entry : entries) {
        std::string id = text::replace(text::replace(text::lower(entry), ".mp4", ""), ".swf", "");
        // Only a tail of one character gets the caret here: "07_cvc/teaching_A.swf" ends as
        // "07_cvc/teaching^a", while "07_cvc/interactive_a1" keeps its underscore until withCaret.
        // An underscore at the very end is dropped.
        if (const size_t bar = id.rfind('_'); bar != id.npos && text::contains(id, "/")) {
            if (bar + 2 == id.size()) id[bar] = '^';
            if (bar + 1 == id.size()) id.pop_back();
        }
        if (id.size() >= 2) ids.push_back(id);
    }
    return ids;
}

std::string Teaching::GetStoryName() {
    return "viru/" + StoryFolders::GetStoryPath(0) + "/linear_as3";
}

void Teaching::SetCanvas(Node* node) {
    gOrder.canvas = node;
}

// Gives the first name that has a clip. If none has one, the last name tried is returned, and for
// an empty list an empty name.
std::string Teaching::GetFileName(const Names& soundFiles) {
    std::string name;
    for (const std::string& file : soundFiles)
        if (name = text::replace(file, ".mp3", ""); SoundFileExists(name)) break;
    return name;
}

bool Teaching::SoundFileExists(Name fileName) {
    return AB::Find<AudioClip>("sfx/" + fileName) != nullptr;
}

void Teaching::onCreate() {
    guiDepth = 1;
    IsStart = true;
    driver();
}

GameSelector& Teaching::driver() {
    if (!gameSelector) {
        gameSelector = GameSelector::create(kGuiDepth);
        // A player made during a pause has to start paused, because it was not there when the
        // pause was called.
        gameSelector->Pause(Common::IsPaused());
    }
    return *gameSelector;
}

void Teaching::start() {
    HtmlCommunication::pageCategory = IsWorkbook ? PageCategory::workbook : PageCategory::teaching;
    // An order placed before the scene started takes precedence over the current bucket game.
    if (working) return;
    if (Poolmode) {
        IsAutoStart = false;
        IsBucket = true;
    }
    Node* canvas = scene::find("PoolPlane") ? scene::find("PoolPlane") : scene::find("canvas");
    // Without a canvas a bucket's page would never end, so such a scene is not one that shows it.
    if (const auto* game = BucketData::currentGame(); game && IsAutoStart && canvas && !IsWorkbook) {
        IsBucket = true;
        // Word matching gets no page at all. Word building prepares the scene but does not start a
        // page by itself. The other games start the page of their movie path.
        IsStart = game->id != BucketData::BUCKET_WORDMATCHING;
        IsAutoStart = IsStart && game->id != BucketData::BUCKET_WORDBUILDING;
        if (IsAutoStart) lessonName = withCaret(text::lower(game->moviePath()));
    }
    if (!IsBucket) {
        IsAutoStart = false;
        return;
    }
    SetCanvas(canvas);
    setUpBucket();
}

void Teaching::setUpBucket() {
    // This comes before the test of IsStart, so the background also goes for a game without a
    // page, unless RTmode is set.
    if (Node* bg = scene::find("bg"); bg && !RTmode) bg->setActiveRecursively(false);
    if (!IsStart) return;
    MusicPlayer::PlayMusicTheme("none");
    hideCanvas();
    if (IsAutoStart) gOrder.state = State::PreStart;
}

// The markers are followed last, so a page started in this step is placed in the same step.
void Teaching::update() {
    logChangeOfState();
    IsBucket ? stepBucket() : stepList();
    followMarkers();
}

void Teaching::stepBucket() {
    if (gOrder.state == State::PreStart) {
        lessonName += "^noskip";
        if (pageIsOver()) driver().NextTeaching();
        driver().CanvasPosition(1, 1, 1, 1, true);
        driver().StartTeaching(lessonName, true, 0);
        // In Idle no step here looks for the page's end; it can then reach endPage only through
        // TeachingEventHandler.
        gOrder.state = gOrder.canvas && (RTmode || !IsAutoStart) ? State::Play : State::Idle;
    } else if (gOrder.state == State::Play && pageIsOver()) {
        endPage(!driver().failed, true);
        OnMovieEnds();
    }
}

void Teaching::stepList() {
    switch (gOrder.state) {
    case State::Idle: return;
    case State::StartMovie: return startNextId();
    case State::PreStart:
        if (canStart) gOrder.state = State::Start;
        return;
    case State::Start:
        gOrder.state = State::Play;
        sendToMainCamera("StartMovie");
        HtmlCommunication::pageCategory = PageCategory::teaching;
        if (pageIsOver()) driver().NextTeaching();
        driver().StartTeaching(lessonName, true, 0);
        return WebVeiwSetScreenPos();
    case State::Play:
        if (!pageIsOver()) return;
        endPage(!driver().failed, true);
        // endPage leaves StartMovie when another id is due, and its end function may have placed a
        // new order. Only Idle means that nothing follows.
        if (gOrder.state == State::Idle) OnMovieEnds();
        return;
    case State::StartStory:
        gOrder.state = State::PlayStory;
        HtmlCommunication::pageCategory = PageCategory::storybot;
        if (pageIsOver()) driver().NextTeaching();
        driver().StartTeaching(lessonName, false, gOrder.sbothalf);
        return WebVeiwSetScreenPos();
    case State::PlayStory:
        if (!pageIsOver()) return;
        // A story video ends the run, whatever ids come after it. Since it never advanced
        // movieIndex, endPage would otherwise find the same id still due and start it again.
        gOrder.movieList.clear();
        endPage(!driver().failed, true);
        OnMovieEnds();
        return tearDown();
    }
}

void Teaching::startNextId() {
    const std::string id = gOrder.movieList.at(gOrder.movieIndex);
    log::info("START MOVIE: {}", id);
    hideCanvas();
    Duvazuz::EnableAFKCheck(false);
    if (isStoryVideo(id)) {
        lessonName = id;
        gOrder.state = State::StartStory;
        return;
    }
    lessonName = withCaret(id) + "^noskip";
    // The index is compared before it is raised: the first id waits in PreStart for canStart, and
    // later ones start at once.
    gOrder.state = gOrder.movieIndex++ == 0 ? State::PreStart : State::Start;
}

bool Teaching::pageIsOver() {
    return driver().state == GameSelector::State::completed;
}

void Teaching::TeachingEventListener(const Names& values) {
    if (!values.empty()) TeachingEventHandler(values.front());
}

// The data is a list parted by commas, in which the last item with "e:" counts: "e:skipped" ends
// the page and reports "0", "e:completed" reports "1". Data without an event, and "pause", change
// nothing.
void Teaching::TeachingEventHandler(Name data) {
    std::optional<std::string> event;
    for (const std::string& item : text::split(data, ','))
        if (text::contains(item, "e:")) event = text::replace(item, "e:", "");
    if (event == "completed" || event == "skipped")
        endPage(true, event == "completed");
    else if (event == "stopsound")
        SoundManager::StopAll();
    else if (event && event != "pause")
        log::warning("**** ERROR!UNKNOWN EVENT: {}", *event);
}

void Teaching::endPage(bool report, bool completed) {
    // Set before the end function runs, so that a new order placed by that function is not
    // overwritten.
    gOrder.state = gOrder.hasNextId() ? State::StartMovie : State::Idle;
    working = gOrder.hasNextId();
    canStart = false;
    if (report) Duvazuz::SendReport(QZevent::EVENT_WATCHEDMOVIE, lessonName, "TeachingLesson", completed ? "1" : "0");
    sendToMainCamera("StopMovie");
    holdOverlayAndNames(false);
    Duvazuz::EnableAFKCheck(true);

    // Just one ending applies: a bucket outside Poolmode ends its game, a page that started by
    // itself leaves the scene, and otherwise the stored end function is called.
    if (IsBucket && !Poolmode) {
        PuxMain::EndGame();
    } else if (IsAutoStart) {
        Common::QuitButtonExit(true);
    } else if (const Action action = gOrder.endFunction) {
        // The action is a copy, because it may call StartLesson and so replace the stored function
        // while it is running.
        hideCanvas();
        action();
    }
}

void Teaching::OnMovieEnds() {
    sendToMainCamera("StopMovie");
    working = gOrder.hasNextId();
    canStart = false;
    Duvazuz::EnableAFKCheck(true);
}

void Teaching::hideCanvas() {
    if (!gOrder.canvas) gOrder.canvas = findAnywhere(gOrder.canvasName);
    if (gOrder.canvas) gOrder.canvas->setActiveRecursively(false);
}

// Once the markers are being followed, later pages keep that frame and need not settle again. If a
// marker or the main camera is missing, the page is placed at once by the fixed call below.
void Teaching::WebVeiwSetScreenPos() {
    if (mFollowing) return;
    display_lefttop = findAnywhere("poolplanelefttop");
    display_rightbottom = findAnywhere("poolplanerightbottom");
    mFollowing = display_lefttop && display_rightbottom && Camera::main();
    mPlaced = false;
    mMeasured.reset();
    mSettlingLeft = kMostSettlingSteps;
    if (!mFollowing) driver().CanvasPosition(1, 1, 1, 1, true);
}

void Teaching::followMarkers() {
    const Camera* camera = mFollowing ? Camera::main() : nullptr;
    if (!camera || !display_lefttop || !display_rightbottom) return;
    const Vec2 from = camera->worldToScreen(display_lefttop->position());
    // Markers at (100, 50) and (740, 530) on the screen give a frame at (100, 50) of 640 by 480.
    const Vec2 size = Vec2(camera->worldToScreen(display_rightbottom->position())) - from;
    const Rect frame{from.x, from.y, size.x, size.y};
    const bool isStill = mMeasured == frame;
    mMeasured = frame;
    // The page is first shown when the markers have come to rest, but never at the place of an earlier one.
    const bool show = mPlaced ? !isStill : isStill || --mSettlingLeft < 0;
    mPlaced |= show;
    driver().CanvasPosition(frame.x, frame.y, frame.width, frame.height, show);
}

void Teaching::onGui() {
    if (IsBucket) PauseMenu::PauseButton(PauseMenu::kBottomLeft);
}

// Clears the player and the shared order, so nothing is left for a later run. The next call of
// driver() makes a new player.
void Teaching::tearDown() {
    if (gameSelector) gameSelector->node().destroy();
    gameSelector = nullptr;
    mFollowing = false;
    gOrder = {};
    working = canStart = false;
    lessonName.clear();
    EventManager::Clear();
    SoundManager::StopAll();
    Duvazuz::EnableAFKCheck(true);
}

void Teaching::onDestroy() {
    // Must come before tearDown, which clears the flag tested here.
    if (working) holdOverlayAndNames(false);
    tearDown();
    // Back to the values from which start decides, so that the next scene can again start its
    // bucket's page by itself.
    IsAutoStart = IsStart = true;
    IsBucket = false;
}

} // namespace blorvy
