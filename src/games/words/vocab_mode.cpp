/*
 * Runs one Activity at a time and keeps the static state that hosts read in step with it. The
 * starts go through begin, which makes the Activity; update drives it and calls Stop once it is
 * finished. Stop tears the run down first and then calls endFunction, so the host continues with
 * isPlaying already false.
 */
#include "games/words/vocab_mode.h"

#include "coach/coin_counter.h"
#include "coach/hud.h"
#include "curriculum/curriculum.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "games/words/vocab_overlay/activity.h"
#include "profile/prefs.h"

#include <utility>

namespace blorvy {

VocabMode::VocabMode() = default;
VocabMode::~VocabMode() = default;

// The instance owns the returned Activity, which dies in endRun, so callers use the pointer only
// to set up the run.
vocab::Activity* VocabMode::begin() {
    isPlaying = instance && (Curriculum::vocabularyModeEnabled || scene::name() == "remediation");
    if (!isPlaying) return nullptr;
    ScoreBoard::onlyWelding = true;
    instance->mActivity = std::make_unique<vocab::Activity>();
    return instance->mActivity.get();
}

bool VocabMode::StartWarmup(const Words& words) {
    if (vocab::Activity* activity = begin()) {
        log::info("StatWarmup() {}", text::join(words, " "));
        // The menu's practice plays in the same mode without this flag, and so has no skip button.
        activity->warmup = true;
        activity->play(vocab::Activity::Mode::Warmup, words);
    }
    return isPlaying;
}

bool VocabMode::StartWordPop(const Words& words) {
    if (vocab::Activity* activity = begin()) {
        log::info("StatWordpop() {}", text::join(words, " "));
        activity->play(vocab::Activity::Mode::WordPop, words);
    }
    return isPlaying;
}

bool VocabMode::StartWordPop() {
    // Without a call to play the new Activity stays in its menu until the child chooses.
    return begin() != nullptr;
}

void VocabMode::Stop() {
    if (instance) instance->endRun();
    // The function is emptied before it is called, so it may set a new endFunction or call Stop
    // again without running twice.
    if (const auto continuation = std::exchange(endFunction, nullptr)) continuation();
}

void VocabMode::endRun() {
    if (!mActivity) return;
    if (mActivity->warmup) ScoreBoard::onlyWelding = false;
    mActivity.reset();
    isPlaying = false;
    if (Coach::The) Coach::The->Stop();
    if (ScoreBoard::The) ScoreBoard::The->SkipWelding();
}

void VocabMode::onCreate() {
    // An earlier overlay is stopped while instance still points to it, so that its host is told.
    if (instance) Stop();
    instance = this;
    guiDepth = kGuiDepth;
}

void VocabMode::onDestroy() {
    // Its host may be gone already.
    endFunction = nullptr;
    endRun();
}

void VocabMode::update() {
    if (IsRewardBoard && ActivityBoardFlags::rewardTimeElapsed) {
        Stop();
        return Common::QuitButtonExit(true);
    }
    if (!mActivity) return;
    mActivity->update();
    if (mActivity->isFinished()) Stop();
}

void VocabMode::onGui() {
    if (!mActivity) return;
    gui::setEnabled(!Common::IsPaused());
    mActivity->draw();
    DrawCoinDisplay(Prefs::GetInt("Coins"));
    const PauseOverlay* hostsPause = scene::findComponent<PauseOverlay>();
    if (!hostsPause || !hostsPause->isRunning()) PauseMenu::PauseButton(PauseMenu::kBottomLeft);
    gui::blockTouches();
}

} // namespace blorvy
