/*
 * Runs the frame that a game is played in, as a chain of phases: prepare() opens the round set,
 * runWarmup() may come next, then the coach speaks and each step goes to the derived game's
 * UpdateGame(). Messages take a second way in, through onMessage(), which keeps the next button's
 * affairs here and passes other quest events on. setUp() has to come before the first update(),
 * because prepare() needs the game type stored there.
 */
#include "games/race/round_game.h"

#include "coach/hud.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum_holder.h"
#include "engine/camera.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "foundation/basics.h"
#include "foundation/buttons.h"
#include "games/words/vocab_mode.h"
#include "letters/overlay/overlay.h"
#include "profile/pux_main.h"
#include "rounds/quest_manager.h"

#include <algorithm>
#include <utility>

namespace blorvy {

Node& RoundGame::createCamera() {
    scene::spawn<CurriculumHolder>();
    Camera& camera = Camera::createMain(Vec3(0), kForward);
    camera.nearClip = 1;
    camera.farClip = 400;
    // Every bit but that of kHiddenLayer, so moving a node to that layer hides it without
    // switching it off.
    camera.layerMask = ~(1u << kHiddenLayer);
    camera.node().name = "Camera";
    return camera.node();
}

void RoundGame::setUp(const char* module, const char* gameType, const char* music, Node* coachFigure) {
    mGameType = gameType;
    PuxMain::EntersModule(module);
    // The captions do not spell out the letters and words to be found; the scene's end clears it.
    Subtitle::inGame = true;
    VocabMode::IsRewardBoard = false;
    MusicPlayer::PlayMusicTheme(music);
    mPause = addGameHud({.coachFigure = coachFigure}).pause;
    scene::spawn<QuestManager>();
    scene::spawn<IA>();
    scene::spawn<VocabMode>();

    green_button = node().add<GreenButton>();
    green_button->mSendMessage = true;
    green_button->SetVisible(false);
    // onMessage() compares with this same text; change both together or the button no longer
    // reaches NextBtnClick().
    green_button->SetCallBackFunction("QuestManagerSkip");
}

void RoundGame::prepare() {
    QuestManager::prepareQuestManager(mGameType, true);
    const bool hasWarmup = mHasVocabularyWarmup && PuxMain::GetModeI() == Curriculum::eL2Vocabulary;
    if (hasWarmup) SoundManager::Add("sfx/coach/warmup_sneak_preview");
    mPhase = hasWarmup ? Phase::Warmup : Phase::RoundPreSay;
}

void RoundGame::runWarmup() {
    if (SoundManager::IsPlayingAny()) return;
    // The exchange starts the warm-up once, though this runs in every silent step. If nothing is
    // playing after that, the round follows.
    if (!std::exchange(warmupStarted, true)) VocabMode::StartWarmup(Curriculum::The->CurrentDataSet.Right);
    if (!VocabMode::isPlaying) mPhase = Phase::RoundPreSay;
}

void RoundGame::update() {
    // Set before the pause check, and with IsPaused() named, because isFreeToTouch() is false
    // during a pause and would switch the overlay off just when it is needed.
    mPause->enabled = Common::IsPaused() || isFreeToTouch();
    if (Common::IsPaused()) return;
    switch (mPhase) {
    case Phase::Start: return prepare();
    case Phase::Warmup: return runWarmup();
    case Phase::RoundPreSay:
        mPhase = Phase::Playing;
        QuestManager::prepareQuestManager(mGameType, false);
        return QuestManager::sayStart();
    case Phase::Playing: return UpdateGame();
    case Phase::Left: return;
    }
}

void RoundGame::onMessage(const Message& message) {
    if (message.name == "QuestManagerSkip") return QuestManager::NextBtnClick();
    if (message.name != "OnQuestManagerEvent") return;
    const std::string event = message.text();
    Common::Log("OnQuestManagerEvent " + event);
    if (event == "setupNextBtn") return green_button->SetVisible(QuestManager::NextButtonEnable);
    OnQuestManagerEvent(event);
}

bool RoundGame::isFreeToTouch() {
    return !VocabMode::isPlaying && !IA::IsWorking() && !Common::IsPaused();
}

std::vector<RayHit> RoundGame::CheckCollision() {
    if (!input::released() || !isFreeToTouch()) return {};
    const Vec2 where = input::position();
    const auto isUnderTap = [&](const gui::ButtonItem& button) { return button.rect.contains(where); };
    // A button is drawn over the scene, so a tap on it must not also hit what lies behind it.
    if (std::ranges::any_of(gui::recordedFrame().buttons, isUnderTap)) return {};
    return scene::raycastAll(Camera::main()->screenRay(where));
}

void RoundGame::leave() {
    // From here on update() no longer calls UpdateGame(), which could otherwise run on after the
    // quest manager is destroyed.
    mPhase = Phase::Left;
    Common::QuitButtonExit(true);
    QuestManager::destroy();
}

} // namespace blorvy
