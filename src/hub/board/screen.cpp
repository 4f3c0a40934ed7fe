// What the board shows, and what a touch on it does.

#include "coach/coach.h"
#include "coach/options.h"
#include "coach/sound_manager.h"
#include "coach/yes_no_panel.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "hub/activity_board.h"
#include "profile/pux_main.h"
#include "server/session.h"

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

constexpr Rect kHeader{15, 100, 610, 230}, kPanel{15, 292, 610, 544}, kSign{200, 150, 240, 124};
constexpr Rect buttonArea{34, 320, 572, 424}, kLoneButton{140, 392, 360, 324};
constexpr Rect kBoardSwitch{20, 15, 80, 80};
constexpr Rect leftArrowRect{145, 738, 72, 72}, rightArrowRect{423, 738, 72, 72};
constexpr int kSlotsPerPage = 4;
constexpr float MAXOFFSET = 581, kSwipeLength = 250, kScrollRate = 5;
constexpr double kLogoutPatience = 30;

/// Within the button area, while the first page shows.
Rect slotRect(int slot) {
    // Integer division finds page and row. Slot 3 lies at 313, 212 and slot 6 at 617, 212. As the
    // area is 572 wide, the second page starts outside it.
    return {36 + slot % 2 * 277 + slot / kSlotsPerPage * MAXOFFSET, 2 + slot / 2 % 2 * 210, 223, 201};
}

// Passes the answer through, so it can wrap a button within a condition and sounds only when that
// was touched.
bool clicked(bool tapped) {
    if (tapped) Common::PlaySFX("click");
    return tapped;
}

std::string captionOf(const hub::Activity& activity) {
    return activity.caption.empty() ? "" : Locale::Get(activity.caption);
}

bool activityButton(Rect rect, const hub::Offer& offer, const TexturePtr& picture, std::string_view caption,
                    bool beckons) {
    return ui::pictureButton(
        rect, picture, caption,
        {.tone = ui::Tone::Sun, .enabled = offer.active, .beckons = beckons, .name = offer.activity.name});
}

void drawClock(const std::string& time) {
    constexpr Rect kClock{246, 24, 160, 62};
    gui::fill(kClock, kWhite, 31);
    gui::fill(kClock.inset(4), ui::kInk, 27);
    ui::icon({kClock.x + 14, kClock.y + 13, 36, 36}, ui::Icon::Clock, kWhite);
    ui::heading({kClock.x + 52, kClock.y, 96, kClock.height}, time, 38, Color::hex(0x7DFF9B));
}

} // namespace

void activityboard::onGui() {
    drawBackdrop();
    // While a question is open the board is still drawn but takes no touches. The question itself
    // needs the gui enabled again further down.
    gui::setEnabled(!askLogout && !confirmLeave);
    drawTopBar();
    mStrip.draw(mPlace);
    DrawBucketLessonChanger();
    drawButtons();
    drawPageArrows();
    drawModePanel();
    if (mIsCheatMode) drawTesterButtons();
    // The buttons above only note where to go. The name is cleared as it is taken, so it opens
    // once, and the rest of this drawing is skipped.
    if (!mLevelToGo.empty()) return open(std::exchange(mLevelToGo, ""));

    if (mPlace.mLessonLearned) ui::banner({240, 96, 160, 44}, Locale::Get("Completed"), ui::Tone::Go);
    const gui::Scope scope;
    gui::setEnabled(true);
    gui::setDepth(kQuestionDepth);
    if (askLogout) loggingout ? DrawLoggingout() : DrawLogoutQuestion();
    if (confirmLeave) DrawConfirm();
}

void activityboard::drawBackdrop() {
    static const AB::Picture kTiles[] = {AB::Picture("rewardbg_tile"), AB::Picture("boardbg_tile")};
    static const AB::Picture kHeaders[] = {AB::Picture("gfx/rewardboard_bg"), AB::Picture("gfx/activityboard_bg")};
    const bool isLesson = boardType == kActivities, hasSign = boardType != kStorySelection;
    // The flags serve as indices: false picks the reward pictures, true those of the lesson board.
    // Story selection uses the reward tile but has no header and no sign.
    const TexturePtr tile = kTiles[isLesson].get();
    const TexturePtr header = hasSign ? kHeaders[isLesson].get() : nullptr;
    const std::string title = !hasSign ? "" : Locale::Get(boardType == kRewards ? "Rewards" : hub::stepTitle(mPlace));
    const ui::Icon icon = boardType == kRewards ? ui::Icon::Gift : hub::stepIcon(mPlace);
    // Some fifty pictures, which change only with these and with the content that the sign's pictures come from.
    Backdrop& shown = mBackdropShown;
    const bool same = tile == shown.tile && header == shown.header && hasSign == shown.hasSign &&
                      title == shown.title && icon == shown.icon && assets::generation() == shown.content;
    if (mBackdrop.replays(same)) return;
    {
        const gui::Scope scope;
        gui::setDepth(kBackdropDepth);
        Common::TileTexture(tile, {0, 0, 120, 120}, kScreen);
        gui::picture(kHeader, header);
    }
    if (hasSign) {
        ui::panel(kPanel);
        const Rect room = ui::card(kSign);
        ui::icon(Rect::around({room.center().x, room.y + 28}, {52, 52}), icon, ui::kPurple);
        ui::text({room.x, room.y + 54, room.width, room.height - 54}, title, 32);
    }
    shown = {tile, header, hasSign, title, icon, assets::generation()};
    mBackdrop.keep();
}

void activityboard::drawTopBar() {
    // Its buttons change only with these, and with the content that their pictures come from.
    const TopBar now{.board = boardType,
                     .hasRewards = rewardTime > 0 || mayStep(),
                     .asks = askLogout || confirmLeave,
                     .cheats = mIsCheatMode,
                     .hasOptions = LocaleSettings::optionsEnabled,
                     .paused = Common::IsPaused(),
                     .clock = rewardTime > 0 ? clockText(rewardTime) : "",
                     .lessons = mIsCheatMode ? Locale::Get("Lessons") : "",
                     .content = assets::generation()};
    if (mTopBarDrawn.replays(now == mTopBarShown)) return;
    drawTopBarAnew();
    // This is the state from before the buttons were asked. If a touch has just changed it, the
    // next comparison fails and the bar is drawn again.
    mTopBarShown = now;
    mTopBarDrawn.keep();
}

void activityboard::drawTopBarAnew() {
    drawBoardSwitch();
    if (rewardTime > 0) drawClock(clockText(rewardTime));
    // While a question is open only the board switch and the clock remain.
    if (askLogout || confirmLeave) return;

    if (mIsCheatMode && ui::textButton({110, 19, 128, 72}, Locale::Get("Lessons"), {.tone = ui::Tone::Purple}))
        mLevelToGo = "LessonSelect";
    if (LocaleSettings::optionsEnabled && clicked(ui::iconButton({422, 23, 64, 64}, ui::Icon::Options)))
        Options::Toggle(true);
    // During a pause the first condition already returns, so the exit button is not even drawn.
    if (Common::IsPaused() || !clicked(ui::iconButton({500, 23, 64, 64}, ui::Icon::Exit, {.name = "logout"}))) return;
    // An open story selection is ended first, so the question appears over the reward board.
    if (StorySelectionFlags::storySelect) {
        BoardHooks::stopStorySelection();
        boardType = kRewards;
    }
    askLogout = true;
    // The reward time stands still while the learner decides; the answer in DrawLogoutQuestion()
    // sets it going again.
    countRewardTime = false;
}

void activityboard::drawBoardSwitch() {
    if (boardType == kActivities) {
        const bool hasRewards = rewardTime > 0 || mayStep();
        const ui::Look look{.tone = ui::Tone::Pink, .name = "rewards"};
        if (hasRewards && clicked(ui::iconButton(kBoardSwitch, ui::Icon::Gift, look))) SwitchToBoard(kRewards);
    } else if (clicked(ui::iconButton(kBoardSwitch, ui::Icon::Back))) {
        BoardHooks::stopStorySelection();
        // Leaving costs the remaining time, so it is confirmed first; with none left there is
        // nothing to ask.
        if (rewardTime <= 0) return leaveRewardBoard();
        confirmLeave = true;
    }
}

void activityboard::leaveRewardBoard() {
    SwitchToBoard(kActivities);
    rewardTime = 0;
    // The stored time must go too, since startRewardClock() reads it back whenever the time here
    // is 0.
    PuxMain::SetRewardTime(0);
}

void activityboard::drawButtons() {
    // Counted afresh at each call and read by drawPageArrows(), which therefore comes later in
    // onGui(). The early returns below leave it at 0, so no arrows appear.
    UsedButtonRectNum = 0;
    if (isPandPBucket && mPandPDebugWindow) return mPandPDebugWindow->draw();

    const bool busy = askLogout || confirmLeave || StorySelectionFlags::storySelect || Common::IsPaused();
    std::vector<hub::Offer>& offers = mOffers;
    hub::offersAt(mPlace, busy, offers);
    // A lone offer gets one large beckoning button outside the pages, whatever its slot.
    if (offers.size() == 1) {
        const hub::Offer& offer = offers.front();
        if (activityButton(kLoneButton, offer, Locale::gfxPicture(offer.activity.picture), captionOf(offer.activity),
                           true))
            choose(offer.activity);
        return;
    }
    // A picture or a caption found for an offer stays the same while the language and the content do, and the buttons
    // change only with these and where the pages stand.
    auto& shown = mButtonsShown;
    const bool sameOffers =
        offers == shown.offers && LocaleSettings::LANGUAGE == shown.language && assets::generation() == shown.content;
    // Done before the kept drawing is replayed, as the arrows need the count either way. It is the
    // highest slot plus one, not the number of offers: slots 0, 1 and 4 give 5, which calls for a
    // second page.
    for (const hub::Offer& offer : offers)
        if (offer.needsItsPage) UsedButtonRectNum = std::max(UsedButtonRectNum, offer.slot + 1);
    gui::beginGroup(buttonArea);
    if (!mButtonsDrawn.replays(sameOffers && pageOffset == shown.offset)) {
        if (!sameOffers) {
            shown.offers.assign(offers.begin(), offers.end());
            // Clearing these marks makes the old pictures and captions invalid; each is replaced
            // before its button is next drawn.
            shown.looked.assign(offers.size(), 0);
            shown.pictures.resize(offers.size());
            shown.captions.resize(offers.size());
            shown.language = LocaleSettings::LANGUAGE;
            shown.content = assets::generation();
        }
        shown.offset = pageOffset;
        for (size_t i = 0; i < offers.size(); ++i) {
            const hub::Offer& offer = offers[i];
            // Scrolling moves the buttons against the offset: at 581 slot 4 arrives at x = 36,
            // where slot 0 stood.
            const Rect rect = slotRect(offer.slot).moved(-pageOffset, 0);
            if (!rect.overlaps({0, 0, buttonArea.width, buttonArea.height})) continue;
            // Looked up once it shows, as it was when it was looked up at every step.
            if (!std::exchange(shown.looked[i], char{1})) {
                shown.pictures[i] = Locale::gfxPicture(offer.activity.picture);
                shown.captions[i] = captionOf(offer.activity);
            }
            if (activityButton(rect, offer, shown.pictures[i], shown.captions[i], false)) choose(offer.activity);
        }
        mButtonsDrawn.keep();
    }
    gui::endGroup();
}

void activityboard::drawPageArrows() {
    if (UsedButtonRectNum <= kSlotsPerPage) return;
    // The arrow and the dots change only with the page, and with the content that the arrow's picture comes from.
    const std::pair shown(page, assets::generation());
    if (mArrowsDrawn.replays(shown == mArrowsShown)) return;
    // Holds the page from before the touch below. When the arrow turns the page, the next
    // comparison fails and the arrow is drawn on its other side.
    mArrowsShown = shown;
    const bool isFirst = page == 0;
    if (clicked(ui::iconButton(isFirst ? rightArrowRect : leftArrowRect, isFirst ? ui::Icon::Right : ui::Icon::Left)))
        page = 1 - page;
    for (const int dot : {0, 1})
        gui::fill(Rect::around({304 + 32 * dot, 772}, {18, 18}), ui::kWood.withAlpha(dot == page ? 1 : 0.3f), 9);
    mArrowsDrawn.keep();
}

void activityboard::UpdatePages() {
    if (boardType == kRewards && UsedButtonRectNum > kSlotsPerPage && input::released() && input::touch()) {
        // Measured from where the touch began. A move of more than 250 to the left shows the
        // second page, to the right the first; shorter ones leave the page alone.
        const float swipe = input::touch()->position.x - input::touch()->start.x;
        if (std::abs(swipe) > kSwipeLength) page = swipe < 0 ? 1 : 0;
    }
    const float goal = page * MAXOFFSET;
    // Each step covers a share of the remaining way, a twelfth at 60 steps a second, so the scroll
    // slows towards its goal. The jump at the end makes the offset exact and constant, without
    // which drawButtons() would keep drawing anew.
    pageOffset = std::abs(goal - pageOffset) <= 0.01f ? goal : lerp(pageOffset, goal, kScrollRate * Time::delta());
}

void activityboard::DrawLogoutQuestion() {
    const YesNo answer = askYesNo("Are you sure you want to log out?", "sfx/coach/logout_message");
    if (!clicked(answer != YesNo::Undecided)) return;
    countRewardTime = true;
    // After a yes both flags are true, so onGui() goes on to the logging-out notice; after a no
    // both are false and the board is free again.
    askLogout = loggingout = answer == YesNo::Yes;
    Coach::The->Say(loggingout ? "bee_yes" : "bee_no");
    if (!loggingout) return;
    // Real time is used for the limit, the same clock that DrawLoggingout() compares with.
    loggingoutTimeLimit = Time::real() + kLogoutPatience;
    Duvazuz::SaveAssetNow();
    Duvazuz::SendNormalLogOut(false);
}

void activityboard::DrawLoggingout() {
    // The second argument turns true once the 30 seconds are over. A touch on the notice then
    // clears all three flags and logs out by the error path.
    if (!clicked(showNotice("Logging out", Time::real() > loggingoutTimeLimit))) return;
    askLogout = loggingout = Duvazuz::logoutReqListWait = false;
    Duvazuz::SendLogOutWithError("");
}

void activityboard::DrawConfirm() {
    const YesNo answer =
        askYesNo("Are you sure you want to leave the reward board?\nYour reward time will be over.", "sfx/rb_to_ab_q");
    if (!clicked(answer != YesNo::Undecided)) return;
    confirmLeave = false;
    if (answer == YesNo::No) return SwitchToBoard(kRewards);

    SoundManager::StopAll();
    // The time may have run out while the question stood open; UpdateRewardTime() would then
    // return at once and leave the board as it is.
    if (rewardTime <= 0) return leaveRewardBoard();
    // The time ends properly only on the reward board, and the question may have come from the carousel.
    boardType = kRewards;
    // One second more than is left brings the time to exactly 0 despite rounding: with 42.6 left,
    // 43.6 are taken off and the result is held at 0. The usual end of the reward time then
    // follows.
    UpdateRewardTime(static_cast<float>(rewardTime) + 1);
}

} // namespace blorvy
