/*
 * Drives a practice scene as a small state machine. In the state NextGame, update() calls begin(),
 * which starts an activity and records what to wait for; its end, polled in update() or reported
 * through onMessage(), leads to finishStep() and back to NextGame. Static flags of ScoreBoard and
 * VocabMode are switched for the scene's lifetime.
 */
#include "assessment/remediation_scene.h"

#include "assessment/remediation.h"
#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "foundation/basics.h"
#include "foundation/timers.h"
#include "games/words/vocab_mode.h"
#include "teaching/classroom.h"
#include "teaching/teaching.h"
#include "teaching/web/page_driver.h"

namespace blorvy {

void remediationmain::build() {
    scene::spawn<CurriculumHolder>();
    addGameHud();
    scene::spawn<VocabMode>();
    Node& camera = Camera::createMain({0, 0, -10}, {0, 0, 0}).node();
    camera.add<Teaching>();
    camera.add<remediationmain>();
}

void remediationmain::onCreate() {
    guiDepth = 10;
    ScoreBoard::onlyWelding = true;
    VocabMode::IsRewardBoard = false;
    Messaging::AddListener(*this);
}

// These flags are static and outlive the scene, so they are put back for whatever scene follows.
void remediationmain::onDestroy() {
    ScoreBoard::onlyWelding = false;
    VocabMode::IsRewardBoard = true;
}

void remediationmain::begin(Step step) {
    // Indexed by the enum value, so the names must stay in the order of Step.
    static constexpr const char* kSteps[] = {"teaching", "morph", "wordpop", "dancestudio", "endgame"};
    log::info("The remediation goes on with its step {}", kSteps[static_cast<int>(step)]);
    switch (step) {
    case Step::Teaching:
        mGameState = State::WaitTeaching;
        Teaching::StartMovies("04_vowels/interactive^a", nullptr, "kivetito_2", Curriculum::bookHalf);
        return Teaching::Play();
    case Step::Morph:
        mGameState = State::WaitWelding;
        ScoreBoard::The->SetText(Remediation::GetContent(), "wordrecognition", 1, -1, 1);
        ScoreBoard::The->StartScaffoldingWelding();
        ScoreBoard::The->canGoFurtherCount = 5;
        return;
    case Step::WordPop:
        mGameState = State::WaitWordPop;
        VocabMode::StartWarmup({"cat"});
        return;
    case Step::DanceStudio:
        // Leaving matches no branch in update() or onMessage(), so neither starts a new step while
        // the scene changes.
        mGameState = State::Leaving;
        DanceStudioFlags::remediationsong = Remediation::GetContent();
        return Common::ChangeScene("DanceStudio");
    case Step::EndGame:
        mGameState = State::Leaving;
        DanceStudioFlags::remediationsong.clear();
        return Common::QuitButtonExit(true);
    }
}

void remediationmain::finishStep() {
    log::info("A remediation step is over; its progress is stored");
    Remediation::UpdateProgress();
    // The vocabulary overlay clears it when it ends.
    ScoreBoard::onlyWelding = true;
    mGameState = State::NextGame;
}

void remediationmain::update() {
    if (Common::IsPaused()) return;
    if (mGameState == State::NextGame) return begin(Step::Teaching);
    // Teaching::working has to be true by the first update after begin(), or the step counts as
    // over at once. finishStep() changes the state, so one ending is handled once.
    if (mGameState == State::WaitTeaching && !Teaching::working) finishStep();
    if (mGameState == State::WaitWordPop && !VocabMode::isPlaying) finishStep();
}

void remediationmain::onMessage(const Message& message) {
    if (message.name != "OnWeldingEnd") return;
    log::info("OnWeldingEnd");
    // A welding end that arrives in another state is ignored.
    if (mGameState == State::WaitWelding) finishStep();
}

void remediationmain::onGui() {
    teaching::drawClassroomAround(GameSelector::kDefaultFrame);
}

} // namespace blorvy
