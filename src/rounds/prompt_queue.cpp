// The round engine's prompt queue: clips for the coach, and the commands between them.

#include "coach/coach.h"
#include "coach/score_board.h"
#include "coach/voice_paths.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "letters/overlay/overlay.h"
#include "profile/pux_main.h"
#include "rounds/quest_manager.h"

namespace blorvy {
namespace {

/// In front of a word's clip: say it in English even where words are translated.
constexpr std::string_view kInEnglish = "eeengl";

void say(Coach& coach, const std::string& entry, bool translateWords) {
    const std::string name = text::replace(text::lower(entry), "mwords", "cwords");
    if (text::contains(name, "cwords_"))
        coach.Say(text::replace(name, kInEnglish, ""), std::string("sfx/coach/coachwords/"),
                  translateWords && !text::contains(name, kInEnglish));
    else if (!name.starts_with("m_"))
        coach.Say(name);
    else if (text::contains(name, " 1"))
        coach.Say("lettersounds/" + text::replace(name, " 1", ""));
    else
        coach.Say("letternames/" + name);
}

/// A clip of the coach, rather than a command or a pause.
bool isSpoken(const std::string& entry) {
    return !entry.empty() && !text::contains(entry, "@") && !text::lower(entry).starts_with("pause");
}

/// Past the entries that finish the sentence under way.
auto endOfSentence(std::deque<std::string>& queue) {
    if (!Coach::The || !Coach::The->IsMidSentence()) return queue.begin();
    return queue.begin() + static_cast<std::ptrdiff_t>(voice::finishingEntries(queue, isSpoken));
}

/// The reference is "folder^item^...^scafflvl=N". The first showing may be skipped.
bool showInteractive(const std::string& reference) {
    const auto fields = text::split(reference, '^');
    if (fields.size() < 3 || !IA::The) return false;
    IA::The->StartWithLetters(fields[1], Curriculum::The->Mode, IA::kPaintOnly, fields.back() == "scafflvl=3");
    return IA::mWorking;
}

} // namespace

bool QuestManager::isBusy() {
    return Coach::isBusy() || IsToDo();
}

void QuestManager::voiceSayList(const PromptList& list) {
    tODoList.insert(tODoList.end(), list.begin(), list.end());
}

void QuestManager::voiceStop() {
    // A sentence under way is finished, and only the rest is dropped: never "Find the letter" without its letter.
    if (Coach::The && Coach::The->IsMidSentence()) return void(tODoList.erase(endOfSentence(tODoList), tODoList.end()));
    if (Coach::The) Coach::The->Stop();
    tODoList.clear();
}

void QuestManager::dropQuestion() {
    // No question starts once the time is up: one queued behind the last answer's praise goes whole, and of one
    // under way only what finishes its sentence is said, never "Find the letter" without its letter.
    const auto question = std::ranges::find(tODoList, std::string("@flag:") + FLAG_QuestionBegins);
    if (question != tODoList.end()) return void(tODoList.erase(question, tODoList.end()));
    if (mAsking) tODoList.erase(endOfSentence(tODoList), tODoList.end());
}

void QuestManager::gotoFlag(Text flag, bool finishingSentence) {
    const auto kept = finishingSentence ? endOfSentence(tODoList) : tODoList.begin();
    const auto marker = std::find_if(
        kept, tODoList.end(), [&](Text entry) { return entry == "@flag:" + flag || entry == "@flag:" + flag + "#"; });
    if (marker != tODoList.end()) tODoList.erase(kept, marker);
}

int QuestManager::getFlagNum(Text flag) {
    return static_cast<int>(std::ranges::count(tODoList, "@flag:" + flag));
}

void QuestManager::playNextEntry() {
    if (tODoList.empty() || Coach::isBusy() || mManagerEventPlay) return;
    const std::string entry = std::move(tODoList.front());
    tODoList.pop_front();
    if (text::contains(entry, "@"))
        wormEventHandler(text::replace(entry, "@", ""));
    else if (!entry.empty() && Coach::The) {
        say(*Coach::The, entry, isMode(Curriculum::eL2Vocabulary));
        // The coach hears the rest of the sentence only after this clip: "is" after "The first sound in" and a word.
        const auto next = std::ranges::find_if(tODoList, isSpoken);
        if (next != tODoList.end() && voice::continuesSentence(*next)) Coach::The->GoesOn();
    }
}

void QuestManager::wormEventHandler(Text command) {
    Common::Log("wormEventHandler " + command);
    const auto pieces = text::split(command, ':');
    mManagerEventPlay = pieces.size() >= 2 && runCommand(pieces[0], text::replace(pieces[1], "#", ""));
}

bool QuestManager::runCommand(Text task, Text data) {
    static constexpr std::string_view kBubbles[] = {"bubble", "bubblep", "bubbleshort", "bubble_checkprogress"};
    if (listHolds(kBubbles, task)) return showBubble(data);
    if (task == "swf") return showInteractive(data);
    if (task == "rocket" && ScoreBoard::The) {
        ScoreBoard::The->StartWonALetter(Target);
        return true;
    }
    if (task == "flag")
        reachFlag(data);
    else if (task == "pause")
        throwEvt(data == "1" ? "pauseon" : "pauseoff");
    else if (task == "coins")
        PuxMain::AddCoin(text::toInt(data).value_or(0));
    else if (Puzzle && ActiveTargetPhoneme && !mClosed)
        runScoringCommand(task, data);
    return false;
}

void QuestManager::runScoringCommand(Text task, Text data) {
    if (task == "warmupmode") {
        startScaffoldingWarmup();
    } else if (task == "NextPhoneme" || (task == "autoinsert" && text::toInt(data) == Puzzle->currentTargetIdx)) {
        // Scoring empties the queue, and with it the end of the hint's pause.
        if (listHolds(tODoList, "@pause:0")) throwEvt("pauseoff");
        throwEvt(SCAFFOLDING_NEXT_PHONEME);
        betGameTarget(buildGameTarget(ActiveTargetPhoneme), false, true);
    } else if (task == "reset") {
        PhonemeListIndex = static_cast<int>(PhonemeList.size());
        if (testGameEnd()) return;
        selectNewRightTarget(true);
        throwEvt(CLEAR_TARGETS);
        sayGameTarget(true);
    }
}

void QuestManager::reachFlag(Text flag) {
    if (flag == FLAG_QuestionBegins) mAsking = true;
    if (flag == FLAG_GameIntroductionEnded || flag == FLAG_StopWarmup) WarmupMode = false;
    if (flag == FLAG_GameIntroductionEnded) NextBtnClick();
    if (flag == FLAG_GameEndSpeakOver) throwEvt(flag);
    if (flag == FLAG_startPresentNewTarget) throwEvt(START_PRESENT_NEW_TARGET);
    if (flag == FLAG_newTargetPresented) throwEvt(NEW_TARGET_PRESENTED);
}

bool QuestManager::showBubble(Text item) {
    ScoreBoard* board = ScoreBoard::The.get();
    if (!board || !Puzzle) return false;
    throwEvt("bubblestart");
    board->needRepeat = true;
    if (Puzzle->asksForParts())
        board->SetImage(item, 1, -1, 1);
    else
        board->SetText(item, 1, 0, 1);
    board->StartScaffoldingWelding(true, GameFlowInst->scaffoldingLevel < 4);
    if (!board->IsWelding()) throwEvt("bubbleend");
    return board->IsWelding();
}

} // namespace blorvy
