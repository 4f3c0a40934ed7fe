// The score board's GUI pass: what it draws, the shows that it moves on, and its buttons.

#include "coach/board/parts.h"
#include "coach/coach.h"
#include "coach/coin_counter.h"
#include "coach/hooks.h"
#include "coach/score_board.h"
#include "curriculum/dataset.h"
#include "engine/gui.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/palette.h"
#include "foundation/timers.h"
#include "profile/pux_main.h"

#include <algorithm>

namespace blorvy {
namespace {

/// From this lesson on the cloud joins the whole word instead of teaching one sound.
constexpr int kFirstWholeWordLesson = 29;

void tellGame(const std::string& event) {
    sendToMainCamera("OnQuestManagerEvent", event);
}

void drawPicture(board::Parts& parts) {
    if (!parts.picture) return;
    Fade& fade = parts.picture->fade;
    fade.Update();
    gui::pictureFitted(parts.layout.picture(), parts.picture->texture, kWhite.withAlpha(fade.Alpha));
    if (fade.State == Fade::Phase::None) parts.picture.reset();
}

/// Dashes along the rectangle's edges, clear of its rounded corners.
void drawDashedRim(Rect rect, float radius, Color color) {
    constexpr float kDash = 10, kGap = 7, kThick = 3;
    const auto dashes = [&](Vec2 from, Vec2 to) {
        const float length = glm::distance(from, to);
        const int count = std::max(1, static_cast<int>((length + kGap) / (kDash + kGap)));
        const float step = count > 1 ? (length - kDash) / (count - 1) : 0;
        const Vec2 along = (to - from) / std::max(length, 1.f);
        const Vec2 start = count > 1 ? from : (from + to) / 2.f - along * (kDash / 2);
        for (int i = 0; i < count; ++i) {
            const Vec2 a = start + along * (i * step);
            gui::line(a, a + along * kDash, kThick, color);
        }
    };
    dashes({rect.x + radius, rect.y}, {rect.right() - radius, rect.y});
    dashes({rect.x + radius, rect.bottom()}, {rect.right() - radius, rect.bottom()});
    dashes({rect.x, rect.y + radius}, {rect.x, rect.bottom() - radius});
    dashes({rect.right(), rect.y + radius}, {rect.right(), rect.bottom() - radius});
}

/// In a letter game the panel waits for the letter to be found: a card of a letter's size with a dashed rim, and the
/// blank that a word game shows for each of its letters.
void drawLetterSlot(board::Parts& parts) {
    // A game that clears the board between rounds leaves an empty text on it.
    const auto showsLetters = [](const board::BoardText& text) { return !text.text.empty(); };
    if ((parts.text && showsLetters(*parts.text)) || std::ranges::any_of(parts.fadingTexts, showsLetters) ||
        parts.picture || parts.welding || parts.wonItem)
        return;
    if (!board::isLetterMode(board::currentMode())) return;
    const Rect panel = parts.layout.fullText();
    // Below the lesson's tab, which hangs over the top of the panel.
    const float height = 0.72f * panel.height;
    const Rect card = Rect::around(panel.center() + Vec2(0, 0.07f * panel.height), {0.8f * height, height});
    if (parts.slot.replays(card == parts.slotCard)) return;
    parts.slotCard = card;
    gui::fill(card, ui::kInk.withAlpha(0.07f), 12);
    drawDashedRim(card, 12, ui::kInk.withAlpha(0.6f));
    gui::fill(Rect::around({card.center().x, card.bottom() - 0.2f * height}, {0.8f * board::FontK, 5}), ui::kInk, 2.5f);
    parts.slot.keep();
}

void drawTexts(board::Parts& parts) {
    const auto show = [&](board::BoardText& text) {
        text.advanceFades();
        if (!ScoreBoard::onlyWelding) text.draw(parts.layout);
    };
    for (board::BoardText& text : parts.fadingTexts) show(text);
    std::erase_if(parts.fadingTexts, [](const board::BoardText& text) { return text.isGone(); });
    if (parts.text && !(parts.textIsWelding && parts.welding->hasLeftBoard())) show(*parts.text);
}

void runWonItem(board::Parts& parts) {
    if (!parts.wonItem) return;
    parts.wonItem->advance();
    parts.wonItem->draw();
    if (!parts.wonItem->isOver()) return;
    parts.wonItem.reset();
    QuestManagerFlags::mManagerEventPlay = false;
}

void runWelding(board::Parts& parts, int timesAllowed) {
    if (!parts.welding) return;
    parts.welding->advance(timesAllowed);
    parts.welding->draw(parts.layout);
    if (!parts.welding->isOver()) return;

    // Those who hear of the end may start the next welding at once.
    const bool wasCopy = !parts.welding->hasLeftBoard();
    parts.welding.reset();
    parts.textIsWelding = false;
    QuestManagerFlags::mManagerEventPlay = false;
    tellGame("bubbleend");
    Messaging::Broadcast("OnWeldingEnd");
    if (wasCopy && ScoreBoard::sendCameraWeldingEnd) sendToMainCamera("OnWeldingEndCamera");
}

} // namespace

void ScoreBoard::onGui() {
    const bool paused = Common::IsPaused();
    gui::setEnabled(!paused);
    mParts->layout.slide(AutoHide);
    if (!onlyWelding) drawBoard();
    if (paused) return;
    drawTexts(*mParts);
    runWonItem(*mParts);
    runWelding(*mParts, canGoFurtherCount);
}

void ScoreBoard::drawBoard() {
    const board::Layout& layout = mParts->layout;
    const bool isTest = PoolFlags::IsAssessment || PoolFlags::IsVocabExam;
    if (!Common::IsPaused()) drawCoins();
    drawRepeatButton();
    drawCloud();

    if (!mParts->boardPicture) mParts->boardPicture = AB::Load<Texture>("scoreboard/board");
    gui::picture(layout.board(), mParts->boardPicture);
    mParts->clock.drawArrow(layout);
    if (isTest) mParts->gauge.draw(layout);
    drawPicture(*mParts);
    if (!isTest) drawLetterSlot(*mParts);
    if (!PoolFlags::IsAssessment) mParts->strip.draw(layout);
    // Before its first countdown the clock shows the time that the game gives, not a time that has run out.
    const float shown = CountdownInProgress || CountdownTimer > 0 ? CountdownTimer : MaxCountdownTimer;
    if (!isTest) mParts->clock.draw(layout, shown, MaxCountdownTimer, board::pulse(ClockAnim, ClockAnimTime, 0.5f));
}

void ScoreBoard::drawCoins() {
    const Rect board = ScoreBoardRect();
    const float side = board.height * (mParts->layout.wordWedgeMode ? 0.8f : 1);
    const float pulse = board::pulse(MoneyAnim, MoneyAnimTime, 0.85f);
    if (!coinButton({board.x, board.bottom(), side, side}, PuxMain::mCoinNum, pulse)) return;
    PuxMain::RefreshCoin();
    if (Coach::The) Coach::The->SayCoinNumber(PuxMain::mCoinNum);
}

void ScoreBoard::drawRepeatButton() {
    if (!enabledRepeat || !InGameScoreBoard || (CloudText.empty() && CloudWord.empty())) return;
    constexpr Rect kButton{kScreenWidth - 90, kScreenHeight - 90, 80, 80};
    gui::picture(kButton, AB::Load<Texture>(gui::isPressed(kButton) ? "questionmark_h" : "questionmark_n"));
    if (!gui::button(kButton, "repeat") || !Coach::The || Coach::The->IsTalking()) return;
    tellGame("helpclick");
    Common::PlaySFX("click");
    if (Coach::The) Coach::The->Repeat();
    CoachHooks::coachHelp();
}

void ScoreBoard::drawCloud() {
    const bool busy = IAFlags::IsWorking() || IsWelding() || IsWonALetter() || Common::IsPaused();
    const bool isTest = PoolFlags::IsAssessment || board::currentMode() == "vocabularyexam";
    if (!enabledCloud || CloudText.empty() || busy || isTest) return;

    const Rect board = ScoreBoardRect();
    const float side = board.height / 1.5f;
    const Rect rect{kScreenWidth - side, board.bottom(), side, side};
    gui::picture(rect, AB::Load<Texture>("scoreboard/cloud"));
    if (!gui::button(rect, "cloud")) return;

    if (Coach::The) Coach::The->FadeOut();
    // The game is about to wait for the help to end, so it hears only of help that has begun.
    if (!startCloudHelp()) return;
    tellGame("cloudclick");
    if (Node* pool = scene::find("!PoolManager")) pool->send("CloudClicked");
}

bool ScoreBoard::startCloudHelp() {
    const std::string mode = board::currentMode();
    if (mode == "wordbuilding" && PuxMain::GetLesson() >= kFirstWholeWordLesson) CloudText = CloudWord;
    const bool isSound = board::isLetterMode(mode) || (mode == "wordbuilding" && DataSet::Phonemes.contains(CloudText));

    if (isSound && CoachHooks::canPumpLetter(mode, CloudText))
        ShowPaintAndPump(mode, CloudText, mode == "capital" || mode == "lowercase" ? 1 : 2);
    if (IAFlags::IsWorking()) return true;

    if (mode == "wordbuilding" || mode == "rhyme") {
        if (mode == "wordbuilding") SetImage(CloudWord, 1, -1, 1);
        if (!mParts->text) SetText(CloudWord, 1, -1, 1);
        weldForCloud();
    } else if (mode == "wordrecognition" || mode == "vocabulary") {
        SetText(CloudText, 1, 0, 1);
        weldForCloud();
    }
    return IsWelding();
}

void ScoreBoard::weldForCloud() {
    needRepeat = true;
    StartScaffoldingWelding(true);
}

} // namespace blorvy
