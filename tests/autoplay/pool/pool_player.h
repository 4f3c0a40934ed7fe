#pragma once

#include "autoplay/frame/player.h"
#include "engine/node.h"

namespace blorvy::autoplay {

/// Plays the pool's games and tests. It finds the right board from the coach's last prompt, so a prompt that fits no
/// board is an error of the run.
class PoolPlayer final : public Player {
public:
    struct Board {
        Handle<Node> node;
        std::string shown;
    };

    /// Decides the answers of a scenario. Without it they follow the run's accuracy, except that the child knows
    /// nothing of lessons still to come: it fails the placement and the pre-level tests, and so skips none.
    static inline std::function<bool()> answersRight;

    /// The boards that can be tapped.
    static std::vector<Board> boards();
    /// The boards are up and the coach has asked.
    static bool isAsked(const Child& child);
    static void answer(Child& child, bool right);

    void play(Child& child) override;

private:
    int mGamesStarted = 0;
};

} // namespace blorvy::autoplay
