/*
 * Runs the start screen: update advances the timers and moves State on, and onGui draws the screen
 * State names, with a dialog over it when one is due. Init and Init2 are passed in update without
 * being drawn and lead to the upload or the sign-in form. A waitingTime of -1 means that no answer
 * is awaited. The class list and the agreement share offset for scrolling, so each clamps it to
 * its own content before drawing.
 */
#include "startup/login.h"

#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/yes_no_panel.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "flow/calls.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/drawable.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "server/content_loader.h"
#include "server/endpoints.h"
#include "server/offline_copy.h"
#include "server/session.h"
#include "server/sign_in.h"

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

/// The start screen's state as its log names it.
const char* stateName(LoginState::Screen state) {
    // Indexed by the enum's value, so the order must be that of Screen, and a new screen needs its
    // name in the same place.
    static constexpr const char* kNames[] = {
        "init",        "init2",       "sync",         "startscreen", "cleverloginwait", "cleverofflinelogin",
        "eulamessage", "classselect", "classselect2", "puxselect"};
    return kNames[static_cast<int>(state)];
}

using server::session;

constexpr float MAX_SYNC_TIME = 1; ///< before an upload can be cancelled
constexpr float kSyncTurnSeconds = 4.8f;
constexpr float kDragThreshold = 14;
const std::string kAnotherUserCode = "32";

/// A panel with a text over the turning arrows.
void showWaiting(const std::string& text) {
    const Rect room = ui::panel({60, 280, 520, 400});
    ui::text({room.x, room.y, room.width, 170}, text);
    const gui::Scope scope;
    const Rect arrows = Rect::around({room.center().x, room.bottom() - 80}, Vec2(128));
    // The fraction of a turn comes from the clock, so no angle is stored: at 6 seconds 6 / 4.8 =
    // 1.25, which draws a quarter turn, 90 degrees.
    gui::rotateAround(360 * static_cast<float>(std::fmod(Time::real() / kSyncTurnSeconds, 1)), arrows.center());
    gui::picture(arrows, AB::Load<Texture>("gfx/startup/syncing"));
}

/// The language of the learner who signed in last on this device; on a device where nobody has, the computer's own.
std::string languageBeforeSignIn() {
    // A stored value outside these three, an empty one included, falls through to the computer's
    // language. That comes as a name, not a code, and anything but Spanish or Korean ends as
    // English.
    if (const std::string last = DevicePrefs::getString(LocaleSettings::LAST_LANGUAGE_KEY);
        last == "en" || last == "es" || last == "kr")
        return last;
    const std::string computer = device::language();
    return computer == "Spanish" ? "es" : computer == "Korean" ? "kr" : "en";
}

} // namespace

void Login::start() {
    Common::gStartWait = false;
    offset = 0;
    waitingTime = -1;
    UrlSchemeRead();
    Duvazuz::EnableAFKCheck(true);
    calls::stopDanceStudio();
    Duvazuz::loginOK = false;
    server::forgetLearner();
    AB::UnloadAll();
    Duvazuz::ClearEvents();
    // A request that went unanswered during play must not look like a lost connection to the learner screen.
    Duvazuz::lastError.clear();

    speakAs(languageBeforeSignIn());
    if (const auto remembered = startup::LoadLoginData()) {
        rememberMe = true;
        email = remembered->email;
        password = remembered->password;
    }
    // UrlSchemeRead above may already have turned State to Init for a new school sign-on, and that
    // then takes precedence over signing in again here.
    if (State == Screen::PuxSelect && !Duvazuz::cleverLoginUsed)
        server::ReLogin();
    else
        State = Screen::Init;
}

void Login::update() {
    syncTime += Time::delta();
    if (waitingTime > -1) waitingTime += Time::delta();
    followDrag();
    applyConnectivityRules();
    // Neither draws anything, so they are passed before the screen is.
    if (State == Screen::Init) prepare();
    // Separate tests in this order, not else branches: prepare sets Init2, so both steps pass in
    // one update.
    if (State == Screen::Init2) chooseFirstScreen();
    if (State == Screen::ClassSelect) enterClassChoice();
}

void Login::onGui() {
    LocalizeGUI();
    ui::meadow();
    // exchange stores the new state and returns the old, so this runs once per change. Dropping
    // the focus keeps typing from carrying over to another screen.
    if (std::exchange(lastState, State) != State) {
        log::info("State = {}", stateName(State));
        focus(Field::None);
    }
    // The question ends with the upload it is about, so a late Yes cannot discard anything.
    askDelete = askDelete && session.offlineDataSyncing;

    gui::setEnabled(!lessonNotSupported && !noChildren && !askDelete);
    showScreen();
    gui::setEnabled(true);
    showDialog();
}

void Login::onDestroy() {
    Drawable::Clear();
}

void Login::onApplicationPause(bool paused) {
    offset = 0;
    // The first call, pause or resume, merely sets the flag; later resumes read the stored
    // sign-on. The offline school form is left out because that reading can set State back to
    // Init.
    if (paused || !pausedBefore)
        pausedBefore = true;
    else if (State != Screen::CleverOfflineLogin)
        UrlSchemeRead();
}

void Login::followDrag() {
    const auto& touch = input::touch();
    dragDelta = touch ? touch->delta.y : 0;
    // Once begun, a drag lasts as long as the touch, even if the finger comes back to within 14 of
    // where it started. Sideways movement does not count.
    dragging = touch && (dragging || std::abs(touch->position.y - touch->start.y) > kDragThreshold);
    if (dragging) offset += dragDelta;
}

void Login::applyConnectivityRules() {
    if (Common::InternetAvailable()) {
        const bool isChoosing = State == Screen::StartScreen || State == Screen::ClassSelect ||
                                State == Screen::ClassSelect2 || State == Screen::PuxSelect;
        // Repeated from update to update, so a sign-on stored while one of these screens is up
        // sends State back to Init.
        if (isChoosing && urlSchemeNew != "1") UrlSchemeRead();
        return;
    }
    if (State != Screen::StartScreen && State != Screen::Sync) return;
    if (session.offlineDataSyncing) {
        server::endOfflineSync();
        Duvazuz::lastError.clear();
        leaveAccount();
    } else if (!urlScheme.empty() && !cleverofflineloginOff && DevicePrefs::getString("LastLoginClever") == "1" &&
               server::offlineUserExists()) {
        urlSchemeNew = DevicePrefs::getString("urlSchemeNew");
        State = Screen::CleverOfflineLogin;
        message = Locale::Get(kOfflineOffer);
    }
}

void Login::UrlSchemeRead() {
    urlSchemeNew = DevicePrefs::getString("urlSchemeNew");
    if (!urlSchemeNew.empty()) State = Screen::Init;
    urlScheme = startup::storedSchoolSignOn();
}

void Login::LocalizeGUI() {
    if (std::exchange(localizedTo, LocaleSettings::LANGUAGE) != LocaleSettings::LANGUAGE)
        Locale::GatherStrings(localizedTo);
}

void Login::speakAs(const std::string& language) {
    // Korean is English speech with Korean captions, where the region offers captions, as it is once the learner has
    // signed in. Whether it does may not be known yet when the game starts: the captions ask for themselves.
    const bool isKorean = language == "kr";
    LocaleSettings::LANGUAGE = isKorean ? "en" : language;
    LocaleSettings::showSubtitles = isKorean;
    if (isKorean) LocaleSettings::SUBTITLE_LANGUAGE = "kr";
    // The texts of the frame under way are already in the learner's language, not only those of the next.
    LocalizeGUI();
}

void Login::showScreen() {
    // When the upload flag drops, the form appears in this same frame, because State changes
    // before the switch reads it.
    if (State == Screen::Sync && !session.offlineDataSyncing) {
        loginPushEnable = true;
        State = Screen::StartScreen;
    }
    switch (State) {
    case Screen::Sync: return showUpload();
    case Screen::StartScreen: return showSignInForm();
    case Screen::CleverLoginWait: return showWaiting(Locale::Get("Logging in..."));
    case Screen::CleverOfflineLogin: return showOfflineSchoolForm();
    case Screen::EulaMessage: return showAgreement();
    case Screen::ClassSelect2: return showClassChoice();
    case Screen::PuxSelect: return showLearnerChoice();
    case Screen::Init:
    case Screen::Init2:
    case Screen::ClassSelect: return;
    }
}

void Login::prepare() {
    Duvazuz::ClearEvents();
    server::endOfflineSync();
    session.accountRelogin = false;
    ClearPuxData();
    if (Endpoints::NeedBootFile()) {
        AB::LoadBootFile();
        AB::LoadCatalogFile();
    }
    State = Screen::Init2;
}

void Login::chooseFirstScreen() {
    server::CheckVersion();
    if (std::exchange(session.afterSleep, false)) message.clear();
    // startUploadIfDue stands last because it starts the upload as well as reporting it; after
    // error 32 or an unsupported lesson it must not be reached.
    const bool isUploading = lastErrorCode != kAnotherUserCode && !lessonNotSupported && startUploadIfDue();
    State = isUploading ? Screen::Sync : Screen::StartScreen;
    loginPushEnable = !isUploading;
    loginSent = false;
    waitingTime = -1;
    puxIndex = 0;
    scrolledRows = inertia = 0;
    delayedLogin.reset();
    uploadTriedForSignOn = isUploading;
    MusicPlayer::PlayMusicTheme("menu2");
}

bool Login::startUploadIfDue() {
    if (!session.offlineDataSyncing && Common::InternetAvailable() && server::offlineDataExists()) {
        syncTime = 0;
        server::offlineDataSync();
    }
    // True for an upload that was already under way too. The flag is read after the call above, so
    // an upload that did not start gives false.
    return session.offlineDataSyncing;
}

void Login::showUpload() {
    showWaiting(Locale::Get("Synchronizing with server.") + "\n" + message);
    showCancelUpload(826);
}

void Login::showCancelUpload(float y) {
    // The tests come before the button, so it is not drawn during the first second, counted from
    // syncTime's reset. A press merely raises the question; showDialog does the discarding.
    if (session.offlineDataSyncing && syncTime >= MAX_SYNC_TIME &&
        ui::textButton({220, y, 200, 85}, Locale::Get("Cancel"), {.tone = ui::Tone::Again, .name = "cancel"}))
        askDelete = true;
}

void Login::showAgreement() {
    if (!eulaFetch || !eulaFetch->done) return showWaiting(Locale::Get("Please wait..."));
    const Rect room = ui::panel({30, 60, 580, 740}, Locale::Get("User agreement"));
    const std::string_view text = eulaFetch->error.empty() ? eulaFetch->body : std::string_view();
    const TextStyle style{.size = 22, .wrap = true};
    const float height = font::measure(text, style, room.width).y;
    offset = std::clamp(offset, std::min(room.height - height, 0.f), 0.f);
    gui::beginGroup(room);
    gui::label({0, offset, room.width, height}, text, style);
    gui::endGroup();

    if (ui::textButton({60, 830, 240, 88}, Locale::Get("Reject"), {.tone = ui::Tone::Again, .name = "reject"})) {
        log::info("Reject!");
        restart();
    }
    if (ui::textButton({340, 830, 240, 88}, Locale::Get("Accept"), {.name = "accept"})) {
        log::info("Accept!");
        eulaAccepted = true;
        OnPuxSelect();
    }
}

void Login::showDialog() {
    // One dialog at a time, in this order; a lower one waits until those above it are dismissed.
    if (lessonNotSupported) {
        const std::string praise =
            cameFromAssessment ? Locale::Get("Congratulations!\nYou have reached the next level!") + "\n" : "";
        const std::string notice = Locale::Get("You have finished the course! Lessons over 69 are not supported yet.");
        const std::string said = cameFromAssessment ? "sfx/course_finished_levelup" : "sfx/course_finished";
        if (clicked(tell(praise + notice, said))) dismissUnsupportedLesson();
    } else if (noChildren) {
        if (clicked(tell(Locale::Get("There is no childaccount"), "sfx/no_child_account"))) noChildren = false;
    } else if (askDelete) {
        const YesNo discard = askYesNo(Locale::Get("Are you sure?") + "\n" +
                                           Locale::Get("What was played without a connection will be lost."),
                                       "sfx/discard_offline_play");
        // Stays up while undecided; any answer closes it, and without a Yes the upload goes on.
        askDelete = discard == YesNo::Undecided;
        if (discard == YesNo::Yes) {
            server::DeleteOfflineData();
            leaveAccount();
        }
    }
}

void Login::dismissUnsupportedLesson() {
    lessonNotSupported = cameFromAssessment = loginSent = false;
    waitingTime = -1;
    // Raising the grade by one can bar the card: a learner at 1 becomes 2, which showLearnerCard
    // marks as barred.
    for (PuxData& learner : puxes)
        if (learner.avatarID == lessonNotSupportedPuxId) ++learner.grade;
}

bool Login::showSwitchButton() {
    return clicked(
        ui::textButton({470, 14, 156, 68}, Locale::Get("Switch"), {.tone = ui::Tone::Again, .name = "switch"}));
}

void Login::leaveAccount() {
    // Callers that want a particular screen next set State after this call.
    tappedLearner = -1;
    loginSent = false;
    restart();
}

bool Login::clicked(bool pressed) {
    if (pressed) Common::PlaySFX("click");
    return pressed;
}

void Login::sayOnce(bool& said, const std::string& clip) {
    // exchange marks the line as said and tells whether it was before; clearing the flag, as
    // enterClassChoice does, lets it be said again.
    if (std::exchange(said, true)) return;
    // The queue holds only the screen's own opening lines: one that is under way is said to its end, and this one
    // follows it. Anything else stops.
    if (!SoundManager::IsPlaying()) SoundManager::StopAll();
    SoundManager::Add(clip);
}

} // namespace blorvy
