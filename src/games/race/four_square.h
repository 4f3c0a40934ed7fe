#pragma once

#include "games/race/round_game.h"

#include <array>
#include <optional>

namespace blorvy {

class MoveCharacter;

/// Four square: the answers lie on three squares of two courts, and the pux and the dog each hop onto the one that the
/// child taps. A position is 0 beside the court, or a square, 1 to 4.
class foursquare final : public RoundGame {
public:
    void onCreate() override;

private:
    enum class State {
        RoundInit, ///< until the coach has finished
        Interactive,
        WaitForCloudEnd
    };
    struct Hopper {
        Handle<Node> court, start;
        Handle<MoveCharacter> mover;
        const char* clip;
    };

    void UpdateGame() override;
    void OnQuestManagerEvent(const std::string& event) override;
    void waitForTap();
    void OnMatracMouseDown(int square);
    /// Draws new squares for the answers; without `items` all stay blank.
    void SetMatrac(bool items);
    void SetPuxPos(int position);
    void showPresented();

    State mGameState = State::RoundInit, mNextGameState = State::RoundInit;
    std::optional<State> mPrevGameState; ///< the one logged last
    std::array<Hopper, 2> mHoppers;
    Handle<Node> coach;
    std::vector<int> mGameTargetsPos; ///< the square of each answer, while they are shown
    int mCurrentPos = 0;
    float mDelayTime = 0; ///< of silence, until the coach repeats the question
};

} // namespace blorvy
