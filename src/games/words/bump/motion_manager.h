#pragma once

#include "engine/component.h"
#include "flow/flags.h"
#include "games/words/bump/rounds.h"

namespace blorvy {

/// The bump-and-bounce scene "MotionReading": the introduction, the play button, the teaching of new letters, the clock
/// and the end of a game. The rounds in between belong to the lesson's mode (`bump::Rounds`).
class MotionManager final : public Component, public MotionManagerFlags {
public:
    /// Makes the scene.
    static void build();

    void start() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;
    void onDestroy() override { isWarmupMode = false; }

private:
    enum class State { CoachIntro, Teaching, Playing, ButtonWait };

    void SayTaskCoach() const;
    void StartGame();
    void PlayTeachingMovies();
    void repeatPromptAfterBreak();
    void followTaps();
    void playRounds();
    void EndGame();

    State mState = State::CoachIntro;
    std::unique_ptr<bump::Playfield> mField;
    std::unique_ptr<bump::Rounds> mRounds;
    bump::Playfield::Taps mTaps;
    bool mWasInterrupted = false;
};

} // namespace blorvy
