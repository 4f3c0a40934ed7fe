#pragma once

#include "engine/scene.h"
#include "games/race/travel_path.h"
#include "rounds/target_pack.h"

namespace blorvy {

class GreenButton;
class PauseOverlay;

/// What the games of the round engine share. It sits on the main camera's node, opens the round set (in the vocabulary
/// mode after that mode's warm-up), works the next and pause buttons, and hands the round engine's events on.
class RoundGame : public Component {
public:
    /// The scene's curriculum and a main camera on a node named "Camera", for the game to be added to.
    static Node& createCamera();

    /// The camera does not draw this layer.
    static constexpr int kHiddenLayer = 9;

    TargetPack pack;

    void update() final;
    void onMessage(const Message& message) final;
    int order() const final { return RaceOrder::kGame; }

protected:
    /// Enters the module and adds the coach, the board, the round engine and the overlays.
    void setUp(const char* module, const char* gameType, const char* music, Node* coachFigure = nullptr);
    /// What a tap that ends in this step hit, nearest first. Nothing under a button or an overlay.
    static std::vector<RayHit> CheckCollision();
    /// No overlay is up and the game is not paused.
    static bool isFreeToTouch();
    void leave();

    bool mHasVocabularyWarmup = true;

    /// Each step from the coach's first word until the game has left.
    virtual void UpdateGame() = 0;
    virtual void OnQuestManagerEvent(const std::string& event) = 0;

private:
    enum class Phase { Start, Warmup, RoundPreSay, Playing, Left };

    void prepare();
    void runWarmup();

    Phase mPhase = Phase::Start;
    std::string mGameType;
    bool warmupStarted = false;
    Handle<GreenButton> green_button;
    Handle<PauseOverlay> mPause;
};

} // namespace blorvy
