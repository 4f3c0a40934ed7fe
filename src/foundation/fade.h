#pragma once

#include "engine/component.h"

namespace blorvy {

/// A fade-in, hold, fade-out envelope in game time. Its owner calls `Update` each step and reads `Alpha`.
class Fade {
public:
    enum class Phase { FadeInInit, FadeIn, Sustain, FadeOutInit, FadeOut, None };

    /// It fades in only when `fadeIn` is exactly 1, and otherwise starts opaque. The hold is cut to whole seconds; a
    /// negative one lasts until the owner sets `State` to `FadeOutInit`.
    Fade(float fadeIn, float sustain, float fadeOut)
        : FadeIn(fadeIn), Sustain(static_cast<int>(sustain)), FadeOut(fadeOut) {}

    void Update();

    float FadeIn;
    int Sustain;
    float FadeOut;
    Phase State = Phase::FadeInInit;
    float Alpha = 0;
    float FadeStartTime = 0;
};

/// Darkens the whole screen. Its three operations can also be sent as messages.
class ScreenFade final : public Component {
public:
    /// Black for half a second, then clear within one.
    void FadeIn() { set(-1, 1.5f); }
    /// Black within a second, until `FadeClear`.
    void FadeOut() { set(1, 0); }
    void FadeClear() { set(0, 0); }

    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;

private:
    void set(float direction, float opacity) {
        fadeDir = direction;
        fadeTime = opacity;
    }

    float fadeDir = 0, fadeTime = 0;
};

} // namespace blorvy
