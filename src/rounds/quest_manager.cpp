/*
 * Carries one round set from its building to its end: `prepareQuestManager` makes the puzzle and
 * the flow, `sayStart` queues the introduction and the first question, and `update` then plays the
 * queue and watches the clock. Endings go through `testGameEnd` to `closeGame`, which acts once
 * per prepared set. The state is static and would outlive the component if `onDestroy` did not
 * clear it. The remaining methods turn the active item into score board calls and send events to
 * the game.
 */
#include "rounds/quest_manager.h"

#include "coach/hooks.h"
#include "coach/hud.h"
#include "curriculum/qz_consts.h"
#include "foundation/basics.h"
#include "foundation/buttons.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"
#include "rounds/wording.h"

namespace blorvy {
namespace {

/// Up to this lesson the cloud explains one sound of a word, and after it the whole word.
constexpr int kLastSingleSoundLesson = 28;

bool isTimeOut() {
    return ScoreBoard::The && ScoreBoard::The->IsTimeout();
}

bool hasRounds(int mode) {
    return (mode >= Curriculum::eCapital && mode <= Curriculum::eWordRecognition) || rounds::isVocabularyMode(mode);
}

} // namespace

void connectRounds() {
    CoachHooks::questEvent.connect(QuestManager::wormEventHandler);
    CoachHooks::coachHelp.connect(QuestManager::CoachHelp);
}

// A pause holds back both the queue and the end test. Once the time is out the test is repeated at
// each update until `closeGame` clears `timOutEvent`, so an end put off by a half-built word still
// comes.
void QuestManager::update() {
    if (Common::IsPaused()) return;
    playNextEntry();
    if (timOutEvent && isTimeOut()) testGameEnd();
}

void QuestManager::onDestroy() {
    destroy();
    reset();
    GameFlowInst.reset();
    tODoList.clear();
    NextButtonHandler.clear();
    ActiveTargetIndex = RigthSolusionsInRow = 0;
    mManagerEventPlay = NextButtonEnable = mClosed = mAsking = false;
}

void QuestManager::prepareQuestManager(Text gameType, bool fristStart) {
    FiveInRow = WarmupMode = mClosed = false;
    AllInRow = timOutEvent = true;
    PhonemeList.clear();
    if (fristStart) {
        voiceStop();
        mManagerEventPlay = false;
        if (ScoreBoard* board = ScoreBoard::The.get()) {
            board->ResetCountdown();
            board->ClearProgress();
        }
        ScoreBoard::SetTickingEnabled(true);
        PauseMenu::Reset();
    }
    auto puzzle = PuzzleObject::getPuzzle(3);
    puzzle->lessonLevel = PuxMain::GetLesson();
    puzzle->gameType = gameType;
    GameFlowInst.emplace(gameType, puzzle->lessonLevel, puzzle->type);
    // Replaced last, because `restartQuestManager` passes a reference to the old puzzle's own
    // `gameType`; dropping that puzzle sooner could destroy the string while it is still needed.
    Puzzle = std::move(puzzle);
}

void QuestManager::restartQuestManager() {
    if (!Puzzle) return;
    reset();
    prepareQuestManager(Puzzle->gameType, false);
    sayStart();
}

void QuestManager::reset() {
    ActiveTargetPhoneme = nullptr;
    PhonemeList.clear();
    PhonemeListIndex = 0;
}

void QuestManager::destroy() {
    // With `timOutEvent` left on, `update` could still run the end test after the time is out, and
    // `testGameEnd` takes a null `Puzzle` for a finished one.
    WarmupMode = timOutEvent = false;
    Puzzle = nullptr;
}

// `prepareQuestManager` must come first, since `GameFlowInst` is used here unchecked. The
// introduction is queued before the end is tested, so when there is nothing to ask, `voiceStop`
// has to discard it before the closing lines go in.
void QuestManager::sayStart() {
    if (!Puzzle) return;
    WarmupMode = false;
    RigthSolusions = 0;
    GameFlowInst->setState(GameFlow::gsDifficulty);
    voiceSayList(GameFlowInst->getIntroduction(*Puzzle));
    voiceSay(std::string("@flag:") + FLAG_GameIntroductionEnded + "#");
    selectNewRightTarget(false);
    sayGameTarget(true);
    if (!testGameEnd(true)) return setupNextBtn("skipCoachIntro");
    voiceStop();
    testGameEnd();
}

bool QuestManager::testGameEnd(bool justTest) {
    const bool nothingToAsk = !Puzzle || Puzzle->target.empty();
    const bool allDone = nothingToAsk || std::ranges::all_of(Puzzle->target, &TargetObject::finished);
    // In a word of three parts, index 1 or 2 holds the timeout back; 0 (not begun) and 3
    // (finished) do not.
    const bool midWord = isMode(Curriculum::eWordBuilding) && PhonemeListIndex > 0 && !isTargetFinished();
    const bool timeOver = !nothingToAsk && isTimeOut() && !midWord;
    if ((allDone || timeOver) && !justTest) closeGame(timeOver);
    return allDone || timeOver;
}

void QuestManager::closeGame(bool timeOver) {
    // Without a flow the exchange is not reached and `mClosed` stays as it was. Otherwise the flag
    // is up before `ROUND_OVER` goes out, so a listener already finds `isClosed` true.
    if (!GameFlowInst || std::exchange(mClosed, true)) return;
    timOutEvent = false;
    // Or the coach would call out the last seconds of a game that is over.
    ScoreBoard::SetTickingEnabled(false);
    if (timeOver) dropQuestion();
    // Nor is the last question asked again by the repeat button.
    if (Coach* coach = Coach::The.get()) coach->ClearRecordingBuffer();
    throwEvt(ROUND_OVER);
    voiceSayList(GameFlowInst->getGameEnd(!timeOver));
    voiceSay(std::string("@flag:") + FLAG_GameEndSpeakOver);
}

void QuestManager::CoachHelp() {
    if (Puzzle && !mClosed && !isBusy() && !mManagerEventPlay) sayGameTarget(false);
}

void QuestManager::setupNextBtn(Text handler) {
    NextButtonHandler = handler.empty() ? "nextBtnClick" : handler;
    NextButtonEnable = true;
    throwEvt("setupNextBtn");
}

void QuestManager::NextBtnClick() {
    // Taken out before it is acted on, so a second click finds no handler and skips nothing more.
    const std::string handler = std::exchange(NextButtonHandler, "");
    if (handler == "skipCoachIntro") {
        // The sentence under way is finished, so that the skip never cuts it or joins half of it to the first round.
        gotoFlag(FLAG_GameIntroductionEnded, true);
    } else if (handler == "nextBtnClick" && GameFlowInst) {
        GameFlowInst->setState(GameFlow::gsGame);
        if (getFlagNum("warmuphalf") > 0)
            gotoFlag("warmuphalf");
        else if (getFlagNum(FLAG_StopWarmup + std::string("#")) > 0)
            gotoFlag(FLAG_StopWarmup);
        else
            voiceStop();
    }
    NextButtonEnable = false;
    throwEvt("setupNextBtn");
}

void QuestManager::setScoreBoardRoundBegin(Text target, bool firststart) {
    Target = plainWord(target);
    ScoreBoard* board = ScoreBoard::The.get();
    if (!board || !Puzzle) return;
    if (firststart) {
        board->CountDownControl = 0;
        board->Countdown();
    }
    board->CloudText = board->CloudWord = Target;
    if (Puzzle->asksForParts()) {
        const auto parts = DataSet::getWord(Target).Phonemes;
        // In lesson 28 with index 1, `CloudText` becomes the word's second part while `CloudWord`
        // stays whole; in lesson 29 both are the whole word.
        if (PuxMain::GetLesson() <= kLastSingleSoundLesson && PhonemeListIndex < std::ssize(parts))
            board->CloudText = parts[PhonemeListIndex];
        // Text and picture are set up with the first part only; doing it again would disturb what
        // `SetTextIndex` has shown of the word since.
        if (PhonemeListIndex != 0) return;
        board->SetText(Target, 1, -1, 1);
        board->SetImage(Target, 1, -1, 1);
        return;
    }
    board->SetText("", 1, -1, 1);
    if (Puzzle->offersLetters())
        board->CloudWord.clear();
    else
        board->SetImage(Target, 1, -1, 1);
}

// For a word asked in parts this must run before `PhonemeListIndex` moves on: finding the part at
// index 0 passes 1 to the board.
void QuestManager::setScoreBoardRoundEnd(Text target) {
    ScoreBoard* board = ScoreBoard::The.get();
    if (!board || !Puzzle) return;
    if (Puzzle->asksForParts())
        board->SetTextIndex(PhonemeListIndex + 1);
    else
        board->SetText(isMode(Curriculum::ePhoneme) ? rounds::grapheme(target) : target, 1, -1, 1);
    board->SetProgress(target, Curriculum::The->Mode);
}

void QuestManager::throwEvt(Text eventname) {
    sendToMainCamera("OnQuestManagerEvent", eventname);
}

std::string QuestManager::getType(int lesson, int mode) {
    if (lesson == 1) return QZ_Consts::UPPERCASE_LETTERS;
    if (lesson == 2) return QZ_Consts::LOWERCASE_LETTERS;
    if (mode == Curriculum::eSgcWordMatching) return QZ_Consts::WORD_MATCHING;
    return mode >= Curriculum::ePhoneme && mode <= Curriculum::eL2Exam ? QZ_Consts::getType(lesson, mode) : "";
}

std::string QuestManager::toType(int type) {
    return hasRounds(type) ? PuxMain::GetMode(type) : "";
}

bool QuestManager::newRoundAvilable() {
    return !PlayerData::UpdateCurriculum();
}

} // namespace blorvy
