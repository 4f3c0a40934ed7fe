#pragma once

#include "engine/node.h"

#include <array>
#include <optional>

namespace blorvy {

/// Awards one piece of the hero costume of the stage that is due. In free play it shows the five whole costumes
/// instead, and opens the rescue on the chosen one's stage. Sits on the main camera's node.
class SelectCostume final : public Component {
public:
    void start() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;

private:
    enum class State { Init, Delay, Choose, Chosen, AskToWear, Ask, SayYes, SayNo, End, None };
    static constexpr int kIcons = 5;

    void runState();
    void introduce();
    void waitForChoice();
    /// Plays the sound and goes on to the question, or in free play to the end.
    void closeChoice(const std::string& sound);
    void askToWear();
    void wearAward();
    void finish();

    void RefreshCostumeIDs(int stage);
    void CheckCostumes();
    /// The place of a random piece that is not owned; -1 when there is none.
    int PickACostume() const;
    void PickRandom();
    void QuitButtonPushed();
    /// -1 without a choice.
    int selectedId() const;
    /// Gives the selected piece, unless this visit has given one.
    void award();
    void CostumeClicked();
    void TakeCostumeOn();

    void AddStars();
    void UpdateStars();
    void drawIcon(int index);

    State state = State::Init;
    std::optional<State> last; ///< the state logged last
    bool mFreePlay = false, mAwarded = false, showClothes = false;
    int selected = -1;
    std::vector<int> costumeIDs;
    std::array<bool, kIcons> hasCostume{};
    std::array<TexturePtr, kIcons> clothes;
    std::optional<float> time; ///< absent until the countdown has begun
    float iapTime = 0, angle = 0, anglePlus = 0, titleScale = 0, iconScale = 0;
    std::vector<Handle<Node>> stars;
    Handle<Node> pux;
};

} // namespace blorvy
