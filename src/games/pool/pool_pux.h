#pragma once

#include "games/pool/diver.h"

namespace blorvy {

class Pool;

/// The diver of `Pool`. It hands taps to the pool for judging, and queues the pool's states: "generate" when it is
/// ready on the diving board, "rightAnswer" or "wrongAnswer" after a jump, and "completed" when the time is up.
class PoolPux final : public Diver {
public:
    explicit PoolPux(Pool& pool);

private:
    bool isFrozen() const override;
    bool takesTaps() const override { return !IsWelding(); }
    void boardTapped(FloatingLetter& board) override;
    bool isChoiceRight() override;
    void jumpStarted(bool right) override;
    void jumpEnded(bool right) override;
    void climb() override;
    void bounce() override;

    /// A welding or the paint overlay has the child's eyes, so the pux holds still.
    static bool IsWelding();
    bool endGameOnTimeout();

    Handle<Pool> Manager;
};

} // namespace blorvy
