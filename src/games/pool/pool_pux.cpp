/*
 * Ties the diver's movements to the pool's states. A tap is judged and queues a jump, the end of
 * the jump queues the answer for the flow, and the climb back asks for new boards.
 */
#include "games/pool/pool_pux.h"

#include "games/pool/pool.h"

namespace blorvy {

PoolPux::PoolPux(Pool& pool) : Diver(*pool.set), Manager(pool) {}

bool PoolPux::IsWelding() {
    return IAFlags::IsWorking();
}

bool PoolPux::isFrozen() const {
    return Diver::isFrozen() || VocabModeFlags::isPlaying;
}

void PoolPux::boardTapped(FloatingLetter& board) {
    if (!State.restsIn("poolTrampoline") || Manager->IsTimeout()) return;
    PoolTargetObject = board;
    Manager->choose(board);
    State.queue("poolJumpInit");
}

bool PoolPux::isChoiceRight() {
    return Manager->EvaluateChoice();
}

void PoolPux::jumpStarted(bool right) {
    right ? Manager->flow().RightAnswer() : Manager->flow().WrongAnswer();
}

void PoolPux::jumpEnded(bool right) {
    Manager->State.queue(right ? "rightAnswer" : "wrongAnswer");
}

void PoolPux::climb() {
    if (isClimbing()) return;
    // New boards are asked for only when the flow waits for the pux; otherwise it stands.
    if (IsWelding() || !Manager->State.restsIn("waitingforpux")) return stand();
    if (endGameOnTimeout()) return;
    Manager->State.queue("generate");
    startBouncing();
}

void PoolPux::bounce() {
    if (IsWelding()) return stand();
    if (!endGameOnTimeout()) Diver::bounce();
}

bool PoolPux::endGameOnTimeout() {
    if (!Manager->IsTimeout()) return false;
    // Outside a bucket, time ends the game only between questions, in "waitingforpux", and does
    // not end the vocabulary exam at all.
    if (!Pool::IsBucket && (Pool::IsVocabExam || !Manager->State.is("waitingforpux"))) return false;
    Manager->State.reset("completed");
    State.goTo("poolTrampolineStop");
    // The bucket has already counted a tap, so the child gets to see its jump.
    if (Pool::IsBucket) State.pop();
    return true;
}

} // namespace blorvy
