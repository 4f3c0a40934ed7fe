/*
 * Runs the pool game as a small state machine that follows the round engine's events. Events have
 * the pack present its answers and the set float them as boards; once the engine is no longer
 * busy, UpdateGame opens the choice. A tapped board comes back through the pux to LetterChoice,
 * which stores the verdict, sets the next state and passes the answer to the pack. The pux runs
 * its own queue of animation states beside this, and reads the verdict from goodChosen.
 * Interruptions park the game state in mNextGameState until they end.
 */
#include "games/pool/round_pool.h"

#include "avatar/avatar.h"
#include "coach/coach.h"
#include "coach/score_board.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum_holder.h"
#include "curriculum/qz_consts.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "rounds/quest_manager.h"

#include <utility>

namespace blorvy {
namespace {

constexpr float kReminderSeconds = 10;

bool isWordBuilding() {
    return QuestManager::Puzzle->type == Curriculum::eWordBuilding;
}

} // namespace

PoolPuxNew::PoolPuxNew(PoolNew& pool) : Diver(*pool.set), Manager(pool) {}

void PoolPuxNew::boardTapped(FloatingLetter& board) {
    PoolTargetObject = board;
    Manager->LetterChoice(board);
    // Replacing the queue keeps impatient tapping from piling up jumps: three taps in the middle
    // of a move leave one jump waiting, not three.
    if (!State.is("idle")) State.queueInstead("poolJumpInit");
}

void PoolPuxNew::startClimb() {
    const Node& start = mSet->landmark("startpoint");
    carrier().setPosition(start.position());
    carrier().setRotation(start.rotation());
    State.goTo("poolClimbup");
}

void PoolPuxNew::dive() {
    if (PoolTargetObject) splash(PoolTargetObject->node().position());
    mSet->cheer();
    mSet->SwimmingOut();
    State.goTo("poolSwimOut");
}

void PoolNew::build() {
    scene::spawn<CurriculumHolder>();
    PoolSet& set = PoolSet::build();
    Camera::main()->node().add<PoolNew>(set);
}

void PoolNew::onCreate() {
    enabled = !PoolFlags::IsAssessment && !PoolFlags::IsBucket;
    setUp("pool", QZ_Consts::POOL, "pool", &set->coachFigure());
    Pux = Avatar::GetPux("PuxBase").add<PoolPuxNew>(*this);
}

void PoolNew::onDestroy() {
    TeachingFlags::IsAutoStart = true;
    Subtitle::inGame = false;
}

const char* PoolNew::stateName(State state) {
    switch (state) {
    case State::RoundInit: return "ROUNDINIT";
    case State::Interactive: return "INTERACTIVE";
    case State::InteractiveWait: return "INTERACTIVEWAIT";
    case State::WaitForCloudEnd: return "WAITFORCLOUDEND";
    case State::WaitForAction: return "WAITFORACTION";
    }
    return "?";
}

void PoolNew::UpdateGame() {
    // The logged state starts out empty, which equals no state, so the first update logs too.
    if (std::exchange(mPrevGameState, mGameState) != mGameState) log::info("**** GameState {}", stateName(mGameState));
    ScoreBoard::The->enabledCloud = mGameState == State::Interactive;
    switch (mGameState) {
    case State::RoundInit:
    case State::InteractiveWait:
        if (!QuestManager::isBusy()) beginChoosing();
        return;
    case State::Interactive: return remind();
    case State::WaitForCloudEnd:
        if (!IAFlags::IsWorking()) mGameState = mNextGameState;
        return;
    case State::WaitForAction: return;
    }
}

void PoolNew::beginChoosing() {
    // After a wrong answer the pux finds its own way back, since swim() leads to the climb.
    // Sending it there from here as well would cut short whatever it is playing.
    if (mGameState != State::InteractiveWait) Pux->State.goTo("poolClimbupInit");
    set->Bouncing();
    mDelayTime = kReminderSeconds;
    mGameState = State::Interactive;
}

void PoolNew::remind() {
    // Being busy refills the wait, so the ten seconds count from the moment the engine falls
    // silent, not from the start of the choice.
    mDelayTime = QuestManager::isBusy() ? kReminderSeconds : mDelayTime - Time::delta();
    if (mDelayTime > 0) return Time::dueIn(mDelayTime);
    mDelayTime = kReminderSeconds;
    QuestManager::CoachHelp();
}

void PoolNew::LetterChoice(FloatingLetter& board) {
    // An accepted tap leaves Interactive at once, so a quick second tap on another board is
    // dropped here and goodChosen keeps the first verdict.
    if (mGameState != State::Interactive || !isFreeToTouch() || !pack.has(board.place)) return;
    ScoreBoard::The->CloudText.clear();
    ScoreBoard::The->CloudWord.clear();
    Pux->goodChosen = pack.isRight(board.place);
    board.flash();
    if (Pux->goodChosen) set->sinkBoards(&board);
    mGameState = Pux->goodChosen ? State::RoundInit : State::InteractiveWait;
    // Last, because the round engine may answer with events that set another state.
    pack.choose(board.place);
}

void PoolNew::ResetTargets() {
    if (Coach::The) Coach::The->ClearRecordingBuffer();
}

void PoolNew::SetPoolMatrac() {
    std::vector<BoardFace> faces;
    // Answers must fill the pack from index 0 without a gap, because the first missing index ends
    // the row.
    for (int index = 0; pack.has(index); ++index) faces.push_back({pack.text(index), pack.picture(index)});
    set->floatBoards(faces);
    set->Bouncing();
}

void PoolNew::interrupt(State wait) {
    // A second interruption must not save the first as the state to return to. If a cloud click
    // during InteractiveWait is followed by an action, mNextGameState is still InteractiveWait
    // when the action ends.
    if (mGameState != State::WaitForCloudEnd && mGameState != State::WaitForAction) mNextGameState = mGameState;
    mGameState = wait;
}

void PoolNew::OnQuestManagerEvent(const std::string& event) {
    log::info("OnQuestManagerEvent {}", event);
    using Event = QuestEvents;
    if (event == "cloudclick" || event == "waitforactionbegin") {
        interrupt(event == "cloudclick" ? State::WaitForCloudEnd : State::WaitForAction);
    } else if (event == "waitforactionend") {
        // Ends just the wait it belongs to: if another event has set a different state meanwhile,
        // that one stands.
        if (mGameState == State::WaitForAction) mGameState = mNextGameState;
    } else if (event == Event::FLAG_GameEndSpeakOver) {
        leave();
    } else if (event == Event::CLEAR_TARGETS || event == Event::ROUND_OVER) {
        pack.clear();
        set->sinkBoards();
    } else if (event == Event::START_PRESENT_NEW_TARGET) {
        pack.present();
        SetPoolMatrac();
        // The parts of a word come quickly one after another, so the child need not wait for the coach.
        if (isWordBuilding()) beginChoosing();
    } else if (event == Event::SCAFFOLDING_NEXT_PHONEME) {
        pack.presentAsFound();
        SetPoolMatrac();
        // Unlike beginChoosing(), this keeps taps out until UpdateGame finds the engine no longer
        // busy.
        mGameState = State::RoundInit;
    } else if (event == Event::START_WARMUP || event == Event::RESUME_GAME_TARGETS) {
        pack.deal();
        SetPoolMatrac();
        if (event == Event::START_WARMUP) beginChoosing();
    }
}

} // namespace blorvy
