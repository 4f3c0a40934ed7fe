#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "server/login_state.h"
#include "startup/remembered.h"

#include <optional>

namespace blorvy {

/// The start screen: the sign-in form, the upload of offline work, the agreement, and the class and learner choice.
/// Every sign-out returns here.
class Login final : public Component, public LoginState {
public:
    /// Opens the scene at which the learner who has just signed in left off.
    static void LoadSceneOnLogin();

    void start() override;
    void update() override;
    void onGui() override;
    void onApplicationPause(bool paused) override;
    /// Empties the registry of drawables, which no later scene expects to find filled.
    void onDestroy() override;

private:
    enum class Field { None, Email, Password, PuxName };
    static constexpr std::string_view kOfflineOffer =
        "Internet connection is not available. You can login and use the last pux.";

    // login.cpp
    void applyConnectivityRules();
    void UrlSchemeRead();
    void LocalizeGUI();
    /// Speaks the language from now on, in this frame too.
    void speakAs(const std::string& language);
    void followDrag();
    void showScreen();
    void prepare();
    void chooseFirstScreen();
    bool startUploadIfDue();
    void showUpload();
    void showCancelUpload(float y);
    void showAgreement();
    void showDialog();
    void dismissUnsupportedLesson();
    bool showSwitchButton();
    void leaveAccount();
    static bool clicked(bool pressed);
    static void sayOnce(bool& said, const std::string& clip);

    // sign_in_forms.cpp
    void showSignInForm();
    void showConnectionMessage();
    bool sendPendingSchoolSignOn();
    void sendSchoolSignOn();
    void sendSignIn(const startup::Credentials& credentials);
    static void lookUpLearnerChoice();
    void pressLogIn();
    void showOfflineSchoolForm();
    void pressOfflineSchoolLogIn();
    void focus(Field field);
    std::string& textOf(Field field);
    /// True when Enter was pressed in the form's last field.
    bool takeTyping();

    // learner_choice.cpp
    void enterClassChoice();
    void showClassChoice();
    void showLearnerChoice();
    void scrollLearners();
    void showLearnerCard(int index, Rect rect);
    void showLearnerButtons();
    void startLearner(const PuxData& learner);
    void leaveSchoolAccount();
    const PuxData* selectedLearner() const;

    // The forms
    std::string email, password, cleverName;
    bool rememberMe = false;
    Field typingInLabel = Field::None;
    std::optional<TextField> Keyboard;
    bool loginPushEnable = true;
    bool loggedInOffline = false; ///< there was an offline copy to fall back on when the sign-in began
    bool cleverofflineloginOff = false;
    std::string urlSchemeNew;

    // The upload
    std::optional<startup::Credentials> delayedLogin; ///< held back until the upload has ended
    bool uploadTriedForSignOn = false;
    bool askDelete = false;
    float syncTime = 0;

    // The choice
    bool eulaAccepted = false, loginSent = false;
    float classSelectDelay = 0;
    float scrolledRows = 0, inertia = 0;
    float dragDelta = 0;
    bool dragging = false;

    bool IsLoginIntro = false, IsChooseClassIntro = false, IsPuxSelectionIntro = false;
    bool pausedBefore = false;
    Screen lastState = Screen::Init;
    std::string localizedTo;
};

} // namespace blorvy
