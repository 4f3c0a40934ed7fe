/*
 * Keeps the state behind the score board, while the GUI pass in score_board_gui.cpp draws it and
 * moves its shows on. Calls from the game and the curriculum mostly change `mParts`, which holds
 * the text, picture, strip, gauge, won item and welding. `update` only runs the clock and has the
 * coach call out the time. A won item or a welding started here lasts until the GUI pass finds it
 * over and removes it, and a won item holds the clock until then. `onCreate` makes the board
 * reachable through `The`; `start` then fits the layout to the scene's settings.
 */
#include "coach/score_board.h"

#include "coach/board/parts.h"
#include "coach/coach.h"
#include "coach/hooks.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "flow/flags.h"
#include "flow/lifetime.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/common.h"
#include "foundation/timers.h"

namespace blorvy {
namespace {

constexpr float kArrowSeconds = 11;

const ResetAtEndOf kReset{Lifetime::Scene, [] {
                              ScoreBoard::onlyWelding = ScoreBoard::BubInCenter = false;
                              ScoreBoard::sendCameraWeldingEnd = false;
                              ScoreBoard::textIndex = 0;
                          }};

bool hasFourTargets() {
    return Curriculum::The && Curriculum::The->IsWordWedgeMode();
}

void callOutTime(int secondsLeft) {
    Coach* coach = Coach::The.get();
    if (!coach) return;
    // These two reminders are dropped, not put off, when the coach is busy: said late, the number
    // would be wrong.
    if ((secondsLeft == 10 || secondsLeft == 5) && !coach->IsTalking() && !coach->IsMidSentence())
        coach->SayAtSentenceEnd("times_up_" + std::to_string(secondsLeft));
    // In word building a `textIndex` above 0 means that part of the word is already revealed,
    // which selects the bonus remark.
    const bool wordBegun = board::currentMode() == "wordbuilding" && ScoreBoard::textIndex != 0;
    // Said between sentences, never inside one.
    if (secondsLeft == 0) coach->SayAtSentenceEnd(wordBegun ? "times_up_bonus" : "times_up", !wordBegun);
}

} // namespace

ScoreBoard::ScoreBoard() : mParts(std::make_unique<board::Parts>()) {}
ScoreBoard::~ScoreBoard() = default;

void ScoreBoard::onCreate() {
    The = this;
    guiDepth = 2;
    textIndex = 0;
}

void ScoreBoard::start() {
    // Each game asks anew for its phoneme pictures, and a missing one is reported again.
    Common::ClearPhonemeTextures();
    board::Layout& layout = mParts->layout;
    layout.wordWedgeMode = hasFourTargets();
    layout.scale = ScoreBoardScale;
    // The board's height follows its picture.
    if (const auto picture = AB::Load<Texture>("scoreboard/board"); picture && picture->size().x > 0)
        layout.aspect = picture->size().y / picture->size().x;
}

void ScoreBoard::onDestroy() {
    // A newer board may have taken over `The` in its `onCreate`; its registration must survive the
    // end of this one.
    if (The == this) The = nullptr;
}

void ScoreBoard::update() {
    if (!mayTick()) return;
    const float before = CountdownTimer;
    CountdownTimer = std::max(CountdownTimer - Time::delta(), 0.f);
    // "Time is up!" waits for the clock's zero, as the games do, or a child would answer on and be asked again.
    const int wholeBefore = static_cast<int>(before), wholeNow = static_cast<int>(CountdownTimer);
    // Falling from 11.01 to 10.99 changes the whole second from 11 to 10, so "10" is called just
    // below 11. The change to 0 comes at 0.99, too early for the end, and is left to the check
    // below.
    if (wholeNow != wholeBefore && wholeNow != 0) callOutTime(wholeNow);
    // A clock that was reset runs down on, but a game that is over or begun anew has no time to be up.
    if (before > 0 && CountdownTimer <= 0 && CountdownInProgress) callOutTime(0);
}

bool ScoreBoard::mayTick() const {
    const bool warmUp = QuestManagerFlags::WarmupMode || PoolFlags::isWarmupMode || MotionManagerFlags::isWarmupMode;
    const bool waiting = Common::IsPaused() || Common::IsInGamePlayButton() || IAFlags::IsWorking() || IsWonALetter();
    // 0, the initial value, lets the clock run; only a negative control stops it.
    return CountDownControl >= 0 && !PoolFlags::IsVocabExam && !warmUp && !waiting;
}

void ScoreBoard::Countdown() {
    Countdown(MaxCountdownTimer);
    CancelFlashCountDown();
}

// Unlike the version without an argument, this leaves a running flash alone.
void ScoreBoard::Countdown(float timer) {
    CountdownTimer = timer;
    CountdownInProgress = true;
}

void ScoreBoard::ResetCountdown() {
    enabledCloud = true;
    CountdownInProgress = false;
    // The game is over or begins anew: its "Time is up!", if it still waits for a sentence to end, goes unsaid.
    if (Coach* coach = Coach::The.get()) coach->DropRemark();
}

void ScoreBoard::SetTickingEnabled(bool enabled) {
    if (The) The->CountDownControl = enabled ? 1 : -1;
}

void ScoreBoard::FlashCountDown(float timer) {
    mParts->clock.flashTimer = timer;
}

void ScoreBoard::CancelFlashCountDown() {
    mParts->clock.flashTimer = -1;
}

void ScoreBoard::ShowClockStart() {
    mParts->clock.arrowTime = kArrowSeconds;
}

void ScoreBoard::ShowClockStop() {
    mParts->clock.arrowTime = 0;
}

void ScoreBoard::SetText(Text text, float fadeIn, float sustain, float fadeOut) {
    SetText(text, board::currentMode(), fadeIn, sustain, fadeOut);
}

void ScoreBoard::SetText(Text text, Text mode, float fadeIn, float sustain, float fadeOut) {
    enabledCloud = enabledRepeat = true;
    FadeText();
    // `FadeText` may already have removed the text. One that is still visible moves to
    // `fadingTexts`, where it finishes its fade while the new text appears.
    if (mParts->text) mParts->fadingTexts.push_back(std::move(*mParts->text));
    mParts->text.emplace(text, mode, Fade(fadeIn, sustain, fadeOut), mParts->layout);
    mParts->textIsWelding = false;
    // The index is set after the new text is in place, since it reveals letters on that text.
    // Other modes pass the full length, so "ship" gets 4 and word building 0.
    SetTextIndex(mode == "wordbuilding" || mode == "rhyme" ? 0 : static_cast<int>(text.size()));
}

void ScoreBoard::SetTextIndex(int index) {
    textIndex = index;
    Unhide();
    if (mParts->text) mParts->text->reveal(index);
}

void ScoreBoard::FadeText() {
    auto& text = mParts->text;
    if (!text) return;
    text->fadeOut();
    // `textIsWelding` may only be true while `welding` holds a value, as this dereference relies
    // on it. A text that is away in the bubble is removed at once, since there is nothing on the
    // board to fade.
    if (text->isGone() || (mParts->textIsWelding && mParts->welding->hasLeftBoard())) text.reset();
}

void ScoreBoard::SetImage(Text name, float fadeIn, float sustain, float fadeOut) {
    Unhide();
    // The word's text on the board stands alone where its picture shows another meaning than the story's.
    const bool shown = !name.empty() && (!Curriculum::The || Curriculum::The->ShowsWordPicture(name));
    const TexturePtr texture = shown ? AB::Find<Texture>("gfx/pictures/" + name + ".picture") : nullptr;
    Fade fade(fadeIn, sustain, fadeOut);
    // The same picture again does not blink.
    if (mParts->picture && mParts->picture->texture == texture && mParts->picture->fade.Alpha == 1) fade.FadeIn = 0;
    mParts->picture.reset();
    if (texture) mParts->picture = {texture, fade};
}

Rect ScoreBoard::GetTextRect() const {
    if (mParts->text) return mParts->text->rect(mParts->layout);
    // Without a text, this is the area that the current mode sets aside for one.
    return board::isLetterMode(board::currentMode()) ? mParts->layout.fullText() : mParts->layout.smallText();
}

Rect ScoreBoard::ScoreBoardRect() const {
    return mParts->layout.board();
}

Rect ScoreBoard::CalcScoreBoardRect(Rect fractions) const {
    return mParts->layout.area(fractions);
}

Rect ScoreBoard::ScoreBoardRectToScreenRect(Rect rect) {
    return {rect.x / kScreenWidth, rect.y / kScreenHeight, rect.width / kScreenWidth, rect.height / kScreenHeight};
}

void ScoreBoard::Unhide() {
    mParts->layout.Unhide();
}

void ScoreBoard::SetProgress(Text item, Text mode) {
    Unhide();
    mParts->strip.SetProgress(item, mode);
}

void ScoreBoard::ClearProgress() {
    // A scene may choose its targets only after the board has started.
    if (hasFourTargets()) mParts->layout.wordWedgeMode = true;
    Unhide();
    mParts->strip.ClearProgress();
}

void ScoreBoard::SetAssessmentScore(float right, float wrong, float maxGoals) {
    // Without goals there is no share to work out, and the gauge keeps its last values. With 6
    // right and 2 wrong of 20, `answered` is 0.4 and `right` is 0.3.
    if (maxGoals <= 0) return;
    mParts->gauge.answered = (right + wrong) / maxGoals;
    mParts->gauge.right = right / maxGoals;
}

void ScoreBoard::ResetAssessmentProgress() {
    mParts->gauge.answered = mParts->gauge.right = 0;
}

void ScoreBoard::StartAssessmentProgressDemo() {
    mParts->gauge.startDemo();
}

void ScoreBoard::EndAssessmentProgressDemo() {
    mParts->gauge.endDemo();
}

void ScoreBoard::SetScore(int score) {
    // Setting the score to 0 does not bring a hidden board back.
    if (score != 0) Unhide();
    Score = std::to_string(score);
}

void ScoreBoard::StartWonALetter(Text item) {
    // The item's place on the strip is taken now, as the start of its flight. A won item that is
    // still showing is replaced.
    mParts->wonItem.emplace(item, mParts->strip.placeOf(item, mParts->layout));
}

bool ScoreBoard::IsWonALetter() const {
    return mParts->wonItem.has_value();
}

void ScoreBoard::StartWelding() {
    if (!mParts->text || IsWelding()) return;
    mParts->welding.emplace(*mParts->text, true, false);
    mParts->textIsWelding = true;
    // Sent last, so listeners already find `IsWelding` true; a refused call sends nothing.
    Messaging::Broadcast("OnWeldingStart");
}

void ScoreBoard::StartScaffoldingWelding(bool, bool enableSkip) {
    // Sent before the checks, so listeners hear it even when the call is then refused. A welding
    // that is already running is also a reason to refuse.
    Messaging::Broadcast("OnWeldingStart");
    if (IAFlags::IsWorking() || IsWelding()) return Common::LogWarning("StartScaffoldingWelding: IA.IsWorking == true");
    if (!mParts->text) return Common::Log("StartScaffoldingWelding: ScoreboardText is empty");
    // The count starts afresh for each paced welding, so a caller that wants to raise it must do
    // so after this call.
    if (onlyWelding) canGoFurtherCount = 0;
    mParts->welding.emplace(*mParts->text, false, enableSkip);
}

bool ScoreBoard::IsWelding() const {
    return mParts->welding.has_value();
}

void ScoreBoard::SkipWelding() {
    Common::Log("SkipWelding()");
    mParts->welding.reset();
    // Cleared together with the welding, because `FadeText` would otherwise reach into an empty
    // `welding`.
    mParts->textIsWelding = false;
    mParts->text.reset();
    mParts->fadingTexts.clear();
}

void ScoreBoard::GoFurther() {
    // The flag goes to the running welding only, while the count grows even without one; the GUI
    // pass hands the count to the welding at every step.
    if (mParts->welding) mParts->welding->canGoFurther = true;
    ++canGoFurtherCount;
}

void ScoreBoard::OnTeachingEnd() {
    Messaging::Broadcast("OnWeldingEnd");
}

void ScoreBoard::ShowPaintAndPump(Text mode, Text target, int ppmode) {
    if (IAFlags::IsWorking() || !Curriculum::The) return;
    // In word building the overlay is only for a word without progress so far; letter modes and
    // rhyme have no such condition.
    const bool newWord = mode == "wordbuilding" && Curriculum::The->GetProgressCount(CloudWord) <= 0;
    if (!board::isLetterMode(mode) && !newWord && mode != "rhyme") return;
    // Rhyme passes on just the first character, "c" for "cat". The game is asked to repeat its
    // prompt only if the overlay really started.
    if (CoachHooks::startPaintAndPump(mode == "rhyme" ? target.substr(0, 1) : target, Curriculum::The->Mode, ppmode))
        needRepeat = true;
}

} // namespace blorvy
