#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <optional>

namespace blorvy {

/// One choice in the pool: it rises, bobs, and then sinks or flies into the score board. Make it with
/// `PoolSet::floatBoards`. While it can be chosen its node is tagged "letter". It removes its own node.
class FloatingLetter final : public Component {
public:
    FloatingLetter(std::string text, int placeIndex) : LetterSet(std::move(text)), place(placeIndex) {}

    const std::string LetterSet; ///< the letter, sound name or word that it stands for
    const int place;
    /// It completes a word: the score board starts welding when it is gone.
    bool Welder = false;
    /// In word building: how much of the board's word shows once it arrives.
    int TextIndexToSet = 0;

    /// Neither sinking nor flying.
    bool isAfloat() const { return mState == State::SwimUp || mState == State::Floating; }
    void untag();
    /// These two do nothing to a board that is already on its way.
    void sink();
    void flyUp();

    /// Hides a board that is not flying; one that is still rising shows again once it floats.
    void Hide();
    void Show();
    bool isHidden() const { return mHidden; }
    /// Of the board that the pool makes: 0.5 for a single capital letter, else 0.75.
    static float sizeFor(const std::string& text);
    void flash();

    void onCreate() override;
    void update() override;
    /// "flashletter"
    void onMessage(const Message& message) override;

private:
    enum class State { SwimUp, Floating, FadeOut, FlyingUp, FlyingUpEnd };
    static const char* stateName(State state);

    void begin(State state);
    void rise();
    void bob(float strength);
    void fadeOut();
    void fly();
    void vanish();
    void setSize(float size);
    void setAlpha(float alpha);

    State mState = State::SwimUp;
    std::optional<State> prevstate; ///< as last logged
    float StartTime = 0, FreqX = 1, FreqY = 1;
    Vec3 mHome{0}, mStartPosition{0};
    Vec3 BaseScale{1};
    Rect ScoreBoardRect;
    std::optional<float> mFlashStart;
    bool mHidden = false;
};

} // namespace blorvy
