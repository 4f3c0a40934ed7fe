#include "rewards/book/reward_book.h"

#include "coach/reward_clock.h"
#include "engine/clock.h"
#include "flow/flags.h"
#include "foundation/common.h"
#include "foundation/ui.h"

namespace blorvy {
namespace {

constexpr Rect pageReadButtonRect{245, 860, 130, 90}, turnPageRect{510, 860, 115, 90}, kRepeatRect{405, 860, 90, 90};
constexpr int kFlashes = 10;

} // namespace

void RRBook::onGui() {
    if (turnpageVisible && mState >= State_ReadTitle && mState <= State_Pageing) {
        drawTurnButton();
        drawPageReadButton();
    }
    if (!question.empty() && ui::iconButton(kRepeatRect, ui::Icon::Speaker, {.name = "repeat"})) {
        Common::PlaySFX("click");
        RepeatQuestion(mBook.mSfxPlayer);
    }
    if (mState == State_WaitforStart && RewardRoomFlags::playMovieEnabled) drawInvitation();
    drawRewardTime();
}

void RRBook::drawTurnButton() {
    const bool mayTurn = mState == State_Play && turnPageEnabled && !Common::IsPaused();
    if (!ui::iconButton(turnPageRect, ui::Icon::Next, {.enabled = mayTurn, .beckons = mayTurn, .name = "turn page"}))
        return;
    Common::PlaySFX("click");
    TurnThePage();
}

void RRBook::advanceFlash() {
    checkFlashTime += Time::delta();
    if (checkFlashTime <= 0.5f || flashCount >= kFlashes) return;
    checkFlashTime = -0.5f;
    ++flashCount;
}

void RRBook::drawPageReadButton() {
    if (sayRead != Prompt::Given) return;
    const ui::Tone tone = checkFlashTime > 0 ? ui::Tone::Go : ui::Tone::Sun;
    if (!ui::iconButton(pageReadButtonRect, ui::Icon::Yes, {.tone = tone, .name = "page read"})) return;
    sayRead = Prompt::Answered;
    mBook.mSfxPlayer.StopAll();
    Common::PlaySFX("click");
}

/// A hand under the closed book, for a child who cannot be told by a caption.
void RRBook::drawInvitation() const {
    const Vec2 foot = Camera::main()->worldToScreen(node().position() - kUp);
    const Rect hand = Rect::around(foot + Vec2(56, 22 + 8 * std::sin(5 * Time::now())), {84, 84});
    ui::icon(hand.moved(2, 4), ui::Icon::Hand, ui::kInk.withAlpha(0.6f));
    ui::icon(hand, ui::Icon::Hand, kWhite);
}

} // namespace blorvy
