#pragma once

#include "engine/camera.h"
#include "engine/node.h"
#include "foundation/movers.h"
#include "games/rescue_dance/rescue/animal_choice.h"
#include "games/rescue_dance/rescue/stage_script.h"
#include "profile/rescue_progress.h"

namespace blorvy {

/// The hero's reward: after the alarm, the child picks one of three animals by its name, watches the pux save it, and
/// the two are photographed. One rescue a visit. Sits on the main camera's node.
class AnimalRescue final : public Component, public RescueProgress {
public:
    void start() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;

private:
    enum class State {
        ClickHelp,
        ClickHelp2,
        InitGame,
        PrepareGame,
        Game,
        Triumph,
        Success,
        AskToWear,
        SayYes,
        SayNo,
        End,
        Leave,
        None
    };

    // The course of a visit: animal_rescue.cpp
    void runState();
    void soundAlarm();
    void waitForRedButton();
    void prepare();
    void startPlay();
    void play();
    void PlayIAP();
    void TappedOn(const std::string& on);
    void ToolButtonTapped(int idx);
    void onTheWaySound(int idx);
    void AnimationEventHandler(const std::string& event);
    void StartTriumph();
    void happyAnimalSndStart();
    void takePhoto();
    void recordRescue();
    bool AlreadyWearingCostume() const;
    void TakeCostumeOn();

    // The set: rescue_set.cpp
    void InitGame();
    void InitScene();
    void addHero();
    void addAnimal(int index);
    void addCameraBee();
    void SetCamera(int aMode, float aTime);
    void HideAnimalSigns();
    void showPhotoSet();
    void AddStars();
    void UpdateStars();
    void fadeFlash();

    // The screens: rescue_screens.cpp
    void InitToolButtons();
    void DrawTapToHelp();
    void DrawGame();

    State state = State::ClickHelp;
    float time = 0, iapTime = 0, iapTimer = 0;
    float titleScale = 0.01f, bScale = 0, flashLight = 0;

    int mVisitStage = 0; ///< `stageNum` moves on with the stage's last rescue
    RescueData mStage;
    rescue::AnimalChoice mChoice;
    rescue::StageScript mScript;
    std::optional<int> selectedAnimal;
    std::array<TexturePtr, 3> mToolPictures;

    Handle<Node> mSet, pux, cameraBee, mountBee1, mountBee2, chargingEffect;
    std::array<Handle<Node>, 3> animals;
    std::vector<Handle<Node>> stars;
    Handle<MoveCharacter> beeMover;
    Handle<Light> cameraFlash;
};

} // namespace blorvy
