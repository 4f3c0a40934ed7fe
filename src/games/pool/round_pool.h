#pragma once

#include "games/pool/diver.h"
#include "games/race/round_game.h"

#include <optional>

namespace blorvy {

class PoolNew;

/// The pux of `PoolNew`. It never leaves the diving board: its jump is a twitch, and a splash at a right board.
class PoolPuxNew final : public Diver {
public:
    explicit PoolPuxNew(PoolNew& pool);

    /// The verdict on the last tap that the pool took.
    bool goodChosen = true;

private:
    void boardTapped(FloatingLetter& board) override;
    bool isChoiceRight() override { return goodChosen; }
    void startClimb() override;
    void climb() override { startBouncing(); }
    void dive() override;
    void tumble() override { State.goTo("poolSwimOut"); }
    void swim() override { State.goTo("poolClimbupInit"); }

    Handle<PoolNew> Manager;
};

/// The scene "poolnew": the pool game with the round engine in charge of prompts, answers and the end.
class PoolNew final : public RoundGame {
public:
    static void build();

    explicit PoolNew(PoolSet& poolSet) : set(poolSet) {}

    Handle<PoolSet> set;

    /// Takes the board as the child's answer, if one is due.
    void LetterChoice(FloatingLetter& board);
    /// Forgets the prompt that the coach would repeat.
    static void ResetTargets();

    void onCreate() override;
    void onDestroy() override;

private:
    enum class State {
        RoundInit,       ///< the coach praises, and presents the target
        Interactive,     ///< the child chooses
        InteractiveWait, ///< a hint
        WaitForCloudEnd,
        WaitForAction
    };
    static const char* stateName(State state);

    void UpdateGame() override;
    void OnQuestManagerEvent(const std::string& event) override;
    void beginChoosing();
    void remind();
    void interrupt(State wait);
    void SetPoolMatrac();

    Handle<PoolPuxNew> Pux;
    State mGameState = State::RoundInit, mNextGameState = State::RoundInit;
    std::optional<State> mPrevGameState; ///< as last logged
    float mDelayTime = 0;                ///< of silence, until the coach asks again
};

} // namespace blorvy
