/*
 * Holds what the flows share: a table from state to handler, two waiting states, and short ways to
 * the coach, the board and the mode. A state without a handler is left alone, so something else
 * must move it on.
 */
#include "games/pool/pool_flow.h"

#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "games/pool/pool.h"

namespace blorvy {

PoolFlow::PoolFlow(Pool& owner) : pool(owner), State(owner.State) {
    // Registered before a derived constructor runs, so a derived flow can replace it.
    on("waitingforcoach", [this] {
        if (!coach().IsTalking()) State.goTo("waitingforpux");
    });
    on("waitingforpux", [this] { State.pop(); });
}

void PoolFlow::step() {
    if (const auto handler = mHandlers.find(State.current()); handler != mHandlers.end()) handler->second();
}

Coach& PoolFlow::coach() {
    return *Coach::The;
}

ScoreBoard& PoolFlow::board() {
    return *ScoreBoard::The;
}

std::string& PoolFlow::mode() {
    return Curriculum::The->Mode;
}

std::string PoolFlow::asShown(const std::string& letter) {
    return mode() == "capital" ? text::upper(letter) : letter;
}

void PoolFlow::setCloud(const std::string& text, const std::string& word) {
    board().CloudText = text;
    board().CloudWord = word;
}

} // namespace blorvy
