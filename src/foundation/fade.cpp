/*
 * Steps two fades by game time: an envelope that changes phase at most once per `Update`, and a
 * black cover whose opacity is clamped only when drawn.
 */
#include "foundation/fade.h"

#include "engine/clock.h"
#include "engine/gui.h"

namespace blorvy {

void Fade::Update() {
    const float elapsed = Time::now() - FadeStartTime;
    const auto enter = [this](Phase phase) {
        State = phase;
        FadeStartTime = Time::now();
    };
    switch (State) {
    case Phase::FadeInInit: Alpha = FadeIn == 1 ? 0 : 1; return enter(FadeIn == 1 ? Phase::FadeIn : Phase::Sustain);
    case Phase::FadeIn:
        Alpha = elapsed < FadeIn ? elapsed / FadeIn : 1;
        if (elapsed >= FadeIn) enter(Phase::Sustain);
        return;
    case Phase::Sustain:
        // The clock is not restarted here: `FadeOutInit` does that on the next call, which also
        // serves an owner who sets that state.
        if (Sustain >= 0 && elapsed >= static_cast<float>(Sustain)) State = Phase::FadeOutInit;
        return;
    case Phase::FadeOutInit: return enter(Phase::FadeOut);
    case Phase::FadeOut:
        Alpha = elapsed < FadeOut ? 1 - elapsed / FadeOut : 0;
        if (elapsed >= FadeOut) State = Phase::None;
        return;
    case Phase::None: return;
    }
}

void ScreenFade::update() {
    // `fadeTime` runs on past 0 and 1. Falling from 1.5, it is 1.25 after a quarter of a second
    // and still draws as full black.
    fadeTime += fadeDir * Time::delta();
}

void ScreenFade::onGui() {
    if (fadeDir != 0 && fadeTime > 0) gui::fill(kScreen, kBlack.withAlpha(clamp01(fadeTime)));
}

void ScreenFade::onMessage(const Message& message) {
    if (message.name == "FadeIn") FadeIn();
    if (message.name == "FadeOut") FadeOut();
    if (message.name == "FadeClear") FadeClear();
}

} // namespace blorvy
