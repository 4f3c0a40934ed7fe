#pragma once

#include "engine/component.h"

namespace blorvy {

/// The scene "remediation": one step of practice after another, each reported to `Remediation`, until the child quits
/// through the pause menu.
class remediationmain final : public Component {
public:
    enum class Step { Teaching, Morph, WordPop, DanceStudio, EndGame };

    static void build();

    /// The scene itself only ever chooses `Teaching`.
    void begin(Step step);

    void onCreate() override;
    void update() override;
    void onGui() override;
    /// "OnWeldingEnd"
    void onMessage(const Message& message) override;
    void onDestroy() override;

private:
    enum class State { NextGame, WaitTeaching, WaitWelding, WaitWordPop, Leaving };

    void finishStep();

    State mGameState = State::NextGame;
};

} // namespace blorvy
