/*
 * Draws the class list and the learner grid in immediate mode: the call that draws a button also
 * reports its tap, so drawing and handling run together. Choosing a class refreshes the learners
 * and opens the grid; tapping a card merely selects it through puxIndex, and Start then sends the
 * choice. From there loginSent locks the cards, while waitingTime, which Login::update advances,
 * limits the wait for an answer. The class list scrolls by offset, the grid by scrolledRows and
 * inertia.
 */
#include "coach/sound_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "profile/player_data.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "startup/login.h"

#include <algorithm>

namespace blorvy {
namespace {

using server::session;

constexpr float kLongestWait = 20;
constexpr Color kBarredFrame = Color::hex(0xE0362C);
constexpr Rect kTitle{40, 86, 560, 70};

constexpr Rect kClassList{0, 170, 640, 720};
constexpr float kClassRow = 100;

constexpr Rect kGrid{0, 160, 640, 590};
constexpr float kLarge = 1.5f; ///< for one or two learners
constexpr int kColumns = 3, kRowsInView = 2;
constexpr float kColumnStep = 176, kRowStep = 294, kCardWidth = 166, kCardHeight = 276;
/// In rows a frame; it dies away after about two rows.
constexpr float scrollThrust = 0.0519f, kScrollDamping = 0.975f, kDragThrust = 0.004f;

int rowCount() {
    // Rounds up, so a part-filled row counts: 7 learners give (7 + 2) / 3 = 3 rows, and none give
    // 0.
    return (static_cast<int>(LoginState::puxes.size()) + kColumns - 1) / kColumns;
}

float lastScrollPosition() {
    // The number of rows that can pass above the view. Three rows with two in view give 1; up to
    // six learners give 0, which pins the grid and hides both arrows.
    return static_cast<float>(std::max(rowCount() - kRowsInView, 0));
}

/// Within the grid. A family's single row stands in its middle.
Rect cardRect(int index, float scrolledRows) {
    const int count = static_cast<int>(LoginState::puxes.size());
    // Centres the columns on 0: three or more learners use -1, 0 and 1, two use -0.5 and 0.5. A
    // part-filled last row keeps these columns and is not centred, because the total count is
    // used.
    const float column = index % kColumns - (std::min(count, kColumns) - 1) / 2.f;
    const float row = index / kColumns - scrolledRows - (std::min(rowCount(), kRowsInView) - 1) / 2.f;
    const Rect card =
        Rect::around(kGrid.size() / 2.f + Vec2(column * kColumnStep, row * kRowStep), {kCardWidth, kCardHeight});
    // The vertical step is 0 here, since one or two learners never scroll. Cards grow to 249 by
    // 414 and the column step to 264, which leaves 15 between two of them.
    return count <= 2 ? Rect::around(kGrid.size() / 2.f + Vec2(column * kColumnStep * kLarge, 0), card.size() * kLarge)
                      : card;
}

/// What the learner choice shows and the sign-in form does not: the learners' pictures, the chosen card, and Start's
/// glow and icon beside the button that leaves the account.
constexpr const char* kPicturesOfTheChoice[] = {"gfx/startup/girl", "gfx/startup/boy", "ui/card_chosen",
                                                "ui/glow",          "ui/icon_play",    "ui/button_again"};

/// Without the server, only the learner of the offline copy can play.
bool canStart(const PuxData& learner) {
    return Duvazuz::isOnline || learner.avatarID == session.puxID;
}

std::string labelOf(const PuxData& learner) {
    const auto namesakes = std::count_if(LoginState::puxes.begin(), LoginState::puxes.end(),
                                         [&](const PuxData& other) { return other.firstName == learner.firstName; });
    return namesakes > 1 && !learner.lastName.empty() ? learner.firstName + "\n" + learner.lastName : learner.firstName;
}

} // namespace

void Login::enterClassChoice() {
    // All three are cleared, so that coming back here lets the opening lines be spoken again;
    // sayOnce sets this screen's own flag back at once.
    IsLoginIntro = IsChooseClassIntro = IsPuxSelectionIntro = false;
    sayOnce(IsChooseClassIntro, "sfx/choose_class");
    offset = classSelectDelay = 0;
    State = Screen::ClassSelect2;
}

void Login::showClassChoice() {
    const auto& classes = PlayerData::teacherClasses;
    if (classes.empty()) classSelectDelay += Time::delta();
    if (showSwitchButton() || classSelectDelay > kLongestWait) return leaveAccount();
    if (classes.empty()) Time::dueIn(kLongestWait - classSelectDelay);
    ui::heading(kTitle, Locale::Get("Choose your class!"));

    // Holds positions in teacherClasses, because classIndex must point at the right class although
    // unnamed and empty ones are skipped.
    std::vector<int> listed;
    for (int i = 0; i < std::ssize(classes); ++i)
        if (!classes[i].name.empty() && !IsClassEmpty(classes[i].id)) listed.push_back(i);
    // followDrag adds the finger's movement to offset unchecked; the limits are set here. Ten
    // classes allow -280 to 0 (720 - 1000), while seven or fewer fit and stay at 0.
    offset = std::clamp(offset, std::min(kClassList.height - kClassRow * listed.size(), 0.f), 0.f);

    gui::beginGroup(kClassList);
    float y = offset + 10;
    for (const int index : listed) {
        // dragging is tested inside the call, so while the list is dragged a row neither clicks
        // nor is chosen.
        if (clicked(ui::cardButton({100, y, 440, kClassRow - 12}, classes[index].name, ui::Mark::Plain, 44) &&
                    !dragging)) {
            classIndex = index;
            RefreshPuxData(classes[index].id);
            State = Screen::PuxSelect;
            scrolledRows = inertia = 0;
        }
        y += kClassRow;
    }
    gui::endGroup();
}

void Login::lookUpLearnerChoice() {
    // Looked up as a sign-in leaves, they are read on the thread of work ahead while the password is checked, where
    // the learner choice's first frame read them itself.
    for (const char* picture : kPicturesOfTheChoice) AB::Load<Texture>(picture);
}

const PuxData* Login::selectedLearner() const {
    return puxIndex >= 0 && puxIndex < std::ssize(puxes) ? &puxes[puxIndex] : nullptr;
}

void Login::showLearnerChoice() {
    if (lessonNotSupported) return;
    if (const PuxData* learner = selectedLearner()) speakAs(learner->language);
    sayOnce(IsPuxSelectionIntro, "sfx/puxselection_intro");
    ui::heading(kTitle, Locale::Get("Choose your pux!"));

    scrollLearners();
    gui::beginGroup(kGrid);
    for (int i = 0; i < std::ssize(puxes); ++i)
        if (const Rect rect = cardRect(i, scrolledRows); rect.overlaps({0, 0, kGrid.width, kGrid.height}))
            showLearnerCard(i, rect);
    gui::endGroup();
    if (!message.empty()) ui::card({90, 780, 460, 100}, message, ui::Mark::Plain, 34);
    showLearnerButtons();

    // Being cut off is forgiven when the sign-in had an offline copy to use; a Start unanswered
    // for over 20 seconds is not. State is tested again because the buttons just above may already
    // have left this screen.
    const bool isCutOff = !Common::InternetAvailable() || text::contains(Duvazuz::lastError, "No response");
    if (State == Screen::PuxSelect && ((isCutOff && !loggedInOffline) || (loginSent && waitingTime > kLongestWait))) {
        log::warning("Disconnected. Go back to login screen.");
        Duvazuz::lastError.clear();
        // The message is set after this call, so nothing done in leaving can replace it.
        leaveAccount();
        message = Locale::Get("Login failed!") + "\n" + Locale::Get("No response from the server.");
    } else if (State == Screen::PuxSelect && loginSent && waitingTime > -1) {
        Time::dueIn(kLongestWait - waitingTime);
    }
}

void Login::scrollLearners() {
    // A drag sets the speed, not the position: 10 downward gives -0.04, back towards the first
    // row. A finger at rest leaves the last speed to die away.
    if (dragging && dragDelta != 0) inertia = -kDragThrust * dragDelta;
    if (scrolledRows > 0 && clicked(ui::iconButton({582, 170, 56, 84}, ui::Icon::Up))) inertia = -scrollThrust;
    if (scrolledRows < lastScrollPosition() && clicked(ui::iconButton({582, 656, 56, 84}, ui::Icon::Down)))
        inertia = scrollThrust;
    scrolledRows = std::clamp(scrolledRows + frames::increment(inertia), 0.f, lastScrollPosition());
    inertia *= frames::damping(kScrollDamping);
}

void Login::showLearnerCard(int index, Rect rect) {
    const PuxData& learner = puxes[index];
    const bool isSelected = index == puxIndex;
    const bool isBarred = learner.grade >= 2 || !canStart(learner);
    if (isSelected) gui::fill(rect.inset(-7), isBarred ? kBarredFrame : ui::kPurple, 30);
    const Rect room = ui::card(rect, !isSelected ? ui::Mark::Plain : isBarred ? ui::Mark::Wrong : ui::Mark::Chosen);
    const float nameHeight = room.height * 0.26f;
    // Stands while the learner's start waits for its answers, as the sign-in's children do.
    const float hop =
        isSelected && !isBarred && !loginSent ? 8 * std::abs(static_cast<float>(std::sin(ui::motionTime() * 4))) : 0;
    // The margin of 8 at the top equals the highest hop, so the picture stays inside the card.
    gui::pictureFitted({room.x, room.y + 8 - hop, room.width, room.height - nameHeight - 8},
                       AB::Load<Texture>(learner.gender == "F" ? "gfx/startup/girl" : "gfx/startup/boy"));
    gui::label({room.x, room.bottom() - nameHeight, room.width, nameHeight}, labelOf(learner),
               {.size = rect.width * 0.27f, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true});

    if (!gui::button(rect, learner.firstName) || dragging || loginSent) return;
    puxIndex = index;
    tappedLearner = learner.avatarID;
    inertia = 0;
    speakAs(learner.language);
    SoundManager::PlayOnly("sfx/startbutton_intro");
}

void Login::showLearnerButtons() {
    const PuxData* learner = selectedLearner();
    if (learner && canStart(*learner) && !loginSent && !session.accountRelogin &&
        clicked(ui::textButton({190, 775, 260, 110}, ui::Icon::Play, Locale::Get("Start"),
                               {.beckons = true, .name = "start"})))
        return startLearner(*learner);

    if (!PlayerData::teacherClasses.empty() &&
        clicked(ui::textButton({14, 14, 190, 68}, ui::Icon::Back, Locale::Get("Classes"),
                               {.enabled = !loginSent, .name = "switch class"}))) {
        // State is set after leaving, so that it holds whatever leaving does to it; Login::update
        // then turns ClassSelect into the class list.
        leaveAccount();
        State = Screen::ClassSelect;
    }
    if (!Duvazuz::cleverLoginUsed) {
        if (showSwitchButton()) leaveAccount();
    } else if (clicked(ui::textButton({470, 14, 156, 68}, Locale::Get("Log out"),
                                      {.tone = ui::Tone::Again, .name = "logout"}))) {
        leaveSchoolAccount();
    }
}

void Login::startLearner(const PuxData& learner) {
    tappedLearner = -1;
    loginSent = true;
    waitingTime = 0;
    message = Locale::Get("Please wait...");
    // Copied before the call below, because learner refers into puxes and would dangle if that
    // list were refilled.
    const int id = learner.avatarID;
    server::PuxSelected(learner);
    if (eulaAccepted) server::sendEulaAccepted(id, true);
}

void Login::leaveSchoolAccount() {
    const PuxData* learner = selectedLearner();
    const bool isCutOff = !Common::InternetAvailable() || !learner || !canStart(*learner);
    leaveAccount();
    // With a connection the server's answer moves the screen on.
    State = isCutOff ? Screen::CleverOfflineLogin : Screen::PuxSelect;
    Duvazuz::SendCleverLogoutEvent();
    // With this empty, applyConnectivityRules does not offer the offline school form until a
    // stored sign-on has been read again.
    urlScheme.clear();
}

} // namespace blorvy
