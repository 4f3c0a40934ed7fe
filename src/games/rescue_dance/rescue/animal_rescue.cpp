/*
 * Runs one rescue as a state machine: alarm, wait for the red button, building of the stage, play,
 * photo, record, the question about the costume, and leaving. The update method takes one step of
 * it per frame, and timers and sound callbacks move it on in between. During play the stage's
 * animation sends text commands, which drive the figures and finally bring on the triumph.
 */
#include "games/rescue_dance/rescue/animal_rescue.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/text.h"
#include "foundation/common.h"
#include "games/rescue_dance/rescue/hero.h"
#include "profile/player_data.h"
#include "server/session.h"

#include <algorithm>

namespace blorvy {
namespace {

using rescue::MAX_IAP_TIME;

// "Sam" gives "sfx/ar_names_sam"; a name of one character is taken as a letter and uses the
// letter's own sound.
std::string nameClip(const std::string& name) {
    return name.size() == 1 ? "sfx/coach/letternames/m_" + name : "sfx/ar_names_" + text::lower(name);
}

void playThen(Node& figure, std::string_view clip, std::string_view next, float fade) {
    figure.animation().crossFade(clip, fade);
    figure.animation().crossFadeQueued(next, fade);
}

} // namespace

void AnimalRescue::start() {
    Subtitle::clearance = 270; // above the names
    InitRescueData();
    // The stage is built once the red button is pressed and a costume chosen: its models are read meanwhile, where
    // that step read them, 30-48 ms.
    if (const auto record = dataObjects.find("game_" + std::to_string(std::max(getStageNum(), 0)));
        record != dataObjects.end())
        assets::prepareModel("rescue/stage_" + record->second.stageType);
    Figure::prepare(rescue::isBoy() ? Cast::Boy : Cast::Girl);
    assets::prepareModel(rescue::kHeroClips);
    node().send("FadeIn");
    MusicPlayer::PlayMusicTheme("superhero");
}

void AnimalRescue::onDestroy() {
    rescuedAnimals.reset();
}

void AnimalRescue::update() {
    runState();
    // Runs after the state's step, so the limit that soundAlarm sets is in place before ClickHelp2
    // first tests it.
    if (time > 0) time -= Time::delta();
    // Commands are read in the Game state alone; once the triumph begins, the rest of the clip
    // gives no more of them.
    if (state == State::Game && mSet)
        for (const std::string& command : mScript.CheckAnimEvents(mSet->animation(), Time::delta()))
            AnimationEventHandler(command);
    UpdateStars();
    fadeFlash();
}

void AnimalRescue::runState() {
    switch (state) {
    case State::ClickHelp: return soundAlarm();
    case State::ClickHelp2: return waitForRedButton();
    case State::InitGame: return prepare();
    case State::PrepareGame: return startPlay();
    case State::Game: return play();
    case State::Success: return recordRescue();
    case State::SayYes:
        SoundManager::Add("sfx/ar_wear_yes");
        TakeCostumeOn();
        state = State::End;
        return;
    case State::SayNo:
        SoundManager::Add("sfx/ar_wear_no");
        state = State::End;
        return;
    case State::End:
        mScript.ClearAnimEvents();
        state = State::Leave;
        return;
    case State::Leave:
        // Sounds end with the scene, so the last words are let out first.
        if (SoundManager::IsPlayingAny() || Common::IsPaused()) return;
        // Set before the change of scene, so that it is asked for once even if another frame runs.
        state = State::None;
        return Common::ChangeScene("ActivityBoard");
    // Nothing to do per frame: Triumph waits for the timer that takes the photo, and AskToWear for
    // an answer.
    case State::Triumph:
    case State::AskToWear:
    case State::None: return;
    }
}

void AnimalRescue::soundAlarm() {
    SoundManager::Add("sfx/ar_redbutton_1");
    SoundManager::Play("sfx/ar_alarm_sfx");
    iapTime = MAX_IAP_TIME;
    time = rescue::MAX_TIME;
    state = State::ClickHelp2;
}

void AnimalRescue::waitForRedButton() {
    constexpr float kButtonScale = 0.8f;
    // Eases in by covering a share of the remaining way each frame: at 0.02 seconds that is 4% for
    // the title and 6% for the button.
    titleScale = lerp(titleScale, 1, 2 * Time::delta());
    bScale = lerp(bScale, kButtonScale, 3 * Time::delta());
    // Nobody pressed in time: the visit ends without a rescue, and so without the costume
    // question.
    if (time <= 0) {
        SoundManager::StopAll();
        state = State::End;
        return;
    }
    // This reminder counts down in iapTime; the one in play counts up in iapTimer.
    iapTime -= Time::delta();
    if (iapTime >= 0) return;
    SoundManager::Add("sfx/ar_redbutton_2");
    SoundManager::Play("sfx/ar_redbutton_pulse");
    iapTime = MAX_IAP_TIME;
}

void AnimalRescue::prepare() {
    // Two copies, because recordRescue may raise stageNum while the costumes still belong to the
    // stage that was played.
    mVisitStage = stageNum = std::max(getStageNum(), 0);
    const auto record = dataObjects.find("game_" + std::to_string(stageNum));
    // An unknown stage ends the visit here, before anything is built from mStage.
    if (record == dataObjects.end()) {
        Common::LogWarning("The rescue has no stage " + std::to_string(stageNum));
        state = State::End;
        return;
    }
    mStage = record->second;
    state = State::PrepareGame;
    node().send("FadeIn");
    SoundManager::Add("sfx/ar_setup_1");
    SoundManager::Add("sfx/ar_chooseanimal_1");
    InitGame();
    InitScene();
    InitToolButtons();
    SetCamera(0, 0);
}

void AnimalRescue::startPlay() {
    state = State::Game;
    mSet->animation().crossFade("intro", 0.1f);
    mSet->animation().crossFadeQueued("idle", 0.2f);
    after(1, [this] { SetCamera(1, 3); });
}

void AnimalRescue::play() {
    iapTimer += Time::delta();
    if (iapTimer > MAX_IAP_TIME) {
        iapTimer = 0;
        PlayIAP();
    }
    // The reset above keeps the remaining time from going below zero.
    Time::dueIn(MAX_IAP_TIME - iapTimer);
    const std::string tappedOn = Common::CheckCollision();
    if (!tappedOn.empty() && !Common::IsPaused()) TappedOn(tappedOn);
}

void AnimalRescue::PlayIAP() {
    // The calls for help end once selectedAnimal is set.
    if (selectedAnimal || mStage.helpSfxNames.empty()) return;
    const std::string& call = mStage.helpSfxNames[Random::range(0, static_cast<int>(mStage.helpSfxNames.size()) - 1)];
    // An empty entry in the stage's list stands for the general call, "ar_help".
    SoundManager::Play("sfx/" + (call.empty() ? "ar_help" : call));
    if (const auto& animal = animals[Random::range(0, 2)])
        playThen(*animal, "wave_" + std::to_string(Random::range(1, 3)), "idle_1", 0.3f);
}

void AnimalRescue::TappedOn(const std::string& on) {
    // A tap is ignored while any sound plays, so names neither pile up nor talk over the
    // instructions.
    if (!SoundManager::IsPlayingAny()) SoundManager::Play(nameClip(on));
}

void AnimalRescue::ToolButtonTapped(int idx) {
    selectedAnimal = idx;
    SoundManager::PlayOnly("sfx/click");
    // The tool's index is not the animal's: toolSaveAnimals translates it. If that list were 2, 0,
    // 1, tool 0 would rescue the third animal. Both look-ups use at, which throws on a bad index.
    const rescue::AnimalData& animal = mChoice.fullAnimals.at(mStage.toolSaveAnimals.at(idx));
    SoundManager::Add(nameClip(animal.animalName));
    onTheWaySound(idx);

    rescData = {};
    rescData.stageType = mStage.stageType;
    rescData.toolName = mStage.toolNames.at(idx);
    rescData.animalName = animal.animalName;
    rescData.animalType = animal.animalType;
    // Comes last, after all the fields have been filled in.
    rescData.encode();
}

void AnimalRescue::onTheWaySound(int idx) {
    SoundManager::Add("sfx/ar_chooseanimal_3");
    playThen(*pux, "turn_to_charge", "charge_idle", 0.2f);
    chargingEffect->setActive(true);
    // The charge lasts three seconds. Clips are numbered from 1, so tool 0 starts "rescue1", and
    // the commands in it carry the scene on from there.
    after(3, [this, idx] {
        chargingEffect->setActive(false);
        mSet->animation().crossFade("rescue" + std::to_string(idx + 1), 0.2f);
    });
    HideAnimalSigns();
}

void AnimalRescue::AnimationEventHandler(const std::string& event) {
    Common::LogWarning("ANIM EVENT: " + event);
    const auto command = rescue::readCommand(event);
    if (!command) return;
    const auto& [subject, verb, clip] = *command;
    // The triumph goes by the verb alone, whatever the subject is.
    if (verb == "triumph") after(2, [this] { StartTriumph(); });
    // For "sfx" the verb is the name of the sound. Such a command has no figure, so it also ends
    // in the log line below.
    if (subject == "sfx") SoundManager::Play("sfx/" + verb);

    const std::map<std::string, Handle<Node>> targets{
        {"pux", pux}, {"animal1", animals[0]}, {"animal2", animals[1]}, {"animal3", animals[2]}, {"stage", mSet}};
    const auto target = targets.find(subject);
    if (target == targets.end() || !target->second) return Common::Log("NO ANIM TARGET: " + subject);
    if (verb == "anim") target->second->animation().crossFade(clip, 0.1f);
    if (verb == "anim_queued") target->second->animation().crossFadeQueued(clip);
}

void AnimalRescue::StartTriumph() {
    // Two triumph commands within two seconds set two timers; the second finds the state changed
    // and does nothing.
    if (state != State::Game) return;
    state = State::Triumph;
    showPhotoSet();
    SoundManager::Add("sfx/ar_smile_1");
    happyAnimalSndStart();
    after(2, [this] { takePhoto(); });
}

void AnimalRescue::happyAnimalSndStart() {
    SoundManager::Add("sfx/ar_happy_1_sfx");
}

void AnimalRescue::takePhoto() {
    // Full brightness here; fadeFlash, which update calls each frame, takes it down.
    flashLight = 1;
    SoundManager::Play("sfx/ar_click_sfx");
    state = State::Success;
    cameraBee->animation()["idle0"].speed = 0.85f;
    playThen(*cameraBee, "idle0", "idle", 0.2f);
}

void AnimalRescue::recordRescue() {
    const bool asks = !isFreePlay() && !AlreadyWearingCostume();
    // Leaves Success at once, so the rescue is recorded a single time. None holds the scene until
    // the sound callback below asks the question.
    state = asks ? State::None : State::End;
    cancelTimers();
    // Free play does not advance the stage, even with its last animal. The number goes up before
    // SetStatus and the save.
    if (!isFreePlay() && mChoice.lastAnimal) ++stageNum;
    SetStatus();
    PlayerData::rescueFinished();
    Duvazuz::SaveAssetNow();
    if (!asks) return;
    // The question would hide the photo, so it waits for the animal's thanks.
    SoundManager::Add(*this, [this] { state = State::AskToWear; });
}

bool AnimalRescue::AlreadyWearingCostume() const {
    Avatar::InitClothes();
    // A stage without costumes also gives true, as all_of does for an empty list, so no question
    // is asked.
    return std::ranges::all_of(costumesOf(mVisitStage), [](int id) { return PlayerData::IsActive(id); });
}

void AnimalRescue::TakeCostumeOn() {
    // After the last animal of stage 2, stageNum is already 3; mVisitStage still gives the
    // costumes of stage 2.
    rescue::putOn(costumesOf(mVisitStage));
}

} // namespace blorvy
