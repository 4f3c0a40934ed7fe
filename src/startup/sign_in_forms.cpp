/*
 * Draws the two sign-in forms anew in each step and acts on what was typed or pressed in them.
 * Typing goes through Keyboard into the field that typingInLabel names, and the forms take it over
 * before they draw. The ordinary sign-in goes straight to the server unless an upload starts
 * first; then it waits in delayedLogin until session.offlineDataSyncing is false. The message line
 * also serves as state: the code compares it with localized texts to recognise waiting and
 * prompts.
 */
#include "engine/clock.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "flow/demo_mark.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "server/offline_copy.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "startup/login.h"

#include <utility>

namespace blorvy {
namespace {

using server::session;

constexpr std::string_view kNoOfflineData = "Internet connection not available. No offline data available.";
constexpr std::string_view kAskEmail = "Please type in your\ne-mail address!",
                           kAskPassword = "Please type in your\npassword!",
                           kAskName = "Please type in your Pux's name!";
constexpr std::size_t kLongestEntry = 254, kLongestPuxName = 32;
constexpr Color kMessageColor = Color::hex(0xA8321A), kInviteColor = Color::hex(0x17753F);

constexpr Rect kBoard{30, 60, 580, 700};
constexpr Rect kFirstField{66, 300, 508, 80}, kSecondField{66, 395, 508, 80};
constexpr Rect kMessage{66, 600, 508, 116};

/// The children hop, but stand while the form waits for an answer: each hop has the window drawn, which on a busy
/// computer took as much of its time as the answer.
void showBoard(bool waits) {
    ui::panel(kBoard, "Blorvy Puxes");
    // The hop runs from 0 to 5 and has opposite signs below, so the girl moves from 752 to 747
    // while the boy moves from 747 to 752.
    const float hop = waits ? 0 : 5 * std::abs(static_cast<float>(std::sin(Time::real() * 2)));
    gui::picture({36, 752 - hop, 140, 200}, AB::Load<Texture>("gfx/startup/girl"));
    gui::picture({464, 747 + hop, 140, 200}, AB::Load<Texture>("gfx/startup/boy"));
}

void showMessage(const std::string& message) {
    ui::text(kMessage, message, 28, message == Locale::Get("Please wait...") ? ui::kInk : kMessageColor);
}

} // namespace

void Login::showSignInForm() {
    showConnectionMessage();
    eulaAccepted = false;
    lastErrorCode.clear();
    if (sendPendingSchoolSignOn()) return;
    // std::exchange empties delayedLogin before the request goes out, so the waiting sign-in is
    // sent once and not in each step.
    if (delayedLogin && !session.offlineDataSyncing) sendSignIn(*std::exchange(delayedLogin, std::nullopt));
    sayOnce(IsLoginIntro, "sfx/login_intro");
    const bool entered = takeTyping();

    showBoard(message == Locale::Get("Please wait..."));
    gui::picture({76, 140, 148, 148}, AB::Load<Texture>("gfx/startup/coach"));
    ui::text({236, 126, 338, 90}, Locale::Get("If you have a BlorvyPuxes account"), 30, ui::kInk, Anchor::MiddleLeft);
    ui::icon({236, 228, 44, 44}, ui::Icon::Down, kInviteColor);
    gui::label({288, 220, 286, 60}, Locale::Get("log in here"),
               {.size = 42, .color = kInviteColor, .anchor = Anchor::MiddleLeft, .bold = true, .fit = true});

    if (ui::textBox(kFirstField, email, Locale::Get("e-mail/username"), typingInLabel == Field::Email))
        focus(Field::Email);
    // Counted in characters, not bytes: an "é" of two UTF-8 bytes shows one asterisk.
    const std::string hidden(text::decodeUtf8(password).size(), '*');
    if (ui::textBox(kSecondField, hidden, Locale::Get("password"), typingInLabel == Field::Password))
        focus(Field::Password);
    if (clicked(ui::checkBox({66, 516, 300, 50}, Locale::Get("Remember me"), rememberMe) != rememberMe))
        rememberMe = !rememberMe;
    const bool pressed =
        ui::textButton({384, 498, 190, 88}, Locale::Get("Log in"), {.enabled = loginPushEnable, .name = "login"});
    // Enter does not pass through the button, so it has to check for itself what would disable it.
    if (clicked(pressed || (entered && loginPushEnable && gui::isEnabled()))) pressLogIn();

    showMessage(message);
    ui::text({220, 910, 200, 40}, hasDemoMark(email) ? LocaleSettings::VERSION : LocaleSettings::DISPLAYVERSION, 22);
    showCancelUpload(787);
}

// Fills the line only when it is empty, so that prompts and errors stay, and takes away only its
// own two texts once the connection is back.
void Login::showConnectionMessage() {
    if (!Common::InternetAvailable()) {
        if (message.empty()) message = Locale::Get(server::offlineUserExists() ? kOfflineOffer : kNoOfflineData);
    } else if (message == Locale::Get(kOfflineOffer) || message == Locale::Get(kNoOfflineData)) {
        message.clear();
    }
}

bool Login::sendPendingSchoolSignOn() {
    if (session.offlineDataSyncing || urlSchemeNew.empty() || !text::contains(urlScheme, "cleverlogin")) return false;
    // Once only: an upload that the server refuses must not keep the class from signing in.
    if (!std::exchange(uploadTriedForSignOn, true) && startUploadIfDue()) {
        loginPushEnable = false;
        return false;
    }
    sendSchoolSignOn();
    State = Screen::CleverLoginWait;
    return true;
}

void Login::sendSchoolSignOn() {
    urlScheme = startup::storedSchoolSignOn();
    server::SendCleverLoginEvent(urlScheme);
    message = Locale::Get("Please wait...");
    // Cleared in memory, which sendPendingSchoolSignOn tests, and in the preferences, where
    // receiveSchoolSignOn set it to "1".
    urlSchemeNew.clear();
    DevicePrefs::setString("urlSchemeNew", "");
    delayedLogin.reset();
    loginPushEnable = false;
}

void Login::sendSignIn(const startup::Credentials& credentials) {
    server::SendLoginEvent(text::lower(credentials.email), credentials.password);
    lookUpLearnerChoice();
    message = Locale::Get("Please wait...");
    // Saved when the request is sent, not when it succeeds, and with the e-mail as typed, though
    // the server gets it in lower case. An unticked box wipes an earlier record.
    startup::SaveLogin(rememberMe ? std::optional(credentials) : std::nullopt);
}

void Login::pressLogIn() {
    loggedInOffline = server::offlineUserExists();
    if (email.empty() || password.empty()) {
        message = Locale::Get(password.empty() ? kAskPassword : kAskEmail);
        return;
    }
    focus(Field::None);
    message.clear();
    loginPushEnable = false;
    if (startUploadIfDue())
        delayedLogin = {email, password};
    else
        sendSignIn({email, password});
}

void Login::showOfflineSchoolForm() {
    const bool entered = takeTyping();
    showBoard(message == Locale::Get("Please wait..."));
    if (showSwitchButton()) {
        cleverofflineloginOff = true;
        leaveAccount();
    }
    ui::text({66, 180, 508, 100}, Locale::Get("Enter your pux's name"), 38);
    if (ui::textBox(kFirstField, cleverName, Locale::Get("name"), typingInLabel == Field::PuxName))
        focus(Field::PuxName);
    if (server::offlineUserExists() &&
        clicked(ui::textButton({225, 430, 190, 88}, Locale::Get("Log in"), {.name = "login"}) || entered))
        pressOfflineSchoolLogIn();
    showMessage(message);
}

void Login::pressOfflineSchoolLogIn() {
    loggedInOffline = true;
    // The separate test for an empty entry is needed because a blank one would match when no name
    // is stored.
    if (text::lower(cleverName) != text::lower(DevicePrefs::getString("LastUsedPuxName")) || cleverName.empty()) {
        message = Locale::Get(cleverName.empty() ? kAskName : "Wrong Pux name");
        return;
    }
    focus(Field::None);
    if (!std::exchange(uploadTriedForSignOn, true)) startUploadIfDue();
    if (!session.offlineDataSyncing) sendSchoolSignOn();
}

void Login::focus(Field field) {
    typingInLabel = field;
    Keyboard.reset();
    if (field == Field::None) return;
    Keyboard.emplace(textOf(field), field == Field::PuxName ? kLongestPuxName : kLongestEntry);
    // A request counts as answered once any box gets the focus; other messages, such as a wrong
    // name, stay.
    for (const std::string_view request : {kAskEmail, kAskPassword, kAskName})
        if (message == Locale::Get(request)) message.clear();
}

std::string& Login::textOf(Field field) {
    return field == Field::Email ? email : field == Field::Password ? password : cleverName;
}

// Finishing the e-mail moves the focus to the password and returns false. Finishing a last field
// drops the focus, and the result is true only if Enter is pressed, so leaving the box in another
// way does not submit the form.
bool Login::takeTyping() {
    if (!Keyboard) return false;
    textOf(typingInLabel) = Keyboard->text;
    if (!Keyboard->done) return false;
    const bool wasLastField = typingInLabel != Field::Email;
    focus(wasLastField ? Field::None : Field::Password);
    return wasLastField && input::keyPressed(Key::Enter);
}

} // namespace blorvy
