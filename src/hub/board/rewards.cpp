// The two rewards that the board hands out: reward time, and the visit of the hero.

#include "coach/reward_clock.h"
#include "coach/sound_manager.h"
#include "curriculum/curriculum.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "hub/activity_board.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "profile/rescue_progress.h"

#include <fmt/core.h>
#include <utility>

namespace blorvy {

void activityboard::AddRewardTime() {
    if (PuxMain::GetDemoMode() || PlayerData::isAllDone()) return;
    rewardTimeHintSaid = rewardTimeElapsed = false;
    // The minus sign marks time that is granted but not yet running: UpdateRewardTime() ignores
    // values up to 0, and startRewardClock() turns the sign around.
    rewardTime = PuxMain::GetLesson() > 2 ? -REWARD_TIME_BONUS_2 : -REWARD_TIME_BONUS_1;
    log::info("AddRewardTime(): {} s of reward time wait for the reward board", -rewardTime);
}

void activityboard::startRewardClock() {
    // Zero means that nothing is known here, so the stored rest is taken up, which is kept in
    // milliseconds.
    if (rewardTime == 0) rewardTime = PuxMain::GetRewardTime() / 1000;
    // A bonus that is due replaces the rest just read and is not added to it. The exchange grants
    // it once.
    if (std::exchange(shouldAddRewardTime, false)) AddRewardTime();
    lastTime = rewardTime = std::abs(rewardTime);
}

void activityboard::UpdateRewardTime(float elapsed) {
    // At every step of every scene: the scene's name is compared only while reward time counts.
    if (rewardTime <= 0 || Common::IsPaused() || !countRewardTime || rewardTimeElapsed) return;
    if (scene::name() == "AnimalRescue" || scene::name() == "SelectCostume") return;
    rewardTime = std::max(rewardTime - elapsed, 0.0);
    // The rest is stored only after a full second has been used, and at the end: from 60 the next
    // write comes at 59 or just below.
    if (lastTime - rewardTime >= 1 || rewardTime == 0) {
        PuxMain::SetRewardTime(static_cast<int>(rewardTime * 1000));
        lastTime = rewardTime;
    }
    // Running out on another board only stops the clock; the first check then returns at each
    // later step.
    if (rewardTime > 0 || boardType != kRewards) return;

    // In story mode the end of the time also moves the curriculum on. In another scene the flag
    // stays set until finishStory() clears it.
    NeedTransition = PuxMain::GetModeI() == Curriculum::eSentenceBuilding;
    if (!NeedTransition)
        SwitchToBoard(kActivities);
    else if (scene::name() == "ActivityBoard")
        finishStory();
    rewardTimeElapsed = true;
    log::info("The reward time is up");
    if (mIsSayRewardTimeUp) SoundManager::Add("sfx/coach/reward_time_up");
}

void activityboard::finishStory() {
    if (Curriculum* curriculum = Curriculum::The) {
        // Read before Increase(), so that the question below is about the mode that was current on
        // entry.
        const std::string mode = PuxMain::GetModeS();
        if (Curriculum::refreshBookHalf(PuxMain::GetLesson()) == 2) curriculum->Increase("");
        if (curriculum->IsModeLearned(mode)) curriculum->Transition();
    }
    NeedTransition = false;
    rewardTimeHintSaid = rewardTimeElapsed = true;
    rewardTime = 0;
    SwitchToBoard(kActivities);
}

std::string activityboard::clockText(double seconds) {
    return rewardClockText(seconds);
}

void activityboard::CheckSuperHeroTime(bool cheat) {
    using Settings = LocaleSettings;
    PlayerData::ABUIRefreshHero();
    const std::string status = RescueProgress::getStatus();
    const int lesson = PuxMain::GetLesson(), mode = PuxMain::GetModeI();
    const bool mayInterrupt = lesson <= DataSet::maxLessonLevel1stgrd && PlayerData::IsHeroMode(mode);
    // A cheat skips the limits of lesson, mode and time, but an empty status ends even that.
    if (status.empty() || !(cheat || mayInterrupt)) return;

    const int costumeAfter = lesson < 3 ? Settings::herosuittriggertimeL12 : Settings::herosuittriggertime;
    const int rescueAfter = lesson < 3 ? Settings::rescuetriggertimeL12 : Settings::rescuetriggertime;
    const bool isTime =
        PlayerData::GameTimeElapsed("heroes") >= (status == RescueProgress::MODE_COSTUME ? costumeAfter : rescueAfter);
    // The stored half counts from 0 and the book's half from 1, so half 0 fits book half 1.
    const bool isPlace =
        heromode && heromode->lesson == lesson && heromode->mode == mode && Curriculum::bookHalf == heromode->half + 1;
    if (!(cheat || isTime || isPlace)) return;

    log::info("Hero time in lesson {} mode {}: {}", lesson, mode, status);
    if (status == RescueProgress::MODE_FREEPLAY) RescueProgress::freePlay = true;
    Prefs::SetString("heromode", status);
    // Only the rescue status goes straight to the animals; the others, free play included, begin
    // with the costume.
    Common::ChangeScene(status == RescueProgress::MODE_RESCUE ? "AnimalRescue" : "SelectCostume");
}

void activityboard::ResetSuperHero() {
    Prefs::SetString("qzrescuedanimals", "");
    RescueProgress::freePlay = false;
    RescueProgress::freePlayStage = 0;
}

} // namespace blorvy
