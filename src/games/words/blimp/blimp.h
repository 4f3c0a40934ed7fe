#pragma once

#include "engine/node.h"

namespace blorvy {

/// The sight-word game. The pux flies to and fro and throws words overboard; the child sends the flea under the one
/// that is asked for. Three catches finish a word and earn a coin. Places are in the units of `flat_set`.
class Blimp final : public Component {
public:
    /// Makes the scene.
    static void build();

    void start() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;

private:
    enum class State { StartRound, SayCatch, Interaction, End };
    struct FallingWord {
        std::string word;
        Vec2 place, speed;
    };

    void runRound();
    void SayPrompt();
    void evaluate(const std::string& answer);
    void UpdateBlimp();
    void DropAWord();
    void CheckWordQuads();
    void UpdateFlea();
    bool fleaStands() const;
    void poseFlea(const char* pose);

    // blimp_drawing.cpp
    static int chooseLook();
    void boardPux();
    void drawSet();
    void drawWords() const;
    void drawFlea() const;
    void drawStars() const;

    State state = State::StartRound;
    std::string target; ///< "" between two words, when nothing is caught
    std::vector<std::string> words, Distractors;
    int CorrectHitCount = 0, CorrectHitCountAll = 0;
    float lastPrompt = 0;

    int actualSkin = 0;
    float blimpX = 3, blimpDirection = -1, dropTime = 0, mSinceThrow = 9;
    std::vector<FallingWord> wordQuads;
    Handle<Node> mPux;

    float fleaX = 0, fleaLastPos = 0, fleaTargetPos = 0, walkTime = 1;
    const char* mFleaPose = nullptr;
    float mPoseLeft = 0;
};

/// Where the ship's keel flies, and words start to fall.
inline constexpr float kBlimpHeight = 6.9f;

} // namespace blorvy
